// The Windows form of the shell registration: the type's class and the extension under
// the user's registry classes. The document icon is the second icon built into the program
// (res/Korvane.rc).
#include "app/ShellRegistration.h"

#include "ui/StringTable.h"

#include <QCoreApplication>
#include <QDir>
#include <QSettings>

#include <windows.h>

#include <shlobj.h>

namespace {

QString ClassesKey() {
    return QStringLiteral("HKEY_CURRENT_USER\\Software\\Classes");
}

// The command that opens a design with the program.
QString OpenCommand(const QString& strProgramPath) {
    return QLatin1Char('"') + QDir::toNativeSeparators(strProgramPath) +
           QStringLiteral("\" \"%1\"");
}

} // namespace

bool RegisterShellFileTypes(const QString& strProgramPath) {
    const QString strTypeId = GetDocString(DocStringIndex::regFileTypeId);
    const QString strExt = GetDocString(DocStringIndex::filterExt);
    const QString strProgram = QDir::toNativeSeparators(strProgramPath);
    QSettings classes(ClassesKey(), QSettings::NativeFormat);

    classes.setValue(strTypeId + QStringLiteral("/."),
                     GetDocString(DocStringIndex::regFileTypeName));
    classes.setValue(strTypeId + QStringLiteral("/DefaultIcon/."),
                     strProgram + QStringLiteral(",1"));
    classes.setValue(strTypeId + QStringLiteral("/shell/open/command/."),
                     OpenCommand(strProgramPath));
    // A shell open arriving through DDE is not answered here: every open starts the program.
    classes.remove(strTypeId + QStringLiteral("/shell/open/ddeexec"));

    const QString strCurrent = classes.value(strExt + QStringLiteral("/.")).toString();
    if (strCurrent.isEmpty() || strCurrent == strTypeId) {
        classes.setValue(strExt + QStringLiteral("/."), strTypeId);
        classes.setValue(strExt + QStringLiteral("/ShellNew/NullFile"), QString());
    }
    classes.sync();
    SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_IDLIST, nullptr, nullptr);
    return classes.status() == QSettings::NoError;
}

bool UnregisterShellFileTypes() {
    const QString strTypeId = GetDocString(DocStringIndex::regFileTypeId);
    const QString strExt = GetDocString(DocStringIndex::filterExt);
    QSettings classes(ClassesKey(), QSettings::NativeFormat);
    // The type is this program's only while it opens designs with this program: another
    // copy's registration stays, as it would be written again at its next start.
    const QString strCommand =
        classes.value(strTypeId + QStringLiteral("/shell/open/command/.")).toString();
    if (strCommand.compare(OpenCommand(QCoreApplication::applicationFilePath()),
                           Qt::CaseInsensitive) != 0)
        return true;
    if (classes.value(strExt + QStringLiteral("/.")).toString() == strTypeId)
        classes.remove(strExt);
    classes.remove(strTypeId);
    classes.sync();
    SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_IDLIST, nullptr, nullptr);
    return classes.status() == QSettings::NoError;
}
