// Running a program as a process the POSIX way, for the benchmarks that time whole runs or
// measure what a whole run costs in memory.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

extern char** environ;

namespace bench {

// How a measured run ended.
struct RunCost {
    int nStatus = -1;    // exit status, or -1 when it could not run or did not exit
    long nPeakRssKb = 0; // the child's own peak resident memory
};

// Runs the program (searched in PATH when it has no folder) with args, its output to
// /dev/null. The child is a fork of this process, and the system counts what this process
// holds at that moment into the child's peak: measure before anything large is built, and
// beside a reference run that shows that floor.
inline RunCost RunMeasured(const char* pszProgram, const std::vector<std::string>& args) {
    std::vector<char*> argv = {const_cast<char*>(pszProgram)};
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    RunCost cost;
    // fork, not posix_spawn: a child that shares this process's memory until it starts the
    // program would take this process's own peak for its own.
    const pid_t pid = fork();
    if (pid < 0)
        return cost;
    if (pid == 0) {
        const int fd = open("/dev/null", O_WRONLY);
        if (fd >= 0)
            dup2(fd, 1);
        execvp(pszProgram, argv.data());
        _exit(127);
    }
    // wait4 gives this child's own resource use, not the sum over every child so far.
    int wstatus = 0;
    struct rusage usage {};
    if (wait4(pid, &wstatus, 0, &usage) != pid || !WIFEXITED(wstatus))
        return cost;
    cost.nStatus = WEXITSTATUS(wstatus);
    cost.nPeakRssKb = usage.ru_maxrss;
    return cost;
}

// No input may make a run of either program hold more than this.
constexpr long kPeakBoundKb = 1024 * 1024;

// "what: peak memory X MiB, reference Y MiB, ratio R (bound 1024 MiB: met)", or that it was
// not measured when either run failed.
inline void PrintPeak(const std::string& strWhat, const std::string& strReference,
                      const RunCost& ours, const RunCost& reference) {
    if (ours.nStatus != 0 || reference.nStatus != 0 || reference.nPeakRssKb <= 0) {
        std::printf("%s: not measured\n", strWhat.c_str());
        return;
    }
    std::printf("%s: peak memory %.1f MiB, %s %.1f MiB, ratio %.1f (bound %.0f MiB: %s)\n",
                strWhat.c_str(), static_cast<double>(ours.nPeakRssKb) / 1024, strReference.c_str(),
                static_cast<double>(reference.nPeakRssKb) / 1024,
                static_cast<double>(ours.nPeakRssKb) / static_cast<double>(reference.nPeakRssKb),
                static_cast<double>(kPeakBoundKb) / 1024,
                ours.nPeakRssKb <= kPeakBoundKb ? "met" : "NOT MET");
}

// Runs the program (searched in PATH when it has no folder) with args, its output to
// /dev/null; returns its exit status, or -1 when it could not run.
inline int RunToDevNull(const char* pszProgram, const std::vector<std::string>& args) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv = {const_cast<char*>(pszProgram)};
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, pszProgram, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        return -1;
    int wstatus = 0;
    if (waitpid(pid, &wstatus, 0) != pid || !WIFEXITED(wstatus))
        return -1;
    return WEXITSTATUS(wstatus);
}

// The same on one file.
inline int RunToDevNull(const char* pszProgram, const std::string& file) {
    return RunToDevNull(pszProgram, std::vector<std::string>{file});
}

} // namespace bench
