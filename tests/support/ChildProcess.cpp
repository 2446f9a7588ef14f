#include "support/ChildProcess.h"

#include "support/TestFiles.h"

#include <csignal>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <thread>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// This environment, with HOME and the XDG folders of the user moved into the scratch folder.
std::vector<std::string> PrivateEnvironment(const std::string& scratchDir) {
    namespace fs = std::filesystem;
    const std::string home = scratchDir + "/home";
    const std::pair<const char*, std::string> folders[] = {
        {"HOME", home},
        {"XDG_CONFIG_HOME", home + "/config"},
        {"XDG_DATA_HOME", home + "/data"},
        {"XDG_CACHE_HOME", home + "/cache"},
        {"XDG_STATE_HOME", home + "/state"},
        {"XDG_RUNTIME_DIR", home + "/runtime"},
    };
    std::vector<std::string> env;
    for (const auto& [name, path] : folders) {
        fs::create_directories(path);
        env.push_back(std::string(name) + "=" + path);
    }
    fs::permissions(home + "/runtime", fs::perms::owner_all);
    for (char** p = environ; *p != nullptr; ++p) {
        const std::string_view entry = *p;
        const std::string_view name = entry.substr(0, entry.find('='));
        bool bMoved = false;
        for (const auto& folder : folders)
            bMoved = bMoved || name == folder.first;
        if (!bMoved)
            env.emplace_back(entry);
    }
    return env;
}

} // namespace

ChildResult RunChild(const std::string& program, const std::vector<std::string>& args,
                     const std::string& scratchDir, const ChildOptions& options) {
    const std::string outPath =
        options.strStdout.empty() ? scratchDir + "/child-stdout" : options.strStdout;
    const std::string errPath = scratchDir + "/child-stderr";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string inPath = options.strStdin.empty() ? "/dev/null" : options.strStdin;
    posix_spawn_file_actions_addopen(&actions, 0, inPath.c_str(), O_RDONLY, 0);
    const int nOutFlags = options.strStdout.empty() || options.nStdoutFlags == -1
                              ? O_WRONLY | O_CREAT | O_TRUNC
                              : options.nStdoutFlags;
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), nOutFlags, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    if (!options.strCwd.empty())
        posix_spawn_file_actions_addchdir_np(&actions, options.strCwd.c_str());

    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<std::string> env = PrivateEnvironment(scratchDir);
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    ChildResult r;
    const auto t0 = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        return r;
    r.bStarted = true;

    // wait4 gives this child's own resource use, not the sum over every child so far.
    int wstatus = 0;
    struct rusage usage {};
    const auto deadline = t0 + options.hangGuard;
    for (;;) {
        const pid_t done = wait4(pid, &wstatus, WNOHANG, &usage);
        if (done == pid)
            break;
        if (done < 0 && errno != EINTR)
            return r;
        if (std::chrono::steady_clock::now() > deadline) {
            r.bTimedOut = true;
            kill(pid, SIGKILL);
            wait4(pid, &wstatus, 0, &usage);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    r.elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - t0);
    r.nPeakRssKb = usage.ru_maxrss;
    r.bExited = !r.bTimedOut && WIFEXITED(wstatus);
    if (r.bExited)
        r.nExitStatus = WEXITSTATUS(wstatus);
    else if (WIFSIGNALED(wstatus))
        r.nSignal = WTERMSIG(wstatus);
    if (options.strStdout.empty())
        r.out = ReadText(outPath);
    r.err = ReadText(errPath);
    return r;
}

std::string Describe(const ChildResult& r) {
    if (!r.bStarted)
        return "not started";
    if (r.bTimedOut)
        return "killed after " + std::to_string(r.elapsed.count()) + " ms without ending";
    if (r.bExited)
        return "exit status " + std::to_string(r.nExitStatus);
    return "signal " + std::to_string(r.nSignal) + " (" + strsignal(r.nSignal) + ")";
}
