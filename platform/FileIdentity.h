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
};

// True when both are known and are one file.
bool IsSameFile(const FILE_IDENTITY& a, const FILE_IDENTITY& b);

// The file a descriptor is open on.
FILE_IDENTITY IdentityOfDescriptor(int fd);
// The file a path leads to, following links.
FILE_IDENTITY IdentityOfPath(const std::string& strPath);
