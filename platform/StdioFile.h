// A text file for writing. In text mode every "\n" is stored as CR LF on every platform, so
// an export has the same bytes everywhere; typeBinary stores text unchanged. Writes are
// buffered; a write the system refuses raises CFileException.
#pragma once

#include "platform/Exceptions.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

class CStdioFile {
public:
    enum OpenFlags : unsigned {
        modeWrite = 0x0001,
        shareExclusive = 0x0010,
        modeCreate = 0x1000,
        typeBinary = 0x8000,
    };
    static constexpr std::size_t kBufferSize = 16 * 1024;

    CStdioFile() = default;
    // Writes to a descriptor the caller already holds open (standard output).
    CStdioFile(int fdOpen, std::string strName, unsigned nFlags);
    // Appends to strOut the bytes a file would get, until closed; strOut must outlive it.
    // Memory that runs out raises std::bad_alloc.
    CStdioFile(std::string& strOut, unsigned nFlags);
    // Hands the bytes a file would get to sink in pieces of at most kBufferSize, as they
    // would be written, and what is left at Flush and Close; a sink may raise CFileException.
    using PieceSink = std::function<void(std::string_view)>;
    CStdioFile(PieceSink sink, unsigned nFlags);
    CStdioFile(const CStdioFile&) = delete;
    CStdioFile& operator=(const CStdioFile&) = delete;
    // Closes without reporting: call Close to learn whether the text reached the file.
    ~CStdioFile();

    // Creates the file (or empties an existing one) for writing. Returns false and leaves
    // the system's reason in m_nOsError when it cannot, without raising.
    bool Open(const std::string& strPath, unsigned nFlags);

    void WriteString(std::string_view text);
    void Flush();
    // Writes what is buffered and closes; raises CFileException if any of it failed.
    void Close();
    // Closes without writing what is still buffered and without reporting.
    void Abort();

    bool IsOpen() const { return m_fd >= 0 || m_pOut != nullptr || m_sink != nullptr; }
    const std::string& GetFilePath() const { return m_strPath; }

    int m_nOsError = 0;

private:
    void WriteRaw(const char* p, std::size_t n);

    int m_fd = -1;
    std::string* m_pOut = nullptr; // the text's place instead of a descriptor
    PieceSink m_sink;              // or where its pieces go
    bool m_bOwnsFd = false;
    bool m_bText = true;
    std::string m_strPath;
    std::unique_ptr<char[]> m_pBuffer;
    std::size_t m_nBuffered = 0;
};
