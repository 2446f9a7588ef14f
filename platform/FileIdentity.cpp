#include "platform/FileIdentity.h"

#include "platform/Path.h"

#include <cstring>

#ifdef _WIN32
#include "platform/WindowsApi.h"
#include <io.h>
#else
#include <sys/stat.h>
#endif

namespace {

#ifdef _WIN32
// The handle's file by its final path, without the "\\?\" that the system puts before it.
std::string FinalPathOfHandle(HANDLE h) {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetFinalPathNameByHandleW(h, path.data(), static_cast<DWORD>(path.size()),
                                                  FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        if (n == 0)
            return {};
        if (n < path.size()) {
            path.resize(n);
            break;
        }
        path.resize(n + 1);
    }
    std::u16string name(path.begin(), path.end());
    if (name.starts_with(u"\\\\?\\UNC\\"))
        name.replace(0, 8, u"\\\\");
    else if (name.starts_with(u"\\\\?\\"))
        name.erase(0, 4);
    return Utf8OfUtf16(name);
}

FILE_IDENTITY IdentityOfHandle(HANDLE h) {
    FILE_IDENTITY id;
    if (h == INVALID_HANDLE_VALUE || h == nullptr)
        return id;
    const bool bDisk = GetFileType(h) == FILE_TYPE_DISK;
    if (bDisk)
        id.strFinalPath = FinalPathOfHandle(h);
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(h, &info)) {
        // A handle the program was given may answer less (Wine's redirected output gives
        // its file's number but not its volume's), or only its final path, if that.
        FILE_ID_INFO idInfo;
        FILE_BASIC_INFO basic;
        id.bRegular = bDisk;
        if (GetFileInformationByHandleEx(h, FileIdInfo, &idInfo, sizeof idInfo) &&
            GetFileInformationByHandleEx(h, FileBasicInfo, &basic, sizeof basic)) {
            std::memcpy(&id.nFile, idInfo.FileId.Identifier, sizeof id.nFile);
            id.nDevice = idInfo.VolumeSerialNumber;
            id.bDeviceUnknown = id.nDevice == 0;
            id.bKnown = true;
            id.bFolder = (basic.FileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
            id.bRegular = bDisk && !id.bFolder;
        }
        return id;
    }
    id.nDevice = info.dwVolumeSerialNumber;
    id.nFile = (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    id.bKnown = true;
    id.bFolder = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    id.bRegular = bDisk && !id.bFolder;
    return id;
}

#else
FILE_IDENTITY IdentityOfStat(const struct stat& st) {
    FILE_IDENTITY id;
    id.nDevice = static_cast<std::uint64_t>(st.st_dev);
    id.nFile = static_cast<std::uint64_t>(st.st_ino);
    id.bKnown = true;
    id.bRegular = S_ISREG(st.st_mode);
    id.bFolder = S_ISDIR(st.st_mode);
    return id;
}
#endif

} // namespace

bool IsSameFile(const FILE_IDENTITY& a, const FILE_IDENTITY& b) {
    if (a.bKnown && b.bKnown)
        return a.nFile == b.nFile &&
               (a.nDevice == b.nDevice || a.bDeviceUnknown || b.bDeviceUnknown);
#ifdef _WIN32
    return !a.strFinalPath.empty() && !b.strFinalPath.empty() &&
           CompareFileNames(a.strFinalPath, b.strFinalPath) == 0;
#else
    return false;
#endif
}

FILE_IDENTITY IdentityOfDescriptor(int fd) {
#ifdef _WIN32
    return IdentityOfHandle(reinterpret_cast<HANDLE>(_get_osfhandle(fd)));
#else
    struct stat st;
    if (::fstat(fd, &st) != 0)
        return {};
    return IdentityOfStat(st);
#endif
}

FILE_IDENTITY IdentityOfPath(const std::string& strPath) {
#ifdef _WIN32
    // No access asked for, only the file's information; folders need backup semantics.
    HANDLE h = CreateFileW(NativePath(strPath).c_str(), 0,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    FILE_IDENTITY id = IdentityOfHandle(h);
    // IdentityOfHandle accepts the invalid handle, but only one that was really opened may be
    // closed.
    if (h != INVALID_HANDLE_VALUE)
        CloseHandle(h);
    return id;
#else
    struct stat st;
    if (::stat(strPath.c_str(), &st) != 0)
        return {};
    return IdentityOfStat(st);
#endif
}

std::string FinalPathOf(const std::string& strPath) {
#ifdef _WIN32
    HANDLE h = CreateFileW(NativePath(strPath).c_str(), 0,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return {};
    std::string strFinal = FinalPathOfHandle(h);
    CloseHandle(h);
    return strFinal;
#else
    (void)strPath;
    return {};
#endif
}
