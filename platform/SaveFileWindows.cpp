// The save on Windows: OUT looked at by its path and its final path, the new file beside
// the target, put in place by ReplaceFileW (which keeps the replaced file's attributes and
// security) or MoveFileExW.
#include "platform/SaveFile.h"

#include "platform/File.h"
#include "platform/NewFile.h"
#include "platform/Path.h"
#include "platform/SaveFileSystem.h"
#include "platform/WindowsApi.h"

#include <cerrno>
#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <sys/stat.h>
#include <utility>

using namespace savefile;

int savefile::CloseFd(int fd) {
    return _close(fd);
}

int savefile::SyncFd(int fd) {
    return _commit(fd);
}

int savefile::RemoveFile(const std::string& strPath) {
    return _wunlink(NativePath(strPath).c_str());
}

int savefile::EmptyFd(int fd) {
    return _chsize_s(fd, 0) == 0 ? 0 : -1;
}

namespace {

// Why Windows would not keep a path as it is given, or 0. It drops the dots and spaces at
// the end of each component ("out." is "out", "d.td4 " the design), and takes a colon after
// the drive for a stream of a file ("d.td4::$DATA" is the design's own bytes). The "\\?\"
// and "\\.\" prefixes and a drive are no components; "." and ".." are kept as they are.
int NameWindowsChanges(std::string_view path) {
    if (path.size() >= 4 && (path[0] == '\\' || path[0] == '/') &&
        (path[1] == '\\' || path[1] == '/') && (path[2] == '?' || path[2] == '.') &&
        (path[3] == '\\' || path[3] == '/'))
        path.remove_prefix(4);
    if (path.size() >= 2 && path[1] == ':' &&
        ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z')))
        path.remove_prefix(2);
    if (path.find(':') != std::string_view::npos)
        return kNameHoldsColon;
    while (!path.empty()) {
        const std::size_t nEnd = path.find_first_of("\\/");
        const std::string_view part = path.substr(0, nEnd);
        if (part != "." && part != ".." && (part.ends_with('.') || part.ends_with(' ')))
            return kNameEndsInDotOrSpace;
        if (nEnd == std::string_view::npos)
            break;
        path.remove_prefix(nEnd + 1);
    }
    return 0;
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

// The absolute form of a path with backslashes only, as ReplaceFileW and MoveFileExW take
// them; empty where there is none.
std::string AbsolutePath(const std::string& strPath) {
    const std::wstring name = NativePath(strPath).wstring();
    if (name.empty())
        return {};
    std::wstring full(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n =
            GetFullPathNameW(name.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
        if (n == 0)
            return {};
        if (n < full.size()) {
            full.resize(n);
            break;
        }
        full.resize(n);
    }
    std::u16string out(full.begin(), full.end());
    for (char16_t& c : out) {
        if (c == u'/')
            c = u'\\';
    }
    return Utf8OfUtf16(out);
}

} // namespace

// OUT is looked at through any links, as the system opens it: the file a link leads to is
// the one replaced, under its own final path, so that the link stays a link.
CSaveFile::Status CSaveFile::OpenOut(const std::string& strPath) {
    const FILE_IDENTITY idOut = IdentityOfPath(strPath);
    if (IsKept(idOut))
        return Fail(refused, 0);
    if (HasRefusedExtension(strPath))
        return Fail(designName, 0);
    if (idOut.bFolder)
        return Fail(cannotCreate, EISDIR);
    if (!idOut.bRegular) {
        if (const std::optional<Status> device = OpenDevice(strPath))
            return *device;
    }
    if (const int nChange = NameWindowsChanges(strPath); nChange != 0)
        return Fail(cannotCreate, nChange);
    const bool bExists = idOut.bKnown || !idOut.strFinalPath.empty();
    std::string strTarget =
        bExists && !idOut.strFinalPath.empty() ? idOut.strFinalPath : AbsolutePath(strPath);
    if (strTarget.empty())
        return Fail(cannotCreate, NativePath(strPath).empty() ? EILSEQ : ENOENT);
    if (HasRefusedExtension(strTarget))
        return Fail(designName, 0);
    m_bReplace = bExists;
    m_strTarget = std::move(strTarget);
    return CreateNew(strPath);
}

// A device has neither a file number nor a final path (NUL, CON, CONOUT$, "\\.\NUL", or a
// reserved name in a folder where the system takes it for the device): it is known by the
// handle it opens as, which creates nothing. A character device is written as it is, as a
// terminal is on Linux; a pipe is refused, as a FIFO is there. Nothing where no device
// answers to the name.
std::optional<CSaveFile::Status> CSaveFile::OpenDevice(const std::string& strPath) {
    const std::wstring name = NativePath(strPath).wstring();
    if (name.empty())
        return std::nullopt;
    HANDLE h = CreateFileW(name.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        // A device that does not open, such as CON where the program has no console, is
        // that device's failure; a file's name goes on to be saved as a file.
        const DWORD nError = GetLastError();
        if (!AbsolutePath(strPath).starts_with("\\\\.\\"))
            return std::nullopt;
        SetLastError(nError);
        return Fail(cannotCreate, nError == ERROR_INVALID_HANDLE ? ENXIO : ErrnoOfLastError());
    }
    const DWORD nKind = GetFileType(h);
    if (nKind == FILE_TYPE_DISK) { // a file after all: saved as a file is
        CloseHandle(h);
        return std::nullopt;
    }
    if (nKind != FILE_TYPE_CHAR) {
        CloseHandle(h);
        return Fail(notAFile, 0);
    }
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(h), _O_WRONLY | _O_BINARY);
    if (fd < 0) {
        CloseHandle(h);
        return Fail(cannotCreate, EMFILE);
    }
    m_fdOut = fd;
    m_bDirect = true;
    m_file.emplace(fd, strPath, m_nType);
    return ok;
}

CSaveFile::Status CSaveFile::CreateNew(const std::string& strPath) {
    const std::string strFolder = SplitPath(m_strTarget).first;
    for (int nAttempt = 0; nAttempt < 100; ++nAttempt) {
        std::string strNew = strFolder + "\\" + NewFileName();
        int fd = -1;
        const errno_t err =
            _wsopen_s(&fd, NativePath(strNew).c_str(), _O_WRONLY | _O_BINARY | _O_CREAT | _O_EXCL,
                      _SH_DENYRW, _S_IREAD | _S_IWRITE);
        if (err == EEXIST)
            continue;
        if (err != 0)
            return Fail(cannotCreate, err);
        m_fdNew = fd;
        m_strNew = std::move(strNew);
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
