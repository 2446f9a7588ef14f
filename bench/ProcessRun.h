// Running a program as a process the POSIX way, for the benchmarks that time whole runs.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <vector>

extern char** environ;

namespace bench {

// Runs the program (searched in PATH when it has no folder) on the file with its output to
// /dev/null; returns its exit status, or -1 when it could not run.
inline int RunToDevNull(const char* pszProgram, const std::string& file) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv = {const_cast<char*>(pszProgram), const_cast<char*>(file.c_str()),
                               nullptr};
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

} // namespace bench
