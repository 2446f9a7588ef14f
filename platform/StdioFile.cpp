#include "platform/StdioFile.h"

#include "platform/Path.h"

#include <cerrno>
#include <cstring>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <sys/stat.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

int CloseFd(int fd) {
#ifdef _WIN32
    return _close(fd);
#else
    return ::close(fd);
#endif
}

} // namespace

// m_bOwnsFd stays false here, so Close and Abort merely forget the descriptor and its closing is
// left to the caller.
CStdioFile::CStdioFile(int fdOpen, std::string strName, unsigned nFlags)
    : m_fd(fdOpen), m_bText((nFlags & typeBinary) == 0), m_strPath(std::move(strName)),
      m_pBuffer(std::make_unique<char[]>(kBufferSize)) {}

CStdioFile::CStdioFile(std::string& strOut, unsigned nFlags)
    : m_pOut(&strOut), m_bText((nFlags & typeBinary) == 0) {}

CStdioFile::CStdioFile(PieceSink sink, unsigned nFlags)
    : m_sink(std::move(sink)), m_bText((nFlags & typeBinary) == 0),
      m_pBuffer(std::make_unique<char[]>(kBufferSize)) {}

CStdioFile::~CStdioFile() {
    Abort();
}

bool CStdioFile::Open(const std::string& strPath, unsigned nFlags) {
    // Reopening discards what an earlier file still had buffered; Close must come first if that
    // text matters.
    Abort();
    m_nOsError = 0;
#ifdef _WIN32
    // _O_BINARY stops the C runtime from translating line ends, which would turn the CR LF from
    // WriteString into CR CR LF.
    int oflag = _O_WRONLY | _O_BINARY | ((nFlags & modeCreate) ? (_O_CREAT | _O_TRUNC) : 0);
    int share = (nFlags & shareExclusive) ? _SH_DENYRW : _SH_DENYNO;
    int fd = -1;
    errno_t err = _wsopen_s(&fd, NativePath(strPath).c_str(), oflag, share, _S_IREAD | _S_IWRITE);
    if (err != 0) {
        m_nOsError = err;
        return false;
    }
#else
    int oflag = O_WRONLY | O_CLOEXEC | O_NOCTTY | ((nFlags & modeCreate) ? (O_CREAT | O_TRUNC) : 0);
    int fd = ::open(strPath.c_str(), oflag, 0666);
    if (fd < 0) {
        m_nOsError = errno;
        return false;
    }
#endif
    m_fd = fd;
    m_bOwnsFd = true;
    m_bText = (nFlags & typeBinary) == 0;
    m_strPath = strPath;
    m_pBuffer = std::make_unique<char[]>(kBufferSize);
    m_nBuffered = 0;
    return true;
}

void CStdioFile::WriteString(std::string_view text) {
    const char* p = text.data();
    const char* pEnd = p + text.size();
    while (p < pEnd) {
        const char* pLine = p;
        const char* pNewline =
            m_bText ? static_cast<const char*>(std::memchr(p, '\n', pEnd - p)) : nullptr;
        const char* pStop = pNewline ? pNewline : pEnd;
        WriteRaw(pLine, static_cast<std::size_t>(pStop - pLine));
        if (pNewline) {
            WriteRaw("\r\n", 2);
            p = pNewline + 1;
        } else {
            p = pEnd;
        }
    }
}

void CStdioFile::WriteRaw(const char* p, std::size_t n) {
    if (m_pOut != nullptr) {
        m_pOut->append(p, n);
        return;
    }
    if (!m_pBuffer)
        throw CFileException(EBADF, m_strPath); // never opened
    while (n > 0) {
        if (m_nBuffered == kBufferSize)
            Flush();
        std::size_t nRoom = kBufferSize - m_nBuffered;
        std::size_t nTake = n < nRoom ? n : nRoom;
        std::memcpy(m_pBuffer.get() + m_nBuffered, p, nTake);
        m_nBuffered += nTake;
        p += nTake;
        n -= nTake;
    }
}

void CStdioFile::Flush() {
    const char* p = m_pBuffer.get();
    std::size_t n = m_nBuffered;
    if (m_sink) {
        // What the sink refused is dropped, as for a descriptor.
        m_nBuffered = 0;
        if (n > 0)
            m_sink(std::string_view(p, n));
        return;
    }
    while (n > 0) {
#ifdef _WIN32
        int nWritten = _write(m_fd, p, static_cast<unsigned>(n));
#else
        ssize_t nWritten = ::write(m_fd, p, n);
#endif
        if (nWritten < 0) {
            if (errno == EINTR)
                continue;
            int nError = errno;
            // What could not be written is dropped, so a later Close does not try again.
            m_nBuffered = 0;
            throw CFileException(nError, m_strPath);
        }
        p += nWritten;
        n -= static_cast<std::size_t>(nWritten);
    }
    m_nBuffered = 0;
}

void CStdioFile::Close() {
    m_pOut = nullptr;
    if (m_sink) {
        try {
            Flush();
        } catch (...) {
            Abort();
            throw;
        }
        m_sink = nullptr;
        return;
    }
    if (m_fd < 0)
        return;
    try {
        Flush();
    } catch (...) {
        Abort();
        throw;
    }
    int fd = m_fd;
    bool bOwns = m_bOwnsFd;
    m_fd = -1;
    m_bOwnsFd = false;
    if (bOwns && CloseFd(fd) != 0)
        throw CFileException(errno, m_strPath);
}

void CStdioFile::Abort() {
    m_pOut = nullptr;
    m_sink = nullptr;
    if (m_fd >= 0 && m_bOwnsFd)
        CloseFd(m_fd);
    m_fd = -1;
    m_bOwnsFd = false;
    m_nBuffered = 0;
}
