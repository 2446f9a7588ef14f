#include "platform/Path.h"

std::filesystem::path NativePath(const std::string& strPath) {
#ifdef _WIN32
    return std::filesystem::path(std::u8string(strPath.begin(), strPath.end()));
#else
    return std::filesystem::path(strPath);
#endif
}

std::string JoinPath(const std::string& strFolder, const std::string& strName) {
    if (strFolder.ends_with('/') || strFolder.ends_with('\\'))
        return strFolder + strName;
    return strFolder + "/" + strName;
}

std::string_view FileNameOfPath(std::string_view strPath) {
#ifdef _WIN32
    constexpr std::string_view kSeparators = "\\/";
#else
    constexpr std::string_view kSeparators = "/";
#endif
    std::size_t nPos = strPath.find_last_of(kSeparators);
    return nPos == std::string_view::npos ? strPath : strPath.substr(nPos + 1);
}
