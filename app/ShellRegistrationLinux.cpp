// The freedesktop form of the shell registration: files in the user's XDG data folder, and
// the default application in the user's mimeapps.list.
//
// The user's folders hold the user's files: everything here reads through UserFile (regular
// files only, never blocking, a size cap), replaces only the files that carry our mark, and
// edits mimeapps.list as bytes, one line of ours and nothing else.
#include "app/ShellRegistration.h"

#include "app/UserFile.h"
#include "ui/StringTable.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>

#include <vector>

namespace {

// Every file the program writes into the user's folders carries this: a key of its own in
// the desktop entry, a comment in the MIME package, a text chunk in the icons. A file
// without it is the user's and is never replaced nor removed.
constexpr char kGeneratedMark[] = "X-Korvane-Generated";

constexpr char kDefaultSection[] = "[Default Applications]";
constexpr int kIconSizes[] = {16, 32, 64, 128, 256};

// A cache update normally takes well under a second; one that hangs is stopped after this.
constexpr int kToolTimeLimitSeconds = 30;

QString DataHome() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

QString ConfigHome() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

QString MimePackageName() {
    return GetDocString(DocStringIndex::regFileTypeId) + QStringLiteral(".xml");
}

QString MimeDir() {
    return DataHome() + QStringLiteral("/mime");
}

QString ApplicationsDir() {
    return DataHome() + QStringLiteral("/applications");
}

QString UserMimeAppsList() {
    return ConfigHome() + QStringLiteral("/mimeapps.list");
}

QByteArray Resource(const QString& strName) {
    QFile file(QStringLiteral(":/res/") + strName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool CarriesOurMark(const QByteArray& bytes) {
    return bytes.contains(kGeneratedMark);
}

// One argument of an Exec line, quoted where the desktop entry format needs it, and with
// the escapes of a string value on top.
QString ExecArgument(const QString& strArg) {
    static const QString strReserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    QString strOut = strArg;
    strOut.replace(QLatin1Char('%'), QLatin1String("%%"));
    bool bQuote = false;
    for (QChar c : strArg)
        bQuote = bQuote || strReserved.contains(c);
    if (bQuote) {
        QString strQuoted;
        for (QChar c : strOut) {
            if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') ||
                c == QLatin1Char('\\'))
                strQuoted += QLatin1Char('\\');
            strQuoted += c;
        }
        strOut = QLatin1Char('"') + strQuoted + QLatin1Char('"');
    }
    strOut.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    return strOut;
}

// "korvane" when that name finds this program, else the program's full path, so that a
// copy that is not installed still opens the files it registered for.
QString ExecProgram(const QString& strProgramPath) {
    const QString strProgram = QStringLiteral("korvane");
    if (strProgramPath.isEmpty())
        return strProgram;
    const QString strOnPath = QStandardPaths::findExecutable(strProgram);
    if (!strOnPath.isEmpty() &&
        QFileInfo(strOnPath).canonicalFilePath() == QFileInfo(strProgramPath).canonicalFilePath())
        return strProgram;
    // A desktop entry is UTF-8 text on one line: a name that is neither cannot go in it.
    if (strProgramPath.contains(QChar::ReplacementCharacter) ||
        strProgramPath.contains(QLatin1Char('\n')) || strProgramPath.contains(QLatin1Char('\r')))
        return strProgram;
    return ExecArgument(strProgramPath);
}

// The program an Exec value starts: its first word, unquoted, found on the PATH when it is
// a bare name. Empty when it names nothing that exists.
QString ExecTarget(const QString& strExec) {
    QString strWord;
    if (strExec.startsWith(QLatin1Char('"'))) {
        for (qsizetype i = 1; i < strExec.size() && strExec[i] != QLatin1Char('"'); ++i) {
            if (strExec[i] == QLatin1Char('\\') && i + 1 < strExec.size())
                ++i;
            strWord += strExec[i];
        }
    } else {
        strWord = strExec.section(QLatin1Char(' '), 0, 0);
    }
    if (!strWord.contains(QLatin1Char('/')))
        strWord = QStandardPaths::findExecutable(strWord);
    return strWord.isEmpty() ? QString() : QFileInfo(strWord).canonicalFilePath();
}

// The value of a key of a desktop entry's main group.
QString DesktopEntryValue(const QByteArray& entry, const QByteArray& key) {
    bool bInGroup = false;
    for (const QByteArray& raw : entry.split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line.startsWith('['))
            bInGroup = line == "[Desktop Entry]";
        else if (bInGroup && line.startsWith(key + '='))
            return QString::fromUtf8(line.mid(key.size() + 1));
    }
    return QString();
}

QByteArray DesktopEntry(const QString& strProgramPath) {
    QList<QByteArray> lines = Resource(QStringLiteral("korvane.desktop")).split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (QByteArray& line : lines) {
        if (line.startsWith("Exec="))
            line = "Exec=" + ExecProgram(strProgramPath).toUtf8() + " %f";
    }
    lines << QByteArray(kGeneratedMark) + "=true";
    return lines.join('\n') + '\n';
}

QByteArray MimePackage() {
    QByteArray xml = Resource(QStringLiteral("VyxTrackKorvane.Document.xml"));
    const qsizetype nDeclarationEnd = xml.indexOf("?>\n");
    xml.insert(nDeclarationEnd < 0 ? 0 : nDeclarationEnd + 3,
               QByteArray("<!-- ") + kGeneratedMark +
                   "=true: written by korvane, removed by korvane -unregister -->\n");
    return xml;
}

// A PNG icon with our mark in a text chunk.
QByteArray MarkedIcon(const QString& strResource) {
    QImage image(QStringLiteral(":/res/") + strResource);
    image.setText(QLatin1String(kGeneratedMark), QStringLiteral("true"));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

struct OWN_FILE {
    QString strPath;
    QByteArray bytes; // what belongs there
};

// The files of the registration other than mimeapps.list.
struct OWN_FILES {
    OWN_FILE package;
    std::vector<OWN_FILE> icons;
    OWN_FILE entry;
};

OWN_FILES OwnFiles(const QString& strProgramPath) {
    OWN_FILES files;
    files.package = {MimeDir() + QStringLiteral("/packages/") + MimePackageName(), MimePackage()};
    for (int nSize : kIconSizes) {
        const QString strDir = DataHome() + QStringLiteral("/icons/hicolor/%1x%1/").arg(nSize);
        files.icons.push_back({strDir + QStringLiteral("apps/korvane.png"),
                               MarkedIcon(QStringLiteral("korvane-%1.png").arg(nSize))});
        files.icons.push_back({strDir + QStringLiteral("mimetypes/") + QLatin1String(kTd4MimeIcon) +
                                   QStringLiteral(".png"),
                               MarkedIcon(QStringLiteral("document-%1.png").arg(nSize))});
    }
    files.entry = {ApplicationsDir() + QLatin1Char('/') + QLatin1String(kDesktopEntryName),
                   DesktopEntry(strProgramPath)};
    return files;
}

enum class Placed { unchanged, written, notOurs };

// Puts our bytes in place unless the file already holds them, or is not ours to replace.
Placed PlaceOwnFile(const OWN_FILE& file) {
    QByteArray old;
    switch (ReadUserFile(file.strPath, old)) {
    case UserFileRead::absent:
        break;
    case UserFileRead::read:
        if (old == file.bytes)
            return Placed::unchanged;
        if (!CarriesOurMark(old))
            return Placed::notOurs;
        break;
    case UserFileRead::unreadable:
        return Placed::notOurs;
    }
    return WriteUserFile(file.strPath, file.bytes) ? Placed::written : Placed::notOurs;
}

// ---- mimeapps.list, as bytes ----

// One line of a file: where it begins, where its text ends, and where the next line begins
// (past its "\n", or at the end of the file for a last line without one).
struct LINE {
    qsizetype nBegin;
    qsizetype nEnd;
    qsizetype nNext;
};

std::vector<LINE> SplitLines(const QByteArray& bytes) {
    std::vector<LINE> lines;
    qsizetype nBegin = 0;
    while (nBegin < bytes.size()) {
        const qsizetype nNewline = bytes.indexOf('\n', nBegin);
        const qsizetype nEnd = nNewline < 0 ? bytes.size() : nNewline;
        lines.push_back({nBegin, nEnd, nNewline < 0 ? bytes.size() : nNewline + 1});
        nBegin = lines.back().nNext;
    }
    return lines;
}

// A line's text without the white space around it (a CR before the LF included), and
// without the byte-order mark where the file begins with one.
QByteArray LineText(const QByteArray& bytes, const LINE& line) {
    QByteArray text = bytes.mid(line.nBegin, line.nEnd - line.nBegin);
    if (line.nBegin == 0 && text.startsWith("\xEF\xBB\xBF"))
        text.remove(0, 3);
    return text.trimmed();
}

// The key of a "key=value" line, or empty.
QByteArray LineKey(const QByteArray& text) {
    const qsizetype n = text.indexOf('=');
    return n > 0 ? text.left(n).trimmed() : QByteArray();
}

// Where the default section lies: its header line and the line past its last one.
struct SECTION {
    qsizetype nHeader = -1;
    qsizetype nEnd = -1;
};

SECTION FindDefaultSection(const QByteArray& bytes, const std::vector<LINE>& lines) {
    SECTION section;
    for (qsizetype i = 0; i < qsizetype(lines.size()); ++i) {
        const QByteArray text = LineText(bytes, lines[i]);
        if (!text.startsWith('['))
            continue;
        if (section.nHeader >= 0) {
            section.nEnd = i;
            return section;
        }
        if (text == kDefaultSection)
            section.nHeader = i;
    }
    if (section.nHeader >= 0)
        section.nEnd = qsizetype(lines.size());
    return section;
}

// The line of the type in the default section, or -1.
qsizetype FindTypeLine(const QByteArray& bytes, const std::vector<LINE>& lines,
                       const SECTION& section, const QByteArray& mimeType) {
    for (qsizetype i = section.nHeader + 1; i >= 1 && i < section.nEnd; ++i) {
        if (LineKey(LineText(bytes, lines[i])) == mimeType)
            return i;
    }
    return -1;
}

// The value of the type's key in a mimeapps.list: the first one named in any of its default
// sections (a file may hold the section twice).
QByteArray DefaultApplication(const QByteArray& bytes, const QByteArray& mimeType) {
    const std::vector<LINE> lines = SplitLines(bytes);
    bool bInDefault = false;
    for (const LINE& line : lines) {
        const QByteArray text = LineText(bytes, line);
        if (text.startsWith('[')) {
            bInDefault = text == kDefaultSection;
        } else if (bInDefault && LineKey(text) == mimeType) {
            const QByteArray value = text.mid(text.indexOf('=') + 1).trimmed();
            if (!value.isEmpty())
                return value;
        }
    }
    return QByteArray();
}

// The file's own line end: CR LF when its first line has one.
QByteArray LineEnd(const QByteArray& bytes) {
    const qsizetype n = bytes.indexOf('\n');
    return n > 0 && bytes[n - 1] == '\r' ? QByteArrayLiteral("\r\n") : QByteArrayLiteral("\n");
}

// Our line joins the default section after its last entry, or a new section at the end of
// the file; every other byte stays where it was.
QByteArray WithDefaultLine(QByteArray bytes, const QByteArray& line) {
    const QByteArray eol = LineEnd(bytes);
    const std::vector<LINE> lines = SplitLines(bytes);
    const SECTION section = FindDefaultSection(bytes, lines);
    if (section.nHeader < 0) {
        if (!bytes.isEmpty() && !bytes.endsWith('\n'))
            bytes += eol;
        if (!lines.empty() && !LineText(bytes, lines.back()).isEmpty())
            bytes += eol;
        return bytes + kDefaultSection + eol + line + eol;
    }
    qsizetype nLast = section.nHeader;
    for (qsizetype i = section.nHeader + 1; i < section.nEnd; ++i) {
        if (!LineText(bytes, lines[i]).isEmpty())
            nLast = i;
    }
    const LINE& after = lines[nLast];
    if (after.nNext == after.nEnd) // the file's last line, without its line end
        return bytes + eol + line + eol;
    return bytes.insert(after.nNext, line + eol);
}

// Takes the line away again, and the default section with it once nothing else is in it,
// with the empty line that set it apart from the one before.
QByteArray WithoutDefaultLine(QByteArray bytes, qsizetype nLine) {
    std::vector<LINE> lines = SplitLines(bytes);
    bytes.remove(lines[nLine].nBegin, lines[nLine].nNext - lines[nLine].nBegin);
    lines = SplitLines(bytes);
    const SECTION section = FindDefaultSection(bytes, lines);
    for (qsizetype i = section.nHeader + 1; i < section.nEnd; ++i) {
        if (!LineText(bytes, lines[i]).isEmpty())
            return bytes;
    }
    qsizetype nBegin = lines[section.nHeader].nBegin;
    if (section.nHeader > 0 && LineText(bytes, lines[section.nHeader - 1]).isEmpty())
        nBegin = lines[section.nHeader - 1].nBegin;
    return bytes.remove(nBegin, lines[section.nHeader].nNext - nBegin);
}

QByteArray OurDefaultLine() {
    return QByteArray(kTd4MimeType) + '=' + kDesktopEntryName + ';';
}

// Every mimeapps.list that can name a default, in the order the desktop reads them.
QStringList MimeAppsLists() {
    QStringList desktops;
    for (const QString& strName :
         qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(QLatin1Char(':'), Qt::SkipEmptyParts))
        desktops << strName.toLower();
    QStringList lists;
    auto addDir = [&](const QString& strDir) {
        for (const QString& strDesktop : desktops)
            lists << strDir + QLatin1Char('/') + strDesktop + QStringLiteral("-mimeapps.list");
        lists << strDir + QStringLiteral("/mimeapps.list");
    };
    for (const QString& strDir :
         QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation))
        addDir(strDir);
    for (const QString& strDir :
         QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
        addDir(strDir + QStringLiteral("/applications"));
    return lists;
}

// What the user's mimeapps.list held before our line went in, and what it held once it had,
// kept in the program's settings so that taking the line out gives the file back byte for
// byte: a section header, an empty line, a missing last line end or an empty file that were
// the user's stay the user's.
constexpr char kRecordExisted[] = "Registration/MimeAppsListExisted";
constexpr char kRecordBefore[] = "Registration/MimeAppsListBefore";
constexpr char kRecordAfter[] = "Registration/MimeAppsListAfter";

void RecordDefaultLine(bool bExisted, const QByteArray& before, const QByteArray& after) {
    if (!CanUseSettingsFiles())
        return;
    QSettings settings;
    settings.setValue(QLatin1String(kRecordExisted), bExisted);
    settings.setValue(QLatin1String(kRecordBefore), before);
    settings.setValue(QLatin1String(kRecordAfter), after);
}

// Makes our desktop entry the type's default, unless some list already names one. A list
// that cannot be read might name one: then nothing is written this time.
bool SetDefaultApplicationIfNone() {
    const QByteArray mimeType = kTd4MimeType;
    for (const QString& strList : MimeAppsLists()) {
        QByteArray bytes;
        switch (ReadUserFile(strList, bytes)) {
        case UserFileRead::absent:
            continue;
        case UserFileRead::unreadable:
            return false;
        case UserFileRead::read:
            if (!DefaultApplication(bytes, mimeType).isEmpty())
                return true;
        }
    }
    const QString strPath = UserMimeAppsList();
    QByteArray before;
    const UserFileRead read = ReadUserFile(strPath, before);
    if (read == UserFileRead::unreadable)
        return false;
    QByteArray bytes = before;
    const std::vector<LINE> lines = SplitLines(bytes);
    const qsizetype nLine = FindTypeLine(bytes, lines, FindDefaultSection(bytes, lines), mimeType);
    // An empty value of the type's own ("type=") names nothing: ours takes its place.
    if (nLine >= 0)
        bytes = WithoutDefaultLine(bytes, nLine);
    bytes = WithDefaultLine(bytes, OurDefaultLine());
    if (!WriteUserFile(strPath, bytes))
        return false;
    RecordDefaultLine(read == UserFileRead::read, before, bytes);
    return true;
}

// Takes our line out of the user's mimeapps.list. Where the file is as our line left it, it
// gets back exactly what it held before (or goes, where there was none); where it changed
// since, only our line goes, and every other byte stays.
bool RemoveDefaultApplication() {
    const QString strPath = UserMimeAppsList();
    QByteArray bytes;
    const UserFileRead read = ReadUserFile(strPath, bytes);
    if (read == UserFileRead::unreadable)
        return false;

    bool bRestore = false; // the file is as our line left it
    bool bExisted = false;
    QByteArray before;
    if (CanUseSettingsFiles()) {
        QSettings settings;
        bRestore = read == UserFileRead::read && settings.contains(QLatin1String(kRecordAfter)) &&
                   settings.value(QLatin1String(kRecordAfter)).toByteArray() == bytes;
        bExisted = settings.value(QLatin1String(kRecordExisted)).toBool();
        before = settings.value(QLatin1String(kRecordBefore)).toByteArray();
        settings.remove(QLatin1String("Registration"));
    }
    if (read == UserFileRead::absent)
        return true;
    if (bRestore)
        return bExisted ? WriteUserFile(strPath, before) : RemoveUserFile(strPath);

    const std::vector<LINE> lines = SplitLines(bytes);
    const qsizetype nLine =
        FindTypeLine(bytes, lines, FindDefaultSection(bytes, lines), kTd4MimeType);
    if (nLine < 0 || LineText(bytes, lines[nLine]) != OurDefaultLine())
        return true;
    bytes.remove(lines[nLine].nBegin, lines[nLine].nNext - lines[nLine].nBegin);
    return WriteUserFile(strPath, bytes);
}

// ---- the desktop's caches ----

void RunUpdateTool(const char* pszTool, const QString& strFolder) {
    const QString strTool = QStandardPaths::findExecutable(QLatin1String(pszTool));
    if (!strTool.isEmpty())
        StartDesktopTool(strTool, {strFolder}, kToolTimeLimitSeconds);
}

// True when the folder holds no file for which cache builders would make a cache.
bool HoldsNoFileLike(const QString& strFolder, const QString& strPattern) {
    QDirIterator it(strFolder, {strPattern}, QDir::Files | QDir::System | QDir::Hidden,
                    QDirIterator::Subdirectories);
    return !it.hasNext();
}

// The files update-mime-database makes in the user's mime folder, when the package it
// made them from was the last one there: they describe nothing any more.
void RemoveMimeDatabase() {
    const QDir dir(MimeDir());
    static const char* const kDatabaseFiles[] = {
        "aliases",    "generic-icons", "globs",     "globs2", "icons",   "magic",
        "mime.cache", "subclasses",    "treemagic", "types",  "version", "XMLnamespaces"};
    for (const char* pszName : kDatabaseFiles)
        RemoveUserFile(dir.filePath(QLatin1String(pszName)));
    // One XML file per type, in a folder per media type.
    for (const QString& strMedia : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (strMedia == QLatin1String("packages"))
            continue;
        QDir media(dir.filePath(strMedia));
        for (const QString& strName : media.entryList({QStringLiteral("*.xml")}, QDir::Files))
            RemoveUserFile(media.filePath(strName));
        dir.rmdir(strMedia);
    }
}

// Removes the folders of the file's path below the data home that are left empty.
void RemoveEmptyFolders(const QString& strFile) {
    const QString strHome = QDir::cleanPath(DataHome());
    for (QString strDir = QFileInfo(strFile).path(); strDir.startsWith(strHome + QLatin1Char('/'));
         strDir = QFileInfo(strDir).path()) {
        if (QFileInfo::exists(strDir) && !QDir().rmdir(strDir))
            break;
    }
}

// Removes the file when it carries our mark, and the folders that it leaves empty. True
// when it did.
bool RemoveOwnFile(const OWN_FILE& file) {
    QByteArray bytes;
    if (ReadUserFile(file.strPath, bytes) != UserFileRead::read || !CarriesOurMark(bytes) ||
        !RemoveUserFile(file.strPath))
        return false;
    RemoveEmptyFolders(file.strPath);
    return true;
}

// ---- the registration a package made ----

// True when a folder of XDG_DATA_DIRS holds the MIME package and a desktop entry that starts
// this program: the distribution has registered the type, and the user's home stays as it is.
bool IsRegisteredSystemWide(const QString& strProgramPath) {
    const QString strProgram = QFileInfo(strProgramPath).canonicalFilePath();
    if (strProgram.isEmpty())
        return false;
    bool bPackage = false;
    bool bEntry = false;
    const QString strHome = QDir::cleanPath(DataHome());
    for (const QString& strDir :
         QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation)) {
        if (QDir::cleanPath(strDir) == strHome)
            continue;
        QByteArray bytes;
        if (ReadUserFile(strDir + QStringLiteral("/mime/packages/") + MimePackageName(), bytes) ==
                UserFileRead::read &&
            bytes.contains(QByteArray("type=\"") + kTd4MimeType + '"'))
            bPackage = true;
        if (ReadUserFile(strDir + QStringLiteral("/applications/") +
                             QLatin1String(kDesktopEntryName),
                         bytes) == UserFileRead::read &&
            ExecTarget(DesktopEntryValue(bytes, "Exec")) == strProgram)
            bEntry = true;
    }
    return bPackage && bEntry;
}

} // namespace

