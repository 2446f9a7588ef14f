#include "platform/DesignFolder.h"

#include "platform/Path.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#ifdef _WIN32
#include "platform/WindowsApi.h"
#else
#include <sys/stat.h>
#endif

namespace {

namespace fs = std::filesystem;

// The name inside the folder, with the system's own separator between them.
std::string InFolder(const std::string& strFolder, const std::string& strName) {
#ifdef _WIN32
    constexpr char kSeparator = '\\';
#else
    constexpr char kSeparator = '/';
#endif
    if (strFolder.ends_with('/') || strFolder.ends_with(kSeparator))
        return strFolder + strName;
    return strFolder + kSeparator + strName;
}

} // namespace

FILE_VERSION VersionOfFile(const std::string& strPath) {
    FILE_VERSION stamp;
#ifdef _WIN32
    // _wstat gives whole seconds: two saves within one second would look the same.
    WIN32_FILE_ATTRIBUTE_DATA data{};
    const fs::path native = NativePath(strPath);
    if (native.empty() || !GetFileAttributesExW(native.c_str(), GetFileExInfoStandard, &data))
        return stamp;
    // File times count 100 ns from 1601.
    constexpr std::int64_t kTicksTo1970 = 116444736000000000;
    const auto nanoseconds = [](const FILETIME& ft) {
        const std::int64_t nTicks =
            static_cast<std::int64_t>((std::uint64_t{ft.dwHighDateTime} << 32) | ft.dwLowDateTime);
        return (nTicks - kTicksTo1970) * 100;
    };
    stamp.nSize =
        static_cast<std::int64_t>((std::uint64_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow);
    stamp.nModified = nanoseconds(data.ftLastWriteTime);
    stamp.nChanged = nanoseconds(data.ftCreationTime);
#else
    constexpr std::int64_t kNanoseconds = 1000000000;
    struct stat st {};
    if (::stat(strPath.c_str(), &st) != 0)
        return stamp;
    stamp.nSize = static_cast<std::int64_t>(st.st_size);
    stamp.nModified =
        static_cast<std::int64_t>(st.st_mtim.tv_sec) * kNanoseconds + st.st_mtim.tv_nsec;
    stamp.nChanged =
        static_cast<std::int64_t>(st.st_ctim.tv_sec) * kNanoseconds + st.st_ctim.tv_nsec;
#endif
    return stamp;
}

bool FindDesigns(const std::string& strFolder, bool bSubfolders, std::vector<std::string>& paths,
                 std::vector<std::string>* pFolders) {
    paths.clear();
    if (pFolders != nullptr)
        pFolders->clear();
    std::error_code ec;
    const fs::path native = NativePath(FullPath(strFolder));
    if (native.empty() || !fs::is_directory(native, ec))
        return false;
    const std::string strTop = PathText(native);
    if (pFolders != nullptr)
        pFolders->push_back(strTop);
    // Each name is joined to its folder's text as the core keeps it, never converted back.
    const auto take = [&](const std::string& strDir, const fs::directory_entry& entry) {
        const std::string strName = PathText(entry.path().filename());
        std::error_code ecType;
        const bool bFolder = entry.is_directory(ecType) && !entry.is_symlink(ecType);
        if (HasDesignExtension(strName))
            paths.push_back(InFolder(strDir, strName));
        return bFolder ? InFolder(strDir, strName) : std::string();
    };
    const auto options = fs::directory_options::skip_permission_denied;
    // Folders still to list, each with its text.
    std::vector<std::pair<fs::path, std::string>> pending{{native, strTop}};
    bool bTop = true;
    while (!pending.empty()) {
        auto [dir, strDir] = std::move(pending.back());
        pending.pop_back();
        fs::directory_iterator it(dir, options, ec);
        if (ec) {
            if (bTop)
                return false;
            continue;
        }
        bTop = false;
        for (; it != fs::directory_iterator(); it.increment(ec)) {
            if (ec)
                break;
            std::string strSub = take(strDir, *it);
            if (!bSubfolders || strSub.empty())
                continue;
            if (pFolders != nullptr)
                pFolders->push_back(strSub);
            pending.emplace_back(it->path(), std::move(strSub));
        }
    }
    std::sort(paths.begin(), paths.end());
    return true;
}
