// The save on POSIX systems: OUT looked at through an open descriptor, the new file beside
// its target with its owner, permissions and attributes, and put in place by an exchange
// of the two names that is checked after it.
#include "platform/SaveFile.h"

#include "platform/NewFile.h"
#include "platform/Path.h"
#include "platform/SaveFileSystem.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <fcntl.h>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#ifdef __linux__
#include <sys/xattr.h>
#endif

using namespace savefile;

int savefile::CloseFd(int fd) {
    return ::close(fd);
}

int savefile::SyncFd(int fd) {
    return ::fsync(fd);
}

int savefile::RemoveFile(const std::string& strPath) {
    return ::unlink(strPath.c_str());
}

int savefile::EmptyFd(int fd) {
    return ::ftruncate(fd, 0);
}

namespace {

// Where the link at strPath leads, as a path; nothing where strPath is no link.
std::optional<std::string> FollowLink(const std::string& strPath) {
    struct stat st;
    if (::lstat(strPath.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
        return std::nullopt;
    // The system's own links (under /proc) give no length; a text that fills the room may
    // have been cut short, and is read again with more room.
    std::string strLink(static_cast<std::size_t>(st.st_size) + 256, '\0');
    ssize_t n = 0;
    while ((n = ::readlink(strPath.c_str(), strLink.data(), strLink.size())) >= 0 &&
           static_cast<std::size_t>(n) == strLink.size() && strLink.size() < 65536)
        strLink.resize(strLink.size() * 2);
    if (n <= 0 || static_cast<std::size_t>(n) == strLink.size())
        return std::nullopt;
    strLink.resize(static_cast<std::size_t>(n));
    return strLink.front() == '/' ? strLink : JoinPath(SplitPath(strPath).first, strLink);
}

// The path OUT leads to through any links, ending in a name that is no link (or that does
// not exist). A loop of links ends after 40 steps, as the system's own lookup does.
std::string ResolveLinks(std::string strPath) {
    for (int nStep = 0; nStep < 40; ++nStep) {
        std::optional<std::string> next = FollowLink(strPath);
        if (!next)
            return strPath;
        strPath = std::move(*next);
    }
    return strPath;
}

// The descriptor of this process that a path names, directly or through links: /dev/stdout,
// /dev/fd/1 and /proc/self/fd/1 all name descriptor 1. -1 for any other path. The folder
// of each name on the way is looked at as the system resolves it, so that any spelling of
// the process's own descriptor folder counts.
int OwnDescriptorOf(std::string strPath) {
#ifdef __linux__
    const std::string strOwn = "/proc/" + std::to_string(::getpid()) + "/";
    for (int nStep = 0; nStep < 40; ++nStep) {
        const auto [strFolder, strName] = SplitPath(strPath);
        char szFolder[PATH_MAX];
        if (!strName.empty() && strName.size() < 10 &&
            strName.find_first_not_of("0123456789") == std::string::npos &&
            ::realpath(strFolder.c_str(), szFolder) != nullptr) {
            const std::string_view folder = szFolder;
            // "/proc/PID/fd", or a thread's "/proc/PID/task/TID/fd".
            if (folder.starts_with(strOwn)) {
                const std::string_view rest = folder.substr(strOwn.size());
                const bool bTask =
                    rest.starts_with("task/") && rest.ends_with("/fd") && rest.size() > 8 &&
                    rest.substr(5, rest.size() - 8).find_first_not_of("0123456789") ==
                        std::string_view::npos;
                if (rest == "fd" || bTask)
                    return std::stoi(strName);
            }
        }
        std::optional<std::string> next = FollowLink(strPath);
        if (!next)
            return -1;
        strPath = std::move(*next);
    }
#else
    (void)strPath;
#endif
    return -1;
}

// Gives the file that replaces OUT OUT's access control list and user.* attributes, as
// far as the file system keeps them; where it keeps none, there is nothing to give. The
// list is set after the permissions, since it carries the group's bits as its mask.
void CopyAttributes(int fdFrom, int fdTo) {
#ifdef __linux__
    const ssize_t nList = ::flistxattr(fdFrom, nullptr, 0);
    if (nList <= 0)
        return;
    std::string names(static_cast<std::size_t>(nList), '\0');
    const ssize_t nGot = ::flistxattr(fdFrom, names.data(), names.size());
    if (nGot <= 0)
        return;
    names.resize(static_cast<std::size_t>(nGot));
    std::string value;
    for (std::size_t nPos = 0; nPos < names.size();) {
        const std::string name = names.c_str() + nPos;
        nPos += name.size() + 1;
        if (!name.starts_with("user.") && name != "system.posix_acl_access")
            continue;
        const ssize_t nSize = ::fgetxattr(fdFrom, name.c_str(), nullptr, 0);
        if (nSize < 0)
            continue;
        value.resize(static_cast<std::size_t>(nSize));
        const ssize_t nRead = ::fgetxattr(fdFrom, name.c_str(), value.data(), value.size());
        if (nRead < 0)
            continue;
        if (::fsetxattr(fdTo, name.c_str(), value.data(), static_cast<std::size_t>(nRead), 0) !=
            0) {
            // Not kept here, or not ours to set: the file goes without it.
        }
    }
#else
    (void)fdFrom;
    (void)fdTo;
#endif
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

} // namespace

CSaveFile::Status CSaveFile::OpenOut(const std::string& strPath) {
    if (const int fdOwn = OwnDescriptorOf(strPath); fdOwn >= 0)
        return OpenDescriptor(fdOwn, strPath);
    if (m_bFillEmptyFile) {
        if (const std::optional<Status> status = OpenEmptyFile(strPath))
            return *status;
    }
    const bool bDesignName = HasDesignExtension(strPath);
    for (int nAttempt = 0; nAttempt < kAttempts; ++nAttempt) {
        // Opening neither creates nor empties anything, nor waits for a FIFO's reader: it
        // only shows what OUT is now.
        const int fd = ::open(strPath.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0 && errno == ENXIO) // a FIFO without a reader, or a socket
            return bDesignName ? Fail(designName, 0) : Fail(notAFile, 0);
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
            struct stat st {};
            const bool bDevice = ::fstat(fd, &st) == 0 && S_ISCHR(st.st_mode);
            if (bDesignName || (!idOut.bRegular && !bDevice)) {
                CloseFd(fd);
                return bDesignName ? Fail(designName, 0) : Fail(notAFile, 0);
            }
            if (bDevice) {
                // A terminal or a device like /dev/null: written as it is, waiting as any
                // write to it waits.
                ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
                m_fdOut = fd;
                m_bDirect = true;
                m_file.emplace(fd, strPath, m_nType);
                return ok;
            }
        } else if (bDesignName) {
            return Fail(designName, 0);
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
            return Fail(designName, 0);
        }
        m_fdOut = fd;
        m_bReplace = fd >= 0;
        m_strTarget = std::move(strTarget);
        return CreateNew(strPath);
    }
    return Fail(cannotCreate, EAGAIN);
}

// One of the program's own descriptors, written where it stands as standard output is: a
// copy of it shares its place in the file, so that what others wrote before and after
// stays. A descriptor on a kept file, or on a file named as a design, is refused.
CSaveFile::Status CSaveFile::OpenDescriptor(int fdOwn, const std::string& strPath) {
    // Only a descriptor the program was started with is the person's to name: every one the
    // program opens itself (its display's connection, a watch) ends at exec, so it is marked
    // so, and it is never written into.
    const int nDescriptorFlags = ::fcntl(fdOwn, F_GETFD);
    if (nDescriptorFlags < 0)
        return Fail(cannotCreate, errno);
    if ((nDescriptorFlags & FD_CLOEXEC) != 0)
        return Fail(notAFile, 0);
    const int fd = ::fcntl(fdOwn, F_DUPFD_CLOEXEC, 0);
    if (fd < 0)
        return Fail(cannotCreate, errno);
    const int nFlags = ::fcntl(fd, F_GETFL);
    if (nFlags < 0 || (nFlags & O_ACCMODE) == O_RDONLY) {
        CloseFd(fd);
        return Fail(cannotCreate, EBADF);
    }
    const FILE_IDENTITY id = IdentityOfDescriptor(fd);
    if (IsKept(id)) {
        CloseFd(fd);
        return Fail(refused, 0);
    }
    if (id.bRegular) {
        std::string strName = FollowLink("/proc/self/fd/" + std::to_string(fd)).value_or("");
        constexpr std::string_view kDeleted = " (deleted)";
        if (strName.ends_with(kDeleted))
            strName.resize(strName.size() - kDeleted.size());
        if (HasDesignExtension(strName)) {
            CloseFd(fd);
            return Fail(designName, 0);
        }
    }
    m_fdOut = fd;
    m_bDirect = true;
    m_file.emplace(fd, strPath, m_nType);
    return ok;
}

// The file is judged on the descriptor it opened as, without following a link: what the
// text goes into is the file that was looked at, whatever its name leads to afterwards.
std::optional<CSaveFile::Status> CSaveFile::OpenEmptyFile(const std::string& strPath) {
    if (HasDesignExtension(strPath))
        return std::nullopt;
    const int fd =
        ::open(strPath.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat st {};
    // One name only: a second one could be a design's, under a name not seen here.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size != 0 || st.st_nlink != 1 ||
        IsKept(IdentityOfDescriptor(fd))) {
        CloseFd(fd);
        return std::nullopt;
    }
    m_fdOut = fd;
    m_bDirect = true;
    m_bFilling = true;
    m_file.emplace(fd, strPath, m_nType);
    return ok;
}

CSaveFile::Status CSaveFile::CreateNew(const std::string& strPath) {
    const auto [strFolder, strName] = SplitPath(m_strTarget);
    if (strName.empty() || strName == "." || strName == "..") {
        CloseOut();
        return Fail(cannotCreate, EISDIR);
    }
    RemoveStaleNewFiles(strFolder);
    int fd = -1;
    std::string strNew;
    for (int nAttempt = 0; fd < 0 && nAttempt < 100; ++nAttempt) {
        strNew = JoinPath(strFolder, NewFileName());
        // 0666: the system takes the umask off, as for any file a program creates.
        fd = ::open(strNew.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY,
                    0666);
        if (fd >= 0 || errno == EEXIST)
            continue;
        // A folder that takes no new files: OUT stays as it was. Writing into OUT itself
        // would empty it before the whole text is known to fit.
        const int nError = errno;
        CloseOut();
        return Fail(cannotCreate, nError);
    }
    if (fd < 0) {
        CloseOut();
        return Fail(cannotCreate, EEXIST);
    }
    m_fdNew = fd;
    m_strNew = std::move(strNew);
    m_idNew = IdentityOfDescriptor(fd);
    m_nPendingSlot = RecordNewFile(m_strNew);
    // Held while the file is written: a later write's clean-up leaves a locked file alone.
    ::flock(m_fdNew, LOCK_EX | LOCK_NB);

    // A file that replaces OUT keeps OUT's owner where the system lets it, and OUT's
    // permissions (set after the owner, which may clear them), access control list and
    // attributes.
    struct stat st;
    if (m_fdOut >= 0 && ::fstat(m_fdOut, &st) == 0) {
        if (st.st_uid != ::geteuid() || st.st_gid != ::getegid()) {
            if (::fchown(m_fdNew, st.st_uid, st.st_gid) != 0) {
                // Not ours to give away: the new file stays ours.
            }
        }
        ::fchmod(m_fdNew, st.st_mode & 01777);
        CopyAttributes(m_fdOut, m_fdNew);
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
    // From the exchange on, the new file's old name may hold what stood at the target, a
    // kept file among them: a signal must not remove it.
    ForgetNewFile(m_nPendingSlot);
    const auto step = [](SaveFileStep s) {
        if (g_pfnSaveFileStep != nullptr)
            g_pfnSaveFileStep(s);
    };
    for (int nAttempt = 0; nAttempt < kAttempts; ++nAttempt) {
        step(SaveFileStep::beforeExchange);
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
            ClearNew();
            return ok;
        }
        step(SaveFileStep::afterExchange);
        // The new file's old name now holds what stood at the target.
        bool bFolder = false;
        const FILE_IDENTITY idOld = IdentityOfEntry(m_strNew, bFolder);
        if (IsKept(idOld) || bFolder) {
            const Status refusal = bFolder ? Fail(cannotCreate, EISDIR) : Fail(refused, 0);
            if (renameWith(RENAME_EXCHANGE) == 0) {
                // Back under its name. What came out is ours to remove only if it is the
                // new file: another program may have put its own file at the target.
                bool bOtherFolder = false;
                if (!IsSameFile(IdentityOfEntry(m_strNew, bOtherFolder), m_idNew))
                    PutKeptFileBack();
                return refusal;
            }
            step(SaveFileStep::afterExchangeBackFailed);
            if (renameWith(RENAME_NOREPLACE) == 0) {
                ClearNew();
                return refusal;
            }
            // The target's name was taken again in the meantime: what was moved there goes
            // under a name of its own beside it, whole, and that name is told.
            PutKeptFileBack();
            return refusal;
        }
        return ok; // Abort removes the old file under the new file's old name
    }
    return Fail(cannotCreate, EAGAIN);
#else
    return PutInPlaceByRename();
#endif
}

// A file (or a folder) that is not the new one and stands under the new file's old name,
// moved onto the target by another program while the new file was put in place, where it
// cannot go back under the target's name: it takes that name with ".kept", or ".kept-2" and
// so on, which the clean-up of new files never takes for one of its own. Where none is
// free it stays, whole, under the name it has.
void CSaveFile::PutKeptFileBack() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__) && defined(RENAME_EXCHANGE)
    for (int n = 1; n <= 9; ++n) {
        const std::string strKept = m_strTarget + ".kept" + (n == 1 ? "" : "-" + std::to_string(n));
        if (::renameat2(AT_FDCWD, m_strNew.c_str(), AT_FDCWD, strKept.c_str(), RENAME_NOREPLACE) ==
            0) {
            m_strKeptFileMovedTo = strKept;
            ClearNew();
            return;
        }
    }
#endif
    m_strKeptFileMovedTo = m_strNew;
    ClearNew();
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
    ClearNew();
    return ok;
}
