#include "support/PrivateHome.h"

#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <utility>

namespace {

// Variables that name the person's session rather than a folder, left out of a private one.
constexpr const char* kSessionVariables[] = {"XDG_CURRENT_DESKTOP"};
// The desktop program speaks the person's language; the tests read its English texts, so a
// run speaks English whatever the machine's language is. A test of a translation names
// its language itself.
constexpr std::pair<const char*, const char*> kLanguage = {"LANGUAGE", "en"};

void SetVariable(const char* pszName, const char* pszValue) {
#ifdef _WIN32
    _putenv_s(pszName, pszValue);
#else
    // The 1 replaces a value inherited from the person's session.
    setenv(pszName, pszValue, 1);
#endif
}

void UnsetVariable(const char* pszName) {
#ifdef _WIN32
    // _putenv_s removes a variable when its value is empty.
    _putenv_s(pszName, "");
#else
    unsetenv(pszName);
#endif
}

} // namespace

std::vector<std::pair<std::string, std::string>> MakePrivateFolders(const std::string& root) {
    namespace fs = std::filesystem;
    std::vector<std::pair<std::string, std::string>> folders = {
        {"HOME", root},
        {"XDG_CONFIG_HOME", root + "/config"},
        {"XDG_CONFIG_DIRS", root + "/config-dirs"},
        {"XDG_DATA_HOME", root + "/data"},
        {"XDG_DATA_DIRS", root + "/data-dirs"},
        {"XDG_CACHE_HOME", root + "/cache"},
        {"XDG_STATE_HOME", root + "/state"},
        {"XDG_RUNTIME_DIR", root + "/runtime"},
    };
    for (const auto& [name, path] : folders)
        fs::create_directories(path);
    // create_directories leaves the mode to the umask, so the runtime folder is set to 0700
    // explicitly.
    fs::permissions(root + "/runtime", fs::perms::owner_all);
    return folders;
}

void UsePrivateHome(const std::string& root) {
    for (const auto& [name, path] : MakePrivateFolders(root))
        SetVariable(name.c_str(), path.c_str());
    for (const char* pszName : kSessionVariables)
        UnsetVariable(pszName);
    SetVariable(kLanguage.first, kLanguage.second);
}

PrivateHome::PrivateHome() {
    UsePrivateHome(m_dir.File("home"));
    // An empty value counts as unset; a platform that is named wins over offscreen.
    const char* pszPlatform = std::getenv("QT_QPA_PLATFORM");
    if (pszPlatform == nullptr || *pszPlatform == '\0')
        SetVariable("QT_QPA_PLATFORM", "offscreen");
}

#ifndef _WIN32
extern char** environ;

std::vector<std::string> PrivateEnvironmentList(const std::string& root) {
    const auto folders = MakePrivateFolders(root);
    std::vector<std::string> env;
    for (const auto& [name, path] : folders)
        env.push_back(name + "=" + path);
    env.push_back(std::string(kLanguage.first) + "=" + kLanguage.second);
    for (char** p = environ; *p != nullptr; ++p) {
        const std::string_view entry = *p;
        const std::string_view name = entry.substr(0, entry.find('='));
        bool bReplaced = false;
        for (const auto& folder : folders)
            bReplaced = bReplaced || name == folder.first;
        for (const char* pszName : kSessionVariables)
            bReplaced = bReplaced || name == pszName;
        bReplaced = bReplaced || name == kLanguage.first;
        if (!bReplaced)
            env.emplace_back(entry);
    }
    return env;
}
#endif
