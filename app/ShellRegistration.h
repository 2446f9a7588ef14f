// Registration of the .td4 type with the desktop, so that the shell shows its icon and
// name and opens such files with this program.
//
// Linux: a shared-mime-info package, the icons and a desktop entry in the user's XDG data
// folder, and this program as the type's default application when none is set yet; nothing
// at all where a package has registered the type for the whole system.
// Windows: the user's registry classes.
#pragma once

#include <QString>
#include <QStringList>

// The MIME type of track design files, and its icon name (the type with "/" as "-").
inline constexpr char kTd4MimeType[] = "application/x-vyxtrack-td4";
inline constexpr char kTd4MimeIcon[] = "application-x-vyxtrack-td4";
// The desktop entry's file name, which is also its identifier.
inline constexpr char kDesktopEntryName[] = "korvane.desktop";

// Writes what is missing or out of date; returns false when something could not be
// written. Start-up goes on either way.
bool RegisterShellFileTypes(const QString& strProgramPath);

// Removes what RegisterShellFileTypes wrote, where it still names this program.
bool UnregisterShellFileTypes();

#ifndef Q_OS_WIN
// Starts one of the desktop's cache builders and returns at once; the tool is stopped once it
// has run for the time limit. False when it could not be started.
bool StartDesktopTool(const QString& strProgram, const QStringList& args, int nTimeLimitSeconds);
#endif
