// Paths are held as narrow strings in the system's own encoding (bytes on Linux, UTF-8 on
// Windows), so that a name that is not valid text still opens and prints as it was given.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// The system's form of a path for opening files.
std::filesystem::path NativePath(const std::string& strPath);

// The name inside the folder, with one separator between them unless the folder already
// ends in one.
std::string JoinPath(const std::string& strFolder, const std::string& strName);

// The last component of a path: the part after the last separator of this platform
// ("/" here; "\" or "/" on Windows), or the whole path when it has none.
std::string_view FileNameOfPath(std::string_view strPath);
