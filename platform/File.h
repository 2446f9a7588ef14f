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
    // Reads all there is on an open descriptor (standard input) into memory, which the
    // other calls then serve as the file's bytes; strName is the name it goes by. On failure
    // returns false with the system's reason in m_nOsError, or kTooLong when there is more
    // than nMaxLength bytes. The descriptor stays open.
    bool ReadAllOf(int fd, const std::string& strName, std::uint64_t nMaxLength);
    void Close();
    bool IsOpen() const { return m_fd >= 0 || m_bInMemory; }

    std::uint64_t GetLength() const { return m_nLength; }

    // Up to nCount bytes at the current position; 0 at the end of the file, which is where
    // GetLength() puts it even when the file has grown since.
    // Throws CFileException when the system refuses the read.
    std::size_t Read(void* pBuffer, std::size_t nCount);

    const std::string& GetFilePath() const { return m_strPath; }
    // Which file is open, whatever name it was opened by.
    const FILE_IDENTITY& GetIdentity() const { return m_id; }

    int m_nOsError = 0;

private:
    int m_fd = -1;
    bool m_bInMemory = false; // the bytes are m_memory, read by ReadAllOf
    std::string m_memory;
    std::size_t m_nMemoryPos = 0;
    std::uint64_t m_nLength = 0;
    std::uint64_t m_nFilePos = 0; // bytes read from m_fd so far
    FILE_IDENTITY m_id;
    std::string m_strPath;
};

// Not errno values: the reason given for a pipe, a socket or a device, and for more
// input than the reader takes.
constexpr int kNotRegularFile = -1;
constexpr int kTooLong = -2;

// The system's text for an errno value (or for kNotRegularFile).
std::string SystemErrorText(int nOsError);