bool StartDesktopTool(const QString& strProgram, const QStringList& args, int nTimeLimitSeconds) {
    // coreutils' timeout stops the tool at the limit; QProcess starts it through a process of
    // its own that it waits for, so nothing is left behind for this program to reap.
    const QString strTimeout = QStandardPaths::findExecutable(QStringLiteral("timeout"));
    if (strTimeout.isEmpty())
        return false;
    QProcess process;
    process.setProgram(strTimeout);
    process.setArguments(QStringList{QStringLiteral("--kill-after=5"),
                                     QString::number(nTimeLimitSeconds), strProgram} +
                         args);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    return process.startDetached();
}

bool RegisterShellFileTypes(const QString& strProgramPath) {
    if (IsRegisteredSystemWide(strProgramPath))
        return true;

    const OWN_FILES files = OwnFiles(strProgramPath);
    const Placed package = PlaceOwnFile(files.package);
    bool bOk = package != Placed::notOurs;
    for (const OWN_FILE& icon : files.icons)
        bOk &= PlaceOwnFile(icon) != Placed::notOurs;
    const Placed entry = PlaceOwnFile(files.entry);
    bOk &= entry != Placed::notOurs;

    if (package == Placed::written ||
        (package == Placed::unchanged &&
         !QFileInfo::exists(MimeDir() + QStringLiteral("/mime.cache"))))
        RunUpdateTool("update-mime-database", MimeDir());
    if (entry == Placed::written ||
        (entry == Placed::unchanged &&
         !QFileInfo::exists(ApplicationsDir() + QStringLiteral("/mimeinfo.cache"))))
        RunUpdateTool("update-desktop-database", ApplicationsDir());

    // A desktop entry of the user's own under our name is theirs to make the default.
    if (entry != Placed::notOurs)
        bOk &= SetDefaultApplicationIfNone();
    return bOk;
}

bool UnregisterShellFileTypes() {
    const OWN_FILES files = OwnFiles(QString());
    const bool bMimeRemoved = RemoveOwnFile(files.package);
    for (const OWN_FILE& icon : files.icons)
        RemoveOwnFile(icon);
    const bool bEntryRemoved = RemoveOwnFile(files.entry);
    const bool bOk = RemoveDefaultApplication();

    // The caches follow what is left: rebuilt for the user's other files, or gone with them.
    if (bMimeRemoved) {
        if (HoldsNoFileLike(MimeDir() + QStringLiteral("/packages"), QStringLiteral("*"))) {
            RemoveMimeDatabase();
            RemoveEmptyFolders(files.package.strPath);
        } else {
            RunUpdateTool("update-mime-database", MimeDir());
        }
    }
    if (bEntryRemoved) {
        if (HoldsNoFileLike(ApplicationsDir(), QStringLiteral("*.desktop"))) {
            const QString strCache = ApplicationsDir() + QStringLiteral("/mimeinfo.cache");
            RemoveUserFile(strCache);
            RemoveEmptyFolders(strCache);
        } else {
            RunUpdateTool("update-desktop-database", ApplicationsDir());
        }
    }
    return bOk;
}
