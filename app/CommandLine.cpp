#include "app/CommandLine.h"

#include "bridge/PathText.h"
#include "ui/StringTable.h"

#include <QCommandLineParser>
#include <QStringList>

namespace {

// The switches the shell and older starts pass as words of their own, matched in any letter
// case.
constexpr const char* kAnyCaseSwitches[] = {"unregister", "unregserver", "embedding", "automation"};

// Options that Qt itself takes from the command line of a windowed program; the parser
// must know them so that "-platform offscreen" or "-style fusion" is no error.
constexpr const char* kQtValueOptions[] = {
    "platform",        "platformpluginpath", "platformtheme", "plugin",
    "qwindowgeometry", "qwindowicon",        "qwindowtitle",  "session",
    "display",         "geometry",           "style",         "stylesheet"};
constexpr const char* kQtFlagOptions[] = {"reverse", "widgetcount", "nograb", "dograb", "sync"};

void AddOptions(QCommandLineParser& parser) {
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(LoadString(IDS_CMDLINE_DESCRIPTION));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("file | folder"), LoadString(IDS_CMDLINE_FILE),
                                 QStringLiteral("[file | folder]"));
    parser.addOptions({
        {QStringLiteral("p"), LoadString(IDS_CMDLINE_PRINT)},
        {QStringLiteral("pt"), LoadString(IDS_CMDLINE_PRINT_TO)},
        {QStringLiteral("dde"), LoadString(IDS_CMDLINE_DDE)},
        {QStringLiteral("unregister"), LoadString(IDS_CMDLINE_UNREGISTER)},
        {QStringLiteral("new-window"), LoadString(IDS_CMDLINE_NEW_WINDOW)},
    });
    QCommandLineOption unregserver(QStringLiteral("unregserver"));
    QCommandLineOption embedding(QStringLiteral("embedding"));
    QCommandLineOption automation(QStringLiteral("automation"));
    for (QCommandLineOption* pOption : {&unregserver, &embedding, &automation}) {
        pOption->setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(*pOption);
    }
    for (const char* pszName : kQtValueOptions) {
        QCommandLineOption option(QString::fromLatin1(pszName), QString(), QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    for (const char* pszName : kQtFlagOptions) {
        QCommandLineOption option(QString::fromLatin1(pszName));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
}

// Folds the letter case of the any-case switches, and on Windows turns "/x" into "-x".
QString NormalizeSwitch(QString strArg) {
#ifdef Q_OS_WIN
    if (strArg.startsWith(QLatin1Char('/')))
        strArg[0] = QLatin1Char('-');
#endif
    // Only single-dash words are folded: "-UnRegister" becomes "-unregister", while "--Unregister"
    // passes as it is and must already match in case.
    if (!strArg.startsWith(QLatin1Char('-')) || strArg.startsWith(QLatin1String("--")))
        return strArg;
    const QString strName = strArg.mid(1);
    for (const char* pszSwitch : kAnyCaseSwitches) {
        if (strName.compare(QLatin1String(pszSwitch), Qt::CaseInsensitive) == 0)
            return QLatin1Char('-') + QLatin1String(pszSwitch);
    }
    return strArg;
}

} // namespace

bool CCommandLineInfo::HandsOverToRunningProgram() const {
    // The print commands are left out here and in RunsWithoutWindow, so they load the file in a
    // process of their own.
    return !m_bNewWindow && (m_nShellCommand == FileNew || m_nShellCommand == FileOpen);
}

bool CCommandLineInfo::RunsWithoutWindow() const {
    switch (m_nShellCommand) {
    case FileDDE:
    case AppUnregister:
    case ShowHelp:
    case ShowHelpAll:
    case ShowVersion:
    case BadCommandLine:
        return true;
    default:
        return false;
    }
}

#ifndef Q_OS_WIN
std::vector<std::string> ProgramArguments(int argc, char* argv[]) {
    return std::vector<std::string>(argv, argv + argc);
}
#endif

CCommandLineInfo ParseCommandLine(const std::vector<std::string>& args) {
    CCommandLineInfo info;
    QStringList decoded;
    bool bSwitches = true; // no switch after "--"
    for (const std::string& arg : args) {
        QString strArg = QStringFromPath(arg);
        if (strArg == QLatin1String("--"))
            bSwitches = false;
        decoded << (bSwitches && decoded.size() > 0 ? NormalizeSwitch(strArg) : strArg);
    }

    QCommandLineParser parser;
    AddOptions(parser);
    if (!parser.parse(decoded)) {
        info.m_nShellCommand = CCommandLineInfo::BadCommandLine;
        info.m_strError = parser.errorText();
        return info;
    }
    if (parser.isSet(QStringLiteral("help-all"))) {
        info.m_nShellCommand = CCommandLineInfo::ShowHelpAll;
        return info;
    }
    if (parser.isSet(QStringLiteral("help"))) {
        info.m_nShellCommand = CCommandLineInfo::ShowHelp;
        return info;
    }
    if (parser.isSet(QStringLiteral("version"))) {
        info.m_nShellCommand = CCommandLineInfo::ShowVersion;
        return info;
    }
    // -embedding and -automation are taken and mean nothing here.
    info.m_bNewWindow = parser.isSet(QStringLiteral("new-window"));
    info.m_strDisplayName = parser.value(QStringLiteral("display"));

    // The parser hands the positional arguments back as text; take the file's own bytes
    // from the argument that gave it, so that any name opens as it was typed.
    const QStringList positional = parser.positionalArguments();
    if (!positional.isEmpty()) {
        info.m_strFileName = PathFromQString(positional[0]);
        for (std::size_t i = 1; i < args.size(); ++i) {
            if (decoded[static_cast<qsizetype>(i)] == positional[0]) {
                info.m_strFileName = args[i];
                break;
            }
        }
    }

    if (parser.isSet(QStringLiteral("unregister")) || parser.isSet(QStringLiteral("unregserver")))
        info.m_nShellCommand = CCommandLineInfo::AppUnregister;
    else if (parser.isSet(QStringLiteral("dde")))
        info.m_nShellCommand = CCommandLineInfo::FileDDE;
    else if (parser.isSet(QStringLiteral("pt")))
        info.m_nShellCommand = CCommandLineInfo::FilePrintTo;
    else if (parser.isSet(QStringLiteral("p")))
        info.m_nShellCommand = CCommandLineInfo::FilePrint;
    else if (!positional.isEmpty())
        info.m_nShellCommand = CCommandLineInfo::FileOpen;

    if (info.m_nShellCommand == CCommandLineInfo::FilePrintTo)
        info.m_strPrinterName = positional.value(1);
    if ((info.m_nShellCommand == CCommandLineInfo::FilePrint ||
         info.m_nShellCommand == CCommandLineInfo::FilePrintTo) &&
        positional.isEmpty()) {
        info.m_nShellCommand = CCommandLineInfo::BadCommandLine;
        info.m_strError = LoadString(IDS_CMDLINE_PRINT_NEEDS_FILE);
    }
    return info;
}

QString CommandLineHelpText(bool bWithToolkitOptions) {
    QCommandLineParser parser;
    AddOptions(parser);
    QString strText = parser.helpText();
    if (bWithToolkitOptions)
        strText += QLatin1Char('\n') + LoadString(IDS_CMDLINE_QT_OPTIONS);
    return strText;
}
