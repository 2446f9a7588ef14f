#include "platform/File.h"

#include "platform/Exceptions.h"
#include "platform/Messages.h"
#include "platform/Path.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <sys/stat.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

CFile::~CFile() {
    Close();
}

bool CFile::OpenForReading(const std::string& strPath) {
    Close();
    m_nOsError = 0;
#ifdef _WIN32
    if (NativePath(strPath).empty()) {
        m_nOsError = strPath.empty() ? ENOENT : EILSEQ; // no text, so no Windows name
        return false;
    }
    // Others may read the design while it is open, but not write it.
    int fd = -1;
    errno_t err =
        _wsopen_s(&fd, NativePath(strPath).c_str(), _O_RDONLY | _O_BINARY, _SH_DENYWR, _S_IREAD);
    if (err != 0) {
        // Windows refuses a folder as it refuses a file it may not read; say which it is.
        m_nOsError = err == EACCES && IdentityOfPath(strPath).bFolder ? EISDIR : err;
        return false;
    }
    struct _stat64 st;
    if (_fstat64(fd, &st) != 0) {
        m_nOsError = errno;
        _close(fd);
        return false;
    }
    bool bDirectory = (st.st_mode & _S_IFDIR) != 0;
    bool bRegular = (st.st_mode & _S_IFREG) != 0;
#else
    // O_NONBLOCK: opening a FIFO must not wait for a writer.
    int fd = ::open(strPath.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        m_nOsError = errno;
        return false;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        m_nOsError = errno;
        ::close(fd);
        return false;
    }
    bool bDirectory = S_ISDIR(st.st_mode);
    bool bRegular = S_ISREG(st.st_mode);
    if (bRegular) {
        int flags = ::fcntl(fd, F_GETFL);
        if (flags != -1)
            ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    }
#endif
    if (!bRegular) {
        m_nOsError = bDirectory ? EISDIR : kNotRegularFile;
#ifdef _WIN32
        _close(fd);
#else
        ::close(fd);
#endif
        return false;
    }
    m_fd = fd;
    m_nLength = st.st_size > 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
    m_id = IdentityOfDescriptor(fd);
    m_strPath = strPath;
    return true;
}

void CFile::OpenMemory(const std::uint8_t* pData, std::size_t nSize, const std::string& strName) {
    Close();
    m_nOsError = 0;
    static constexpr std::uint8_t kNoBytes = 0;
    m_pMemory = pData != nullptr ? pData : &kNoBytes;
    m_nMemoryPos = 0;
    m_nLength = nSize;
    m_strPath = strName;
}

int ReadAllOfDescriptor(int fd, std::uint64_t nMaxLength, std::string& bytes) {
    bytes.clear();
    char buf[64 * 1024];
    for (;;) {
#ifdef _WIN32
        const int n = _read(fd, buf, sizeof buf);
#else
        const ssize_t n = ::read(fd, buf, sizeof buf);
#endif
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (n == 0)
            return 0;
        if (bytes.size() + static_cast<std::size_t>(n) > nMaxLength)
            return kTooLong;
        bytes.append(buf, static_cast<std::size_t>(n));
    }
}

int CFile::ReadWhole(std::uint64_t nMaxLength) {
    if (m_fd < 0)
        return EBADF;
    int nError = 0;
    try {
        nError = ReadAllOfDescriptor(m_fd, nMaxLength, m_heldBytes);
    } catch (const std::bad_alloc&) {
        nError = kTooLong;
    }
    if (nError != 0) {
        m_heldBytes.clear();
        return nError;
    }
    if (!m_heldBytes.empty()) {
        m_pMemory = reinterpret_cast<const std::uint8_t*>(m_heldBytes.data());
        m_nMemoryPos = 0;
        m_nLength = m_heldBytes.size();
    }
    return 0;
}

void CFile::Close() {
    m_pMemory = nullptr;
    m_heldBytes.clear();
    m_nMemoryPos = 0;
    if (m_fd >= 0) {
#ifdef _WIN32
        _close(m_fd);
#else
        ::close(m_fd);
#endif
    }
    m_fd = -1;
    m_nLength = 0;
    m_nFilePos = 0;
    m_id = {};
}

std::size_t CFile::Read(void* pBuffer, std::size_t nCount) {
    if (m_pMemory != nullptr) {
        const std::size_t n = std::min(nCount, static_cast<std::size_t>(m_nLength) - m_nMemoryPos);
        std::memcpy(pBuffer, m_pMemory + m_nMemoryPos, n);
        m_nMemoryPos += n;
        return n;
    }
    // The file ends where its length said at the open, whatever is appended meanwhile: the
    // decoder's bounds were set from that length.
    nCount = static_cast<std::size_t>(std::min<std::uint64_t>(nCount, m_nLength - m_nFilePos));
    if (nCount == 0)
        return 0;
    for (;;) {
#ifdef _WIN32
        unsigned int nChunk = nCount > 0x40000000u ? 0x40000000u : static_cast<unsigned>(nCount);
        int n = _read(m_fd, pBuffer, nChunk);
#else
        ssize_t n = ::read(m_fd, pBuffer, nCount);
#endif
        if (n >= 0) {
            m_nFilePos += static_cast<std::uint64_t>(n);
            return static_cast<std::size_t>(n);
        }
        if (errno != EINTR)
            throw CFileException(errno, m_strPath);
    }
}

std::string SystemErrorText(int nOsError) {
    if (nOsError == kNotRegularFile)
        return std::string(kNotRegularFileText);
    if (nOsError == kNameEndsInDotOrSpace)
        return std::string(kNameEndsInDotOrSpaceText);
    if (nOsError == kNameHoldsColon)
        return std::string(kNameHoldsColonText);
#ifdef _WIN32
    char buf[256];
    strerror_s(buf, sizeof buf, nOsError);
    return buf;
#else
    return std::strerror(nOsError);
#endif
}
