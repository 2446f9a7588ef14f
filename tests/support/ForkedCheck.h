// Checks that a test may not run in its own process: one on a file system mounted for it
// (a small tmpfs, to be filled up), and one with the privileges of an ordinary user. Each
// runs in a child process; a mount lives in the child's own mount namespace and goes when
// the child ends, so nothing outside the test's scratch folder ever sees it.
#pragma once

#include <functional>
#include <string>

struct ForkedResult {
    bool bSkipped = false; // the system does not allow it here (not root, no namespaces)
    std::string strWhy;    // why it was skipped, or what the check found wrong
    bool Passed() const { return !bSkipped && strWhy.empty(); }
};

// A check returns the empty text when all is well, else what went wrong.
using ForkedCheck = std::function<std::string()>;

// Mounts a tmpfs of nKiB kibibytes on strFolder (an empty folder), then runs check.
ForkedResult RunOnSmallTmpfs(const std::string& strFolder, int nKiB, const ForkedCheck& check);

// On a full disk, a tmpfs on strFolder: an OUT that exists (old.txt) and one that does not
// (new.txt) are each written by write, which says what it found wrong with the outcome.
// Afterwards old.txt must still hold its old bytes, alone in the folder.
ForkedResult RunWritesOnAFullDisk(const std::string& strFolder,
                                  const std::function<std::string(const std::string&)>& write);

// Runs check as the user and group 65534 (nobody), without supplementary groups.
ForkedResult RunAsNobody(const ForkedCheck& check);

// Runs check where every call that opens, creates, removes or renames a file by its name
// fails (with EACCES), for code that must do its work in memory. Descriptors as such (a
// pipe) still work.
ForkedResult RunWithoutFileSystemCalls(const ForkedCheck& check);
