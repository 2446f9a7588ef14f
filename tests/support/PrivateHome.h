// A home of its own for every program a test or benchmark starts, and for the test program
// itself: HOME and the XDG folders in a scratch folder, so that no run, by CTest or by hand,
// reads or changes a person's own files.
#pragma once

#include "support/TestFiles.h"

#include <string>
#include <utility>
#include <vector>

// The home and XDG folders made in root, the runtime folder private as a session's is:
// each variable with its folder. The system folders (XDG_CONFIG_DIRS, XDG_DATA_DIRS) are
// empty ones too, so that nothing installed on this machine shows through.
std::vector<std::pair<std::string, std::string>> MakePrivateFolders(const std::string& root);

// Moves this process's own home and XDG folders into root, and so those of every program
// it starts; call it before anything has read them.
void UsePrivateHome(const std::string& root);

// This program's home and XDG folders in a scratch folder of its own for as long as it
// lives, and Qt's offscreen platform unless one is named: the first thing main() makes in a
// test or benchmark program that starts Qt.
class PrivateHome {
public:
    PrivateHome();

private:
    TempDir m_dir;
};

#ifndef _WIN32
// This process's environment with those folders in root, as NAME=VALUE entries for a child.
std::vector<std::string> PrivateEnvironmentList(const std::string& root);
#endif
