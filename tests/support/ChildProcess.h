// Runs a program as a child process on real files, as a person or a script would, and
// reports how it ended, what it wrote and what it cost. The child has a home and XDG
// folders of its own in the scratch folder, and a few seconds to end.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

struct ChildResult {
    bool bStarted = false;
    bool bExited = false; // ended through exit, with nExitStatus
    int nExitStatus = -1;
    int nSignal = 0;        // the signal that ended it, when it did not exit
    bool bTimedOut = false; // killed after the hang guard's limit
    std::string out;        // standard output
    std::string err;        // standard error
    std::chrono::milliseconds elapsed{0};
    long nPeakRssKb = 0; // the child's own peak resident memory
};

struct ChildOptions {
    std::string strStdout; // a file for standard output (/dev/full) instead of a capture
    int nStdoutFlags = -1; // how strStdout is opened (O_APPEND, O_RDWR); -1: created anew
    std::string strCwd;    // the folder it runs in; empty: the test's own
    // A child that has not ended after this long is killed and reported as timed out; the
    // runs of these tests take a second at most.
    std::chrono::seconds hangGuard{10};
    // Started by fork rather than posix_spawn, for a peak memory that counts what this
    // process holds at the start, not the most it has ever held: measure before anything
    // large is built, beside a reference run that shows that floor.
    bool bFork = false;
    std::string strStdin = {}; // a file for standard input; empty: /dev/null
    // The address space the child may have (RLIMIT_AS), set in the child between fork and
    // exec, for runs under memory pressure; 0 leaves the limit as it is. Implies bFork.
    std::uint64_t nAddressSpaceLimit = 0;
    std::vector<std::string> environment = {}; // more NAME=value entries for the child
};

// Runs program (a path, or a name looked up in PATH) with args, standard output and error
// captured in files of scratchDir, standard input empty unless a file is given.
ChildResult RunChild(const std::string& program, const std::vector<std::string>& args,
                     const std::string& scratchDir, const ChildOptions& options = {});

// "exit status 1", "signal 11", "killed after 10002 ms without ending": for failure messages.
std::string Describe(const ChildResult& r);
