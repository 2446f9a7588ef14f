// The freedesktop form of the shell registration: files in the user's XDG data folder,
// and the default application in the user's mimeapps.list.
#include "app/ShellRegistration.h"

#include "app/StringTable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringList>

namespace {

constexpr char kDefaultSection[] = "[Default Applications]";
constexpr int kIconSizes[] = {16, 32, 64};

QString DataHome() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

QString ConfigHome() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

QString MimePackagePath() {
    return DataHome() + QStringLiteral("/mime/packages/") +
           GetDocString(DocStringIndex::regFileTypeId) + QStringLiteral(".xml");
}

QString DesktopEntryPath() {
    return DataHome() + QStringLiteral("/applications/") + QLatin1String(kDesktopEntryName);
}

QString IconPath(int nSize, const char* pszContext, const QString& strName) {
    return DataHome() + QStringLiteral("/icons/hicolor/%1x%1/%2/%3.png")
                            .arg(nSize)
                            .arg(QLatin1String(pszContext), strName);
}

QByteArray ReadAll(const QString& strPath) {
    QFile file(strPath);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Writes the bytes unless the file already holds them. Returns false on failure.
bool WriteIfChanged(const QString& strPath, const QByteArray& bytes, bool* pbChanged) {
    if (QFileInfo::exists(strPath) && ReadAll(strPath) == bytes)
        return true;
    if (!QDir().mkpath(QFileInfo(strPath).path()))
        return false;
    QSaveFile file(strPath);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return false;
    *pbChanged = true;
    return true;
}

bool RemoveIfThere(const QString& strPath, bool* pbChanged) {
    if (!QFileInfo::exists(strPath))
        return true;
    *pbChanged = true;
    return QFile::remove(strPath);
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

QByteArray DesktopEntry(const QString& strProgramPath) {
    QStringList lines = QString::fromUtf8(ReadAll(QStringLiteral(":/res/korvane.desktop")))
                            .split(QLatin1Char('\n'));
    for (QString& strLine : lines) {
        if (strLine.startsWith(QLatin1String("Exec=")))
            strLine = QStringLiteral("Exec=") + ExecProgram(strProgramPath) + QStringLiteral(" %f");
    }
    return lines.join(QLatin1Char('\n')).toUtf8();
}

// The value of a key in the [Default Applications] section of a mimeapps.list.
QString DefaultApplication(const QString& strListPath, const QString& strMimeType) {
    const QStringList lines = QString::fromUtf8(ReadAll(strListPath)).split(QLatin1Char('\n'));
    bool bInSection = false;
    for (const QString& strRaw : lines) {
        const QString strLine = strRaw.trimmed();
        if (strLine.startsWith(QLatin1Char('['))) {
            bInSection = strLine == QLatin1String(kDefaultSection);
        } else if (bInSection) {
            const qsizetype n = strLine.indexOf(QLatin1Char('='));
            if (n > 0 && strLine.left(n).trimmed() == strMimeType)
                return strLine.mid(n + 1).trimmed();
        }
    }
    return QString();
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

// Rewrites the user's mimeapps.list with the type's default line set to the entry, or
// removed when strEntry is empty. Every other line stays as it was.
bool SetDefaultApplication(const QString& strMimeType, const QString& strEntry) {
    const QString strPath = ConfigHome() + QStringLiteral("/mimeapps.list");
    const QByteArray old = ReadAll(strPath);
    QStringList lines = QString::fromUtf8(old).split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    const QString strNew = strMimeType + QLatin1Char('=') + strEntry + QLatin1Char(';');

    qsizetype nSection = -1;
    qsizetype nSectionEnd = lines.size();
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString strLine = lines[i].trimmed();
        if (strLine.startsWith(QLatin1Char('['))) {
            if (nSection >= 0 && nSectionEnd == lines.size())
                nSectionEnd = i;
            if (strLine == QLatin1String(kDefaultSection))
                nSection = i;
        }
    }
    if (nSection >= 0) {
        for (qsizetype i = nSection + 1; i < nSectionEnd; ++i) {
            const qsizetype n = lines[i].indexOf(QLatin1Char('='));
            if (n > 0 && lines[i].left(n).trimmed() == strMimeType) {
                lines.removeAt(i);
                --nSectionEnd;
                break;
            }
        }
    }
    if (!strEntry.isEmpty()) {
        if (nSection < 0) {
            if (!lines.isEmpty() && !lines.last().trimmed().isEmpty())
                lines << QString();
            lines << QLatin1String(kDefaultSection);
            nSectionEnd = lines.size();
        }
        // After the section's last entry, before the blank lines that end it.
        while (nSectionEnd > 0 && lines[nSectionEnd - 1].trimmed().isEmpty())
            --nSectionEnd;
        lines.insert(nSectionEnd, strNew);
    }
    QByteArray bytes = lines.join(QLatin1Char('\n')).toUtf8();
    if (!bytes.isEmpty())
        bytes += '\n';
    if (bytes == old)
        return true;
    bool bChanged = false;
    return WriteIfChanged(strPath, bytes, &bChanged);
}

// Runs one of the desktop's cache builders over the folder, when it is installed.
void RunUpdateTool(const char* pszTool, const QString& strFolder) {
    const QString strTool = QStandardPaths::findExecutable(QLatin1String(pszTool));
    if (strTool.isEmpty())
        return;
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(strTool, {strFolder});
    if (!process.waitForFinished(10000))
        process.kill();
    process.waitForFinished(1000);
}

} // namespace

bool RegisterShellFileTypes(const QString& strProgramPath) {
    const QString strMimeType = QLatin1String(kTd4MimeType);
    bool bOk = true;

    bool bMimeChanged = false;
    const bool bMimeWritten = WriteIfChanged(
        MimePackagePath(), ReadAll(QStringLiteral(":/res/VyxTrackKorvane.Document.xml")),
        &bMimeChanged);
    bOk &= bMimeWritten;
    bool bIconsChanged = false;
    for (int nSize : kIconSizes) {
        bOk &= WriteIfChanged(IconPath(nSize, "apps", QStringLiteral("korvane")),
                              ReadAll(QStringLiteral(":/res/korvane-%1.png").arg(nSize)),
                              &bIconsChanged);
        bOk &= WriteIfChanged(IconPath(nSize, "mimetypes", QLatin1String(kTd4MimeIcon)),
                              ReadAll(QStringLiteral(":/res/document-%1.png").arg(nSize)),
                              &bIconsChanged);
    }
    bool bEntryChanged = false;
    const bool bEntryWritten =
        WriteIfChanged(DesktopEntryPath(), DesktopEntry(strProgramPath), &bEntryChanged);
    bOk &= bEntryWritten;

    const QString strMimeDir = DataHome() + QStringLiteral("/mime");
    if (bMimeWritten &&
        (bMimeChanged || !QFileInfo::exists(strMimeDir + QStringLiteral("/mime.cache"))))
        RunUpdateTool("update-mime-database", strMimeDir);
    const QString strAppsDir = DataHome() + QStringLiteral("/applications");
    if (bEntryWritten &&
        (bEntryChanged || !QFileInfo::exists(strAppsDir + QStringLiteral("/mimeinfo.cache"))))
        RunUpdateTool("update-desktop-database", strAppsDir);

    bool bHasDefault = false;
    for (const QString& strList : MimeAppsLists())
        bHasDefault = bHasDefault || !DefaultApplication(strList, strMimeType).isEmpty();
    if (!bHasDefault)
        bOk &= SetDefaultApplication(strMimeType, QLatin1String(kDesktopEntryName));
    return bOk;
}

bool UnregisterShellFileTypes() {
    const QString strMimeType = QLatin1String(kTd4MimeType);
    bool bOk = true;
    bool bMimeChanged = false;
    bOk &= RemoveIfThere(MimePackagePath(), &bMimeChanged);
    bool bIconsChanged = false;
    for (int nSize : kIconSizes) {
        bOk &= RemoveIfThere(IconPath(nSize, "apps", QStringLiteral("korvane")), &bIconsChanged);
        bOk &= RemoveIfThere(IconPath(nSize, "mimetypes", QLatin1String(kTd4MimeIcon)),
                             &bIconsChanged);
    }
    bool bEntryChanged = false;
    bOk &= RemoveIfThere(DesktopEntryPath(), &bEntryChanged);
    if (bMimeChanged)
        RunUpdateTool("update-mime-database", DataHome() + QStringLiteral("/mime"));
    if (bEntryChanged)
        RunUpdateTool("update-desktop-database", DataHome() + QStringLiteral("/applications"));

    const QString strUserList = ConfigHome() + QStringLiteral("/mimeapps.list");
    const QString strDefault = DefaultApplication(strUserList, strMimeType);
    if (strDefault.split(QLatin1Char(';'), Qt::SkipEmptyParts).value(0) ==
        QLatin1String(kDesktopEntryName))
        bOk &= SetDefaultApplication(strMimeType, QString());
    return bOk;
}
