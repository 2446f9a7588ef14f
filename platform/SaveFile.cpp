#include "platform/SaveFile.h"

#include "platform/Path.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <random>
#include <utility>

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <sys/stat.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// How often a look at OUT is taken again when OUT changed between two steps of it.
constexpr int kAttempts = 16;

// The new file's name: hidden, and telling whose it is should it ever be left behind.
std::string NewFileName() {
    static std::mt19937_64 engine(
        std::random_device{}() ^
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string strName = ".korvane-";
    for (int i = 0; i < 8; ++i)
        strName += kLetters[engine() % (sizeof kLetters - 1)];
    return strName;
}

// The folder part and the name of a path; "." for a bare name.
std::pair<std::string, std::string> SplitPath(const std::string& strPath) {
    const std::string_view name = FileNameOfPath(strPath);
    const std::size_t nFolder = strPath.size() - name.size();
    if (nFolder == 0)
        return {std::string("."), std::string(name)};
    // Without the separator, unless it is the root.
    return {strPath.substr(0, nFolder > 1 ? nFolder - 1 : nFolder), std::string(name)};
}

#ifndef _WIN32

// The path OUT leads to through any links, ending in a name that is no link (or that does
// not exist). A loop of links ends after 40 steps, as the system's own lookup does.
std::string ResolveLinks(std::string strPath) {
    for (int nStep = 0; nStep < 40; ++nStep) {
        struct stat st;
        if (::lstat(strPath.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return strPath;
        // The system's own links (under /proc) give no length; a text that fills the room
        // may have been cut short, and is read again with more room.
        std::string strLink(static_cast<std::size_t>(st.st_size) + 256, '\0');
        ssize_t n = 0;
        while ((n = ::readlink(strPath.c_str(), strLink.data(), strLink.size())) >= 0 &&
               static_cast<std::size_t>(n) == strLink.size() && strLink.size() < 65536)
            strLink.resize(strLink.size() * 2);
        if (n <= 0 || static_cast<std::size_t>(n) == strLink.size())
            return strPath;
        strLink.resize(static_cast<std::size_t>(n));
        strPath = strLink.front() == '/' ? strLink : JoinPath(SplitPath(strPath).first, strLink);
    }
    return strPath;
}

// The entry a name holds, not following a link.
FILE_IDENTITY IdentityOfEntry(const std::string& strPath, bool& bFolder) {
    struct stat st;
    bFolder = false;
    if (::lstat(strPath.c_str(), &st) != 0)
        return {};
    bFolder = S_ISDIR(st.st_mode);
    FILE_IDENTITY id;
    id.nDevice = static_cast<std::uint64_t>(st.st_dev);
    id.nFile = static_cast<std::uint64_t>(st.st_ino);
    id.bKnown = true;
    id.bRegular = S_ISREG(st.st_mode);
    return id;
}

int CloseFd(int fd) {
    return ::close(fd);
}

int SyncFd(int fd) {
    return ::fsync(fd);
}

int RemoveFile(const std::string& strPath) {
    return ::unlink(strPath.c_str());
}

#else

int CloseFd(int fd) {
    return _close(fd);
}

int SyncFd(int fd) {
    return _commit(fd);
}

int RemoveFile(const std::string& strPath) {
    return _wunlink(NativePath(strPath).c_str());
}

int ErrnoOfLastError() {
    switch (GetLastError()) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return EACCES;
    case ERROR_ALREADY_EXISTS:
    case ERROR_FILE_EXISTS:
        return EEXIST;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return ENOSPC;
    default:
        return EIO;
    }
}

#endif

} // namespace

CSaveFile::~CSaveFile() {
    Abort();
}

CSaveFile::Status CSaveFile::Fail(Status status, int nOsError) {
    m_nOsError = nOsError;
    return status;
}

bool CSaveFile::IsKept(const FILE_IDENTITY& id) const {
    for (const FILE_IDENTITY& kept : m_keep) {
        if (IsSameFile(id, kept))
            return true;
    }
    return false;
}

bool CSaveFile::HasRefusedExtension(const std::string& strTarget) const {
    const std::string_view name = FileNameOfPath(strTarget);
    const std::string& ext = m_strRefusedExtension;
    if (ext.empty() || name.size() < ext.size())
        return false;
    const std::string_view tail = name.substr(name.size() - ext.size());
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    for (std::size_t i = 0; i < ext.size(); ++i) {
        if (lower(tail[i]) != lower(ext[i]))
            return false;
    }
    return true;
}

void CSaveFile::CloseOut() {
    if (m_fdOut >= 0)
        CloseFd(m_fdOut);
    m_fdOut = -1;
}

void CSaveFile::Abort() {
    m_file.reset();
    if (m_fdNew >= 0)
        CloseFd(m_fdNew);
    m_fdNew = -1;
    if (!m_strNew.empty())
        RemoveFile(m_strNew);
    m_strNew.clear();
    CloseOut();
    m_bDirect = false;
    m_bReplace = false;
}

CSaveFile::Status CSaveFile::Open(const std::string& strPath, std::vector<FILE_IDENTITY> keep,
                                  unsigned nType) {
    Abort();
    m_keep = std::move(keep);
    m_nType = nType;
    m_nOsError = 0;
    if (strPath.empty())
        return Fail(cannotCreate, ENOENT);
    return OpenOut(strPath);
}

CSaveFile::Status CSaveFile::Commit() {
    if (!m_file)
        return Fail(cannotWrite, EBADF);
    try {
        m_file->Close();
    } catch (const CFileException& e) {
        Abort();
        return Fail(cannotWrite, e.m_lOsError);
    }
    m_file.reset();

    if (m_bDirect) {
        const int fd = m_fdOut;
        m_fdOut = -1;
        m_bDirect = false;
        if (CloseFd(fd) != 0)
            return Fail(cannotWrite, errno);
        return ok;
    }

    // On the disk before it takes OUT's place, so that a crash leaves the old text or the
    // new, never an empty file.
    if (SyncFd(m_fdNew) != 0 && errno != EINVAL) {
        const int nError = errno;
        Abort();
        return Fail(cannotWrite, nError);
    }
    const int fd = m_fdNew;
    m_fdNew = -1;
    if (CloseFd(fd) != 0) {
        const int nError = errno;
        Abort();
        return Fail(cannotWrite, nError);
    }
    const Status status = PutInPlace();
    Abort();
    return status;
}

#ifndef _WIN32

CSaveFile::Status CSaveFile::OpenOut(const std::string& strPath) {
    for (int nAttempt = 0; nAttempt < kAttempts; ++nAttempt) {
        // Opening neither creates nor empties anything: it only shows what OUT is now.
        const int fd = ::open(strPath.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
        if (fd < 0 && errno != ENOENT)
            return Fail(cannotCreate, errno);
        FILE_IDENTITY idOut;
        if (fd >= 0) {
            idOut = IdentityOfDescriptor(fd);
            if (!idOut.bKnown || IsKept(idOut)) {
                const int nError = errno;
                CloseFd(fd);
                return idOut.bKnown ? Fail(refused, 0) : Fail(cannotCreate, nError);
            }
            if (!idOut.bRegular) {
                m_fdOut = fd;
                m_bDirect = true;
                m_file.emplace(fd, strPath, m_nType);
                return ok;
            }
        }
        // The name the new file will take must still lead to the file just looked at (or
        // still to nothing); if it changed in between, look again.
        std::string strTarget = ResolveLinks(strPath);
        const FILE_IDENTITY idTarget = IdentityOfPath(strTarget);
        if (fd >= 0 ? !IsSameFile(idTarget, idOut) : idTarget.bKnown) {
            if (fd >= 0)
                CloseFd(fd);
            continue;
        }
        if (HasRefusedExtension(strTarget)) {
            if (fd >= 0)
                CloseFd(fd);
            return Fail(refused, 0);
        }
        m_fdOut = fd;
        m_bReplace = fd >= 0;
        m_strTarget = std::move(strTarget);
        return CreateNew(strPath);
    }
    return Fail(cannotCreate, EAGAIN);
}

CSaveFile::Status CSaveFile::CreateNew(const std::string& strPath) {
    const auto [strFolder, strName] = SplitPath(m_strTarget);
    if (strName.empty() || strName == "." || strName == "..") {
        CloseOut();
        return Fail(cannotCreate, EISDIR);
    }
    int fd = -1;
    std::string strNew;
    for (int nAttempt = 0; fd < 0 && nAttempt < 100; ++nAttempt) {
        strNew = JoinPath(strFolder, NewFileName());
        // 0666: the system takes the umask off, as for any file a program creates.
        fd = ::open(strNew.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY,
                    0666);
        if (fd >= 0 || errno == EEXIST)
            continue;
        const int nError = errno;
        // A folder that takes no new files, around a file that may be written: the file is
        // written in place, as creating it anew would have done.
        // Not where the file has other names: it could be a kept file under a name no one
        // told us, and writing in place would change it under every one of them.
        struct stat stOut {};
        if ((nError == EACCES || nError == EPERM) && m_fdOut >= 0 &&
            ::fstat(m_fdOut, &stOut) == 0 && stOut.st_nlink == 1) {
            if (::ftruncate(m_fdOut, 0) != 0) {
                const int nTruncateError = errno;
                CloseOut();
                return Fail(cannotCreate, nTruncateError);
            }
            m_bDirect = true;
            m_file.emplace(m_fdOut, strPath, m_nType);
            return ok;
        }
        CloseOut();
        return Fail(cannotCreate, nError);
    }
    if (fd < 0) {
        CloseOut();
        return Fail(cannotCreate, EEXIST);
    }
    m_fdNew = fd;
    m_strNew = strNew;

    // A file that replaces OUT keeps OUT's owner where the system lets it, and OUT's
    // permissions (set after the owner, which may clear them).
    struct stat st;
    if (m_fdOut >= 0 && ::fstat(m_fdOut, &st) == 0) {
        if (st.st_uid != ::geteuid() || st.st_gid != ::getegid()) {
            if (::fchown(m_fdNew, st.st_uid, st.st_gid) != 0) {
                // Not ours to give away: the new file stays ours.
            }
        }
        ::fchmod(m_fdNew, st.st_mode & 01777);
    }
    m_file.emplace(m_fdNew, strPath, m_nType);
    return ok;
}

// Puts the new file at the target's name. Where the target exists the two are exchanged in
// one step, and what stood there is looked at only afterwards: a kept file that was moved
// there in the meantime is exchanged back, unharmed. Where it does not, the new file takes
// the name only if nothing else took it first.
CSaveFile::Status CSaveFile::PutInPlace() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__) && defined(RENAME_EXCHANGE)
    const auto renameWith = [this](unsigned flags) {
        return ::renameat2(AT_FDCWD, m_strNew.c_str(), AT_FDCWD, m_strTarget.c_str(), flags);
    };
    bool bExists = m_bReplace;
    for (int nAttempt = 0; nAttempt < kAttempts; ++nAttempt) {
        if (renameWith(bExists ? RENAME_EXCHANGE : RENAME_NOREPLACE) != 0) {
            // The target came or went since it was looked at: the other way, then.
            if (errno == (bExists ? ENOENT : EEXIST)) {
                bExists = !bExists;
                continue;
            }
            if (errno == EINVAL || errno == ENOSYS)
                return PutInPlaceByRename();
            return Fail(cannotCreate, errno);
        }
        if (!bExists) {
            m_strNew.clear();
            return ok;
        }
        // The new file's old name now holds what stood at the target.
        bool bFolder = false;
        const FILE_IDENTITY idOld = IdentityOfEntry(m_strNew, bFolder);
        if (IsKept(idOld) || bFolder) {
            if (renameWith(RENAME_EXCHANGE) != 0 && renameWith(RENAME_NOREPLACE) != 0) {
                // It could not go back: it stays where it is, whole.
                m_strNew.clear();
                return Fail(cannotCreate, errno);
            }
            return bFolder ? Fail(cannotCreate, EISDIR) : Fail(refused, 0);
        }
        return ok; // Abort removes the old file under the new file's old name
    }
    return Fail(cannotCreate, EAGAIN);
#else
    return PutInPlaceByRename();
#endif
}

