// Runs a program as a child process on real files, as a person or a script would, and
// reports how it ended, what it wrote and what it cost.
#pragma once

#include <chrono>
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

// Runs program (a path, or a name looked up in PATH) with args, standard output and error captured
// in files of scratchDir. A child that has not ended after hangGuard is killed and reported as
// timed out.
ChildResult RunChild(const std::string& program, const std::vector<std::string>& args,
                     const std::string& scratchDir,
                     std::chrono::seconds hangGuard = std::chrono::seconds(60));

// "exit status 1", "signal 11", "timed out": for failure messages.
std::string Describe(const ChildResult& r);
