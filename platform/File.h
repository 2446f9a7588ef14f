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
    // Serves nSize bytes at pData as the file's bytes, under the name strName; the bytes are
    // not copied and must stay until the file is closed. The file has no identity.
    void OpenMemory(const std::uint8_t* pData, std::size_t nSize, const std::string& strName);
    // A regular file whose length the system gives as 0 may still have bytes (those under
    // /proc, some network file systems'): reads them all, under nMaxLength, and serves them
    // as the file's bytes from then on, its identity kept. 0, the system's reason for a failed
    // read, or kTooLong.
    int ReadWhole(std::uint64_t nMaxLength);
    void Close();
    bool IsOpen() const { return m_fd >= 0 || m_pMemory != nullptr; }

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
    const std::uint8_t* m_pMemory = nullptr; // the bytes of a file opened by OpenMemory
    std::string m_heldBytes;                 // the bytes ReadWhole read
    std::size_t m_nMemoryPos = 0;
    std::uint64_t m_nLength = 0;
    std::uint64_t m_nFilePos = 0; // bytes read from m_fd so far
    FILE_IDENTITY m_id;
    std::string m_strPath;
};

// Reads all there is on an open descriptor (standard input) into bytes. Returns 0, the
// system's reason for a failed read, or kTooLong when there is more than nMaxLength bytes.
// The descriptor stays open.
int ReadAllOfDescriptor(int fd, std::uint64_t nMaxLength, std::string& bytes);

// Not errno values: the reason given for a pipe, a socket or a device, and for more
// input than the reader takes; on Windows, for an output's name that the system would not
// keep as it was given.
constexpr int kNotRegularFile = -1;
constexpr int kTooLong = -2;
constexpr int kNameEndsInDotOrSpace = -3;
constexpr int kNameHoldsColon = -4;

// The system's text for an errno value (or for one of the reasons above).
std::string SystemErrorText(int nOsError);
