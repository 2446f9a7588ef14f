// A file opened for reading only, with its length known before the first byte is read.
#pragma once

#include "platform/FileIdentity.h"

#include <cstddef>
#include <cstdint>
#include <string>

class CFile {
public:
    CFile() = default;
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;
    ~CFile();

    // Opens an existing regular file for reading. On failure returns false and leaves the
    // system's reason in m_nOsError: EISDIR for a directory, kNotRegularFile for a pipe or a
    // device, whose length nobody knows before reading it all. Never blocks on a FIFO.
    bool OpenForReading(const std::string& strPath);
    void Close();
    bool IsOpen() const { return m_fd >= 0; }

    std::uint64_t GetLength() const { return m_nLength; }

    // Up to nCount bytes at the current position; 0 at the end of the file.
    // Throws CFileException when the system refuses the read.
    std::size_t Read(void* pBuffer, std::size_t nCount);

    const std::string& GetFilePath() const { return m_strPath; }
    // Which file is open, whatever name it was opened by.
    const FILE_IDENTITY& GetIdentity() const { return m_id; }

    int m_nOsError = 0;

private:
    int m_fd = -1;
    std::uint64_t m_nLength = 0;
    FILE_IDENTITY m_id;
    std::string m_strPath;
};

// Not an errno value: the reason given for a pipe, a socket or a device.
constexpr int kNotRegularFile = -1;

// The system's text for an errno value (or for kNotRegularFile).
std::string SystemErrorText(int nOsError);
