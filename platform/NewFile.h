// The new file a save writes before it takes OUT's place: its name, which tells whose it
// is; the clean-up of those a gone writer left behind; and, on POSIX systems, their removal
// when the program ends by a signal while it writes.
#pragma once

#include <string>
#include <string_view>

// A hidden name that tells whose it is should it ever be left behind: ".korvane-PID-" and
// eight letters, the writer's process number and a random part.
std::string NewFileName();

// The writer's process number in a new file's name, or -1 for a name not made so.
int WriterOfNewFile(std::string_view name);

#ifndef _WIN32
// Removes the new files left in strFolder by writers of this user that are gone: the
// process their name holds no longer runs, and no one holds the lock the writer keeps on
// its file while it writes. A file of another user, one with other names, or anything but
// a regular file is left alone. A folder is read once per run, however many files go there.
void RemoveStaleNewFiles(const std::string& strFolder);

// Records a new file's name so that SIGINT, SIGTERM or SIGHUP removes it (the handler is
// set up on the first call); the slot, or -1 where none is free or the name is too long
// (the file is then only removed by a later run's clean-up).
int RecordNewFile(const std::string& strPath);
// The file of that slot is no longer ours to remove; nSlot becomes -1.
void ForgetNewFile(int& nSlot);
#endif