// Where the system cannot exchange two names: the target is looked at just before the
// rename, which leaves a short moment in which a rename by another program goes unseen.
CSaveFile::Status CSaveFile::PutInPlaceByRename() {
    bool bFolder = false;
    const FILE_IDENTITY idOld = IdentityOfEntry(m_strTarget, bFolder);
    if (IsKept(idOld))
        return Fail(refused, 0);
    if (::rename(m_strNew.c_str(), m_strTarget.c_str()) != 0)
        return Fail(cannotCreate, errno);
    m_strNew.clear();
    return ok;
}

#else // _WIN32

CSaveFile::Status CSaveFile::OpenOut(const std::string& strPath) {
    const FILE_IDENTITY idOut = IdentityOfPath(strPath);
    if (IsKept(idOut) || ((idOut.bRegular || !idOut.bKnown) && HasRefusedExtension(strPath)))
        return Fail(refused, 0);
    if (idOut.bKnown && !idOut.bRegular) {
        int fd = -1;
        const errno_t err = _wsopen_s(&fd, NativePath(strPath).c_str(), _O_WRONLY | _O_BINARY,
                                      _SH_DENYNO, _S_IWRITE);
        if (err != 0)
            return Fail(cannotCreate, err);
        m_fdOut = fd;
        m_bDirect = true;
        m_file.emplace(fd, strPath, m_nType);
        return ok;
    }
    m_bReplace = idOut.bKnown;
    m_strTarget = strPath;
    return CreateNew(strPath);
}

