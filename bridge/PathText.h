// Paths travel through the core as narrow strings in the system's own encoding (bytes on
// Linux, UTF-8 on Windows, where a surrogate without its partner is written as any other
// code point) and through Qt as QString; the core's other texts (its messages, the
// listing's lines, a design's names) are UTF-8 that may carry a file name's bytes. These are
// the only conversions between the two: nothing else in the program converts by hand.
#pragma once

#include <QString>
#include <QVariant>

#include <string>
#include <string_view>

// A path as Qt takes it. Nothing is lost: on Linux a byte that is no part of a UTF-8
// character is kept as the code unit U+DC80 + (byte - 0x80), which PathFromQString turns
// back into that byte, so a name that is not valid text still names its file after a trip
// through a QString (the settings, the recent-file list, a signal). Qt's own file functions
// cannot reach such a name: use the path itself (the core's functions, ByteStat) for it.
QString QStringFromPath(std::string_view strPath);
std::string PathFromQString(const QString& strPath);

// Whether Qt's own file functions (QFileInfo, QFileSystemWatcher, QFile) reach the file of
// such a path: not on Linux for a name with bytes that are no text.
bool QtReachesPath(const QString& strPath);

// A path as the settings keep it: as text, or where the name has bytes that are no text
// (which an INI file would store as U+FFFD), as those bytes.
QVariant SettingOfPath(const QString& strPath);
QString PathOfSetting(const QVariant& value);

// A path as a person reads it: each byte that is no part of a character shown as U+FFFD, and
// on Windows with backslashes wherever Qt's spelling has "/".
QString ShownPath(std::string_view strPath);
QString ShownPath(const QString& strPath);

// The core's text as shown: UTF-8, each byte that is no part of a character shown as
// U+FFFD. The other way, a text given to the core (a message box's text) as UTF-8.
QString QStringFromCoreText(std::string_view text);
std::string CoreTextFromQString(const QString& strText);

// The system's text for an errno value (or for kNotRegularFile), in the system's encoding.
QString QStringFromSystemError(int nOsError);

// The full path of a file name, as the document and the recent-file list keep it.
std::string FullPathName(const std::string& strPathName);
