#include "support/ChildProcess.h"

#include "support/PrivateHome.h"
#include "support/TestFiles.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// Starts the program by fork and exec, its standard streams and folder set as posix_spawn's
// actions would. Between fork and exec the child calls only what is safe in a fork of a
// process with threads.
pid_t ForkChild(const char* pszProgram, char* const argv[], char* const envp[], const char* pszIn,
                const char* pszOut, int nOutFlags, const char* pszErr, const char* pszCwd,
                std::uint64_t nAddressSpaceLimit) {
    const pid_t pid = fork();
    if (pid != 0)
        return pid;
    if (nAddressSpaceLimit != 0) {
        const rlimit limit{nAddressSpaceLimit, nAddressSpaceLimit};
        if (setrlimit(RLIMIT_AS, &limit) != 0)
            _exit(127);
    }
    const int fdIn = open(pszIn, O_RDONLY);
    const int fdOut = open(pszOut, nOutFlags, 0644);
    const int fdErr = open(pszErr, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fdIn < 0 || fdOut < 0 || fdErr < 0 || dup2(fdIn, 0) < 0 || dup2(fdOut, 1) < 0 ||
        dup2(fdErr, 2) < 0 || (pszCwd != nullptr && chdir(pszCwd) != 0))
        _exit(127);
    execvpe(pszProgram, argv, envp);
    _exit(127);
}

} // namespace

ChildResult RunChild(const std::string& program, const std::vector<std::string>& args,
                     const std::string& scratchDir, const ChildOptions& options) {
    const std::string outPath =
        options.strStdout.empty() ? scratchDir + "/child-stdout" : options.strStdout;
    const std::string errPath = scratchDir + "/child-stderr";
    const std::string inPath = options.strStdin.empty() ? "/dev/null" : options.strStdin;
    const int nOutFlags = options.strStdout.empty() || options.nStdoutFlags == -1
                              ? O_WRONLY | O_CREAT | O_TRUNC
                              : options.nStdoutFlags;

    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<std::string> env = PrivateEnvironmentList(scratchDir + "/home");
    env.insert(env.end(), options.environment.begin(), options.environment.end());
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    ChildResult r;
    const auto t0 = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (options.bFork || options.nAddressSpaceLimit != 0) {
        pid = ForkChild(program.c_str(), argv.data(), envp.data(), inPath.c_str(), outPath.c_str(),
                        nOutFlags, errPath.c_str(),
                        options.strCwd.empty() ? nullptr : options.strCwd.c_str(),
                        options.nAddressSpaceLimit);
        if (pid < 0)
            return r;
    } else {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, inPath.c_str(), O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), nOutFlags, 0644);
        posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        if (!options.strCwd.empty())
            posix_spawn_file_actions_addchdir_np(&actions, options.strCwd.c_str());
        const int rc =
            posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        if (rc != 0)
            return r;
    }
    r.bStarted = true;

    // The end is awaited without polling, so that a run's time is its own: a process file
    // descriptor becomes readable when the child ends (called by number: the C library's
    // declarations of these two are not usable from C++ in every version). One still running at the
    // deadline is killed through it, so the signal can reach no other process that took its id.
    const int fdChild = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    if (fdChild >= 0) {
        pollfd pfd{.fd = fdChild, .events = POLLIN, .revents = 0};
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                t0 + options.hangGuard - std::chrono::steady_clock::now());
            const int n = poll(&pfd, 1, static_cast<int>(std::max<long long>(left.count(), 0)));
            if (n > 0 || (n < 0 && errno != EINTR))
                break;
            if (n == 0) {
                r.bTimedOut = true;
                syscall(SYS_pidfd_send_signal, fdChild, SIGKILL, nullptr, 0);
                break;
            }
        }
        close(fdChild);
    }
    r.elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - t0);

    // wait4 gives this child's own resource use, not the sum over every child so far.
    int wstatus = 0;
    struct rusage usage {};
    if (wait4(pid, &wstatus, 0, &usage) != pid)
        return r;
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