CSaveFile::Status CSaveFile::CreateNew(const std::string& strPath) {
    const std::string strFolder = SplitPath(m_strTarget).first;
    for (int nAttempt = 0; nAttempt < 100; ++nAttempt) {
        const std::string strNew = JoinPath(strFolder, NewFileName());
        int fd = -1;
        const errno_t err =
            _wsopen_s(&fd, NativePath(strNew).c_str(), _O_WRONLY | _O_BINARY | _O_CREAT | _O_EXCL,
                      _SH_DENYRW, _S_IREAD | _S_IWRITE);
        if (err == EEXIST)
            continue;
        if (err != 0)
            return Fail(cannotCreate, err);
        m_fdNew = fd;
        m_strNew = strNew;
        m_file.emplace(fd, strPath, m_nType);
        return ok;
    }
    return Fail(cannotCreate, EEXIST);
}

// ReplaceFile keeps the replaced file's attributes and security; the target is looked at
// just before, which leaves a short moment in which a rename goes unseen.
CSaveFile::Status CSaveFile::PutInPlace() {
    if (IsKept(IdentityOfPath(m_strTarget)))
        return Fail(refused, 0);
    const std::wstring strNew = NativePath(m_strNew).wstring();
    const std::wstring strTarget = NativePath(m_strTarget).wstring();
    const BOOL bPlaced =
        m_bReplace ? ReplaceFileW(strTarget.c_str(), strNew.c_str(), nullptr,
                                  REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr)
                   : MoveFileExW(strNew.c_str(), strTarget.c_str(), MOVEFILE_WRITE_THROUGH);
    if (!bPlaced)
        return Fail(cannotCreate, ErrnoOfLastError());
    m_strNew.clear();
    return ok;
}

CSaveFile::Status CSaveFile::PutInPlaceByRename() {
    return PutInPlace();
}

#endif
