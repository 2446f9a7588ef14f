// Which file an open descriptor or a path leads to, whatever names and links lead there:
// the device and the file's number on it. Two names of one file have one identity, and a
// file keeps its identity when it is renamed.
#pragma once

#include <cstdint>
#include <string>

struct FILE_IDENTITY {
    std::uint64_t nDevice = 0; // st_dev; the volume's serial number on Windows
    std::uint64_t nFile = 0;   // st_ino; the file index on Windows
    bool bKnown = false;       // false: no file, or the system could not say
    bool bRegular = false;     // a regular file, not a device, pipe, socket or folder
    bool bFolder = false;
    bool bDeviceUnknown = false; // Windows: the file index is known, its volume's serial not
    // Windows: the file's final path (links followed), for the handles whose file index the
    // system will not give, such as a redirected output that was inherited; empty elsewhere.
    std::string strFinalPath;
};

// True when both are known and are one file (by the file's number alone where one volume is
// unknown); where neither number is known, when both final paths are known and equal (in any
// case, as Windows compares names).
bool IsSameFile(const FILE_IDENTITY& a, const FILE_IDENTITY& b);

// A regular file that can be told from no other: neither its number nor its final path is
// known. Linux always knows; Windows may not, for a handle it was given.
inline bool IsUnknownFile(const FILE_IDENTITY& id) {
    return id.bRegular && !id.bKnown && id.strFinalPath.empty();
}

// The file a descriptor is open on.
FILE_IDENTITY IdentityOfDescriptor(int fd);
// The file a path leads to, following links.
FILE_IDENTITY IdentityOfPath(const std::string& strPath);

// Windows: the absolute path, links followed and with backslashes, of the file or folder a
// path leads to; empty where nothing is there or the system cannot say.
std::string FinalPathOf(const std::string& strPath);
