// The design files of a folder, and the version of a file: what the collection lists and
// compares to know which designs to read again. Names are kept as the system gives them
// (bytes here, UTF-8 on Windows with a lone surrogate kept), so every name found opens.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// What tells one version of a file from the next: a change means it is read again.
struct FILE_VERSION {
    std::int64_t nSize = -1;    // -1 where there is no such file
    std::int64_t nModified = 0; // nanoseconds since 1970, as finely as the system keeps them
    std::int64_t nChanged = 0;  // the status change here, the creation on Windows
    bool operator==(const FILE_VERSION&) const = default;
};

// The version of the file at strPath now (following links).
FILE_VERSION VersionOfFile(const std::string& strPath);

// The design files of a folder (every name ending in .td4, in any case), and of the folders
// below it when bSubfolders; as absolute paths in byte order. Links to folders are not
// followed, so no loop of links can keep a scan going. False when strFolder is not a folder
// that can be read. pFolders, if given, receives every folder listed, strFolder first.
bool FindDesigns(const std::string& strFolder, bool bSubfolders, std::vector<std::string>& paths,
                 std::vector<std::string>* pFolders = nullptr);
