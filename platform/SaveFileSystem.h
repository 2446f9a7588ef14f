// What the save's shared sequence (SaveFile.cpp) and the two systems' halves of it
// (SaveFilePosix.cpp, SaveFileWindows.cpp) have in common; each system supplies its own
// descriptor calls.
#pragma once

#include <string>
#include <utility>

namespace savefile {

// How often a look at OUT is taken again when OUT changed between two steps of it.
constexpr int kAttempts = 16;

int CloseFd(int fd);
// Puts what was written on the disk; 0 or -1 with errno.
int SyncFd(int fd);
int RemoveFile(const std::string& strPath);
// Takes a file back to length 0; 0 or -1 with errno.
int EmptyFd(int fd);

// The folder part and the name of a path; "." for a bare name.
std::pair<std::string, std::string> SplitPath(const std::string& strPath);

} // namespace savefile
