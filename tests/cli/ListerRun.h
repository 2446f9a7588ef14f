// Running korvane-list as a process for the tests: its status, standard output and error.
#pragma once

#include "support/ChildProcess.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>

namespace fs = std::filesystem;
using Args = std::vector<std::string>;

struct Result {
    int status = -1;
    std::string out;
    std::string err;
};

constexpr int kCreate = O_WRONLY | O_CREAT | O_TRUNC;

// Runs a program with stdout and stderr captured in files of the folder, or stdout opened
// on the given path (/dev/full, or a file with other flags than kCreate) instead; in the
// folder cwd when one is given; standard input from stdinPath, or empty.
inline Result RunProgram(const TempDir& dir, const std::string& program, const Args& args,
                         const std::string& stdoutPath = "", const std::string& cwd = "",
                         int nStdoutFlags = kCreate, const std::string& stdinPath = "") {
    const ChildResult child = RunChild(program, args, dir.path().string(),
                                       {.strStdout = stdoutPath,
                                        .nStdoutFlags = nStdoutFlags,
                                        .strCwd = cwd,
                                        .strStdin = stdinPath});
    if (!child.bExited)
        ADD_FAILURE() << program << ": " << Describe(child);
    return {child.nExitStatus, child.out, child.err};
}

inline Result List(const TempDir& dir, const Args& args, const std::string& stdoutPath = "",
                   const std::string& cwd = "", int nStdoutFlags = kCreate,
                   const std::string& stdinPath = "") {
    return RunProgram(dir, KORVANE_LIST_PATH, args, stdoutPath, cwd, nStdoutFlags, stdinPath);
}

inline std::string Crlf(const std::string& text) {
    std::string s;
    for (char c : text) {
        if (c == '\n')
            s += '\r';
        s += c;
    }
    return s;
}

inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

inline std::string FirstLine(const std::string& text) {
    return text.substr(0, text.find('\n'));
}
