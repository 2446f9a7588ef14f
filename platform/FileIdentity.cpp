/*
 * Fills a FILE_IDENTITY from what the system reports about a descriptor or a path, so that files
 * can be compared without their names. Both lookups end in one helper per platform, and a lookup
 * that fails returns the default value, whose false bKnown keeps IsSameFile from matching it.
 */
#include "platform/FileIdentity.h"

#include "platform/Path.h"

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <io.h>
#include <windows.h>
#else
#include <sys/stat.h>
#endif

namespace {

#ifdef _WIN32
FILE_IDENTITY IdentityOfHandle(HANDLE h) {
    FILE_IDENTITY id;
    BY_HANDLE_FILE_INFORMATION info;
    if (h == INVALID_HANDLE_VALUE || !GetFileInformationByHandle(h, &info))
        return id;
    id.nDevice = info.dwVolumeSerialNumber;
    // The index comes in two 32-bit halves; widening before the shift keeps the high one: high 1
    // and low 2 give 0x100000002.
    id.nFile = (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    id.bKnown = true;
    id.bRegular =
        GetFileType(h) == FILE_TYPE_DISK && (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
    return id;
}
#else
FILE_IDENTITY IdentityOfStat(const struct stat& st) {
    FILE_IDENTITY id;
    id.nDevice = static_cast<std::uint64_t>(st.st_dev);
    id.nFile = static_cast<std::uint64_t>(st.st_ino);
    id.bKnown = true;
    id.bRegular = S_ISREG(st.st_mode);
    return id;
}
#endif

} // namespace

bool IsSameFile(const FILE_IDENTITY& a, const FILE_IDENTITY& b) {
    // Two failed lookups both hold zeros and would compare equal without the bKnown tests.
    return a.bKnown && b.bKnown && a.nDevice == b.nDevice && a.nFile == b.nFile;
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
