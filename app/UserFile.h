// Files of the user's that the program reads and edits: the settings file, mimeapps.list,
// the desktop entry and the MIME package in the user's data folder.
//
// Such a file may be anything: a link into a dotfiles folder, a FIFO, a link to /dev/null
// that someone made to stop a program saving state, a link to /dev/zero, or a huge file.
// Only regular files (or links to one) of a sane size are read, never by a call that can
// block; and a file is only ever replaced when it is a regular file, through its link if it
// has one, so that a device node or a FIFO stays what it is.
#pragma once

#include <QByteArray>
#include <QString>

// Larger files are not ours to read: no settings file or desktop file comes near this.
inline constexpr qint64 kMaxUserFileSize = 1024 * 1024;

enum class UserFileKind {
    absent,  // nothing there, not even a dangling link
    regular, // a regular file, or a link that ends at one
    other,   // a folder, FIFO, socket, device node, dangling link or link loop
};

UserFileKind GetUserFileKind(const QString& strPath);

enum class UserFileRead {
    absent,
    read,
    unreadable, // not a regular file, larger than the cap, or a read failed
};

// Reads the whole file into bytes (emptied otherwise).
UserFileRead ReadUserFile(const QString& strPath, QByteArray& bytes);

// True when the file can be read and replaced as a whole: absent, or a regular file that is
// no larger than the cap.
bool IsEditableUserFile(const QString& strPath);

// Replaces the file's content at once (a new file beside it, renamed over it), through a link
// to a regular file; makes the folder if needed. Refuses, and returns false, for anything but
// an absent or regular file.
bool WriteUserFile(const QString& strPath, const QByteArray& bytes);

// Removes the file when it is a regular file or a link (the link, not its target). True when
// nothing is left there.
bool RemoveUserFile(const QString& strPath);

// True when every file the program's settings are read from can be read, and the user's own
// settings file replaced: else the settings are neither read (a FIFO would block the start)
// nor saved (a link to /dev/null means "keep nothing"), quietly.
bool CanUseSettingsFiles();

// Drops a relative XDG_CONFIG_HOME, XDG_DATA_HOME, XDG_CACHE_HOME or XDG_STATE_HOME from the
// environment before anything reads it: the base-directory rules say such a value is
// invalid and to be ignored, and taken as it is it would put settings and registration
// into whatever folder the program was started in. The defaults under HOME apply instead.
void IgnoreRelativeBaseFolders();
