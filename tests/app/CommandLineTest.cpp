// The command line: what each form asks for, and what the program does with it when it
// runs as a process (its exit status, its output, whether its window shows).
#include "AppTestSupport.h"
#include "UserFileFixtures.h"

#include "app/CommandLine.h"

#include <QProcess>

#include <csignal>

namespace {

using Args = std::vector<std::string>;

// The real program, and the same program with its message boxes answered and its window
// closed once shown (see AnsweringKorvane.cpp).
const QString kKorvane = KORVANE_PATH;
const QString kAnswering = KORVANE_ANSWERING_PATH;

// An exit code of -1 stands for a crash or for a run that did not end in time, so it matches none
// of the expected statuses 0, 1 and 2.
struct RUN_RESULT {
    int nExitCode = -1;
    QString strOut;
    QString strErr;
};

// Runs a program with a home and XDG folders of its own under root; every run ends within a
// second, so one that has not ended after 10 s is killed.
// Names in unset leave the environment; "NAME=value" in set is added.
RUN_RESULT Run(const QString& program, const QStringList& args, const QString& root,
               const QStringList& unset = {}, const QStringList& set = {}) {
    QProcess process;
    QProcessEnvironment env = PrivateEnvironment(root);
    for (const QString& strName : unset)
        env.remove(strName);
    for (const QString& strPair : set)
        env.insert(strPair.section('=', 0, 0), strPair.section('=', 1));
    process.setProcessEnvironment(env);
    process.start(program, args);
    RUN_RESULT result;
    if (!process.waitForFinished(10000)) {
        process.kill();
        process.waitForFinished();
        result.strErr = "did not end within 10 s";
        return result;
    }
    result.nExitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.strOut = QString::fromLocal8Bit(process.readAllStandardOutput());
    result.strErr = QString::fromLocal8Bit(process.readAllStandardError());
    return result;
}

} // namespace

class CommandLineTest : public QObject {
    Q_OBJECT
private slots:
    void parse_data();
    void parse();
    void asAProcess_data();
    void asAProcess();
    void aBadCommandLineInTheLanguage_data();
    void aBadCommandLineInTheLanguage();
    void withoutADisplay_data();
    void withoutADisplay();
    void helpAllAddsTheToolkitOptions();
    void aDesignOpensAndJoinsTheRecentFiles();
    void ddeRegistersAndUnregisterRemoves();
    void relativeBaseFoldersAreIgnored();
    void anEndingSignalEndsCleanlyAndKeepsTheRecentFiles_data();
    void anEndingSignalEndsCleanlyAndKeepsTheRecentFiles();
    void ddeAndUnregisterLeaveOtherKindsOfFileAlone();
};

void CommandLineTest::parse_data() {
    QTest::addColumn<Args>("args");
    QTest::addColumn<int>("command");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("printer");
    using C = CCommandLineInfo;
    QTest::newRow("nothing") << Args{} << int(C::FileNew) << QByteArray() << QString();
    QTest::newRow("a path") << Args{"/t/a.td4"} << int(C::FileOpen) << QByteArray("/t/a.td4")
                            << QString();
    QTest::newRow("a name that is not text") << Args{"/t/\xff\xfe.td4"} << int(C::FileOpen)
                                             << QByteArray("/t/\xff\xfe.td4") << QString();
    QTest::newRow("-p") << Args{"-p", "/t/a.td4"} << int(C::FilePrint) << QByteArray("/t/a.td4")
                        << QString();
    QTest::newRow("-pt") << Args{"-pt", "/t/a.td4", "Printer", "Driver", "Port"}
                         << int(C::FilePrintTo) << QByteArray("/t/a.td4") << QString("Printer");
    QTest::newRow("-p without a file")
        << Args{"-p"} << int(C::BadCommandLine) << QByteArray() << QString();
    QTest::newRow("-dde") << Args{"-dde"} << int(C::FileDDE) << QByteArray() << QString();
    QTest::newRow("-Unregister") << Args{"-Unregister"} << int(C::AppUnregister) << QByteArray()
                                 << QString();
    QTest::newRow("-UNREGSERVER") << Args{"-UNREGSERVER"} << int(C::AppUnregister) << QByteArray()
                                  << QString();
    QTest::newRow("-Embedding and a path") << Args{"-Embedding", "/t/a.td4"} << int(C::FileOpen)
                                           << QByteArray("/t/a.td4") << QString();
    QTest::newRow("a name after --")
        << Args{"--", "-odd.td4"} << int(C::FileOpen) << QByteArray("-odd.td4") << QString();
    QTest::newRow("Qt's own options") << Args{"-platform", "offscreen", "-reverse", "/t/a.td4"}
                                      << int(C::FileOpen) << QByteArray("/t/a.td4") << QString();
    QTest::newRow("an unknown switch")
        << Args{"-x", "/t/a.td4"} << int(C::BadCommandLine) << QByteArray() << QString();
    QTest::newRow("--help") << Args{"--help"} << int(C::ShowHelp) << QByteArray() << QString();
    QTest::newRow("--help-all") << Args{"--help-all"} << int(C::ShowHelpAll) << QByteArray()
                                << QString();
    QTest::newRow("--version") << Args{"--version"} << int(C::ShowVersion) << QByteArray()
                               << QString();
}

void CommandLineTest::parse() {
    QFETCH(Args, args);
    QFETCH(int, command);
    QFETCH(QByteArray, file);
    QFETCH(QString, printer);
    // The rows leave out the program name that stands first in a real argument list. {"-p",
    // "/t/a.td4"} is parsed as {"korvane", "-p", "/t/a.td4"}.
    args.insert(args.begin(), "korvane");
    const CCommandLineInfo info = ParseCommandLine(args);
    QCOMPARE(int(info.m_nShellCommand), command);
    QCOMPARE(QByteArray::fromStdString(info.m_strFileName), file);
    QCOMPARE(info.m_strPrinterName, printer);
    // An error text goes with BadCommandLine and with no other command: both sides are false for a
    // bad row and true for a good one.
    QCOMPARE(info.m_strError.isEmpty(), command != CCommandLineInfo::BadCommandLine);
}

void CommandLineTest::asAProcess_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");
    QTest::addColumn<bool>("window");
    const QString design = "@DESIGN@";
    const QString missing = "@MISSING@";
    QTest::newRow("no path: Untitled") << kAnswering << QStringList() << 0 << ""
                                       << "window: Untitled - Vyx Track Korvane" << true;
    // A folder shows its designs in the collection; a folder was a file that failed before.
    QTest::newRow("a folder: its collection") << kAnswering << QStringList({"@FOLDER@"}) << 0 << ""
                                              << "collection: 1 design" << true;
    QTest::newRow("a missing file")
        << kAnswering << QStringList({missing}) << 1 << ""
        << "message: Vyx Track Korvane: Cannot open " + missing << false;
    QTest::newRow("-dde") << kKorvane << QStringList({"-dde"}) << 0 << ""
                          << "" << false;
    QTest::newRow("-p") << kKorvane << QStringList({"-p", design}) << 2 << ""
                        << "korvane: " + design +
                               ": nothing was printed: this program has no printing."
                        << false;
    QTest::newRow("-pt") << kKorvane << QStringList({"-pt", design, "Office", "drv", "lpt1"}) << 2
                         << ""
                         << "nothing was sent to Office: this program has no printing." << false;
    QTest::newRow("-p with a missing file") << kAnswering << QStringList({"-p", missing}) << 1 << ""
                                            << "message: Vyx Track Korvane: Cannot open" << false;
    QTest::newRow("--version") << kKorvane << QStringList({"--version"}) << 0
                               << "Vyx Track Korvane 0.4 beta\n"
                               << "" << false;
    // The usage line names both things the program opens.
    QTest::newRow("--help") << kKorvane << QStringList({"--help"}) << 0
                            << "Usage: @PROGRAM@ [options] [file | folder]\n"
                            << "" << false;
    QTest::newRow("an unknown switch")
        << kKorvane << QStringList({"-bogus"}) << 1 << ""
        << "korvane: Unknown option 'bogus'.\nTry 'korvane --help' for more information.\n"
        << false;
}

void CommandLineTest::asAProcess() {
    QFETCH(QString, program);
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QString, err);
    QFETCH(bool, window);
    QTemporaryDir root;
    TempDir dir;
    const QString design =
        QString::fromStdString(dir.Write("Loop.td4", td4::EncodeDesign(Straight(3))));
    const QString missing = QString::fromStdString(dir.File("missing.td4"));
    const QString folder = QString::fromStdString(dir.path().string());
    for (QString* p : {&out, &err})
        p->replace("@DESIGN@", design).replace("@MISSING@", missing).replace("@PROGRAM@", program);
    for (QString& arg : args)
        arg.replace("@DESIGN@", design).replace("@MISSING@", missing).replace("@FOLDER@", folder);

    const RUN_RESULT result = Run(program, args, root.path());
    QVERIFY2(result.nExitCode == exitCode,
             qPrintable(QString("exit %1, stderr: %2").arg(result.nExitCode).arg(result.strErr)));
    if (out.isEmpty())
        QCOMPARE(result.strOut, QString());
    else
        QVERIFY2(result.strOut.startsWith(out), qPrintable(result.strOut));
    if (!err.isEmpty())
        QVERIFY2(result.strErr.contains(err), qPrintable(result.strErr));
    QCOMPARE(result.strErr.contains("window: "), window);
}

void CommandLineTest::aBadCommandLineInTheLanguage_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("err");
    // The parser's own words come from Qt's translations, the rest from the program's.
    QTest::newRow("de, an unknown switch")
        << "de" << QStringList({"-bogus"})
        << "korvane: Unbekannte Option 'bogus'.\n"
           "\u00bbkorvane --help\u00ab gibt weitere Informationen.\n";
    QTest::newRow("fr, printing without a file")
        << "fr" << QStringList({"-p"})
        << "korvane\u00a0: L\u2019impression a besoin du fichier \u00e0 imprimer.\n"
           "Saisissez \u00ab\u00a0korvane --help\u00a0\u00bb pour plus d\u2019informations.\n";
}

// Read before the language is known, and said in it all the same.
void CommandLineTest::aBadCommandLineInTheLanguage() {
    QFETCH(QString, language);
    QFETCH(QStringList, args);
    QFETCH(QString, err);
    QTemporaryDir root;
    const RUN_RESULT result = Run(kKorvane, args, root.path(), {"LC_ALL", "LC_MESSAGES", "LANG"},
                                  {"LANGUAGE=" + language});
    QCOMPARE(result.nExitCode, 1);
    QCOMPARE(result.strOut, QString());
    QCOMPARE(result.strErr, err);
}

void CommandLineTest::withoutADisplay_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("display");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out");
    const QString none;
    const QString dead = ":99999"; // a display number that no server has
    QTest::newRow("no display at all") << QStringList() << none << 1 << QString();
    QTest::newRow("no display, a file") << QStringList({"Loop.td4"}) << none << 1 << QString();
    QTest::newRow("a display that does not answer") << QStringList() << dead << 1 << QString();
    QTest::newRow("--help") << QStringList({"--help"}) << none << 0 << "Usage:";
    QTest::newRow("--help-all") << QStringList({"--help-all"}) << dead << 0 << "Usage:";
    QTest::newRow("--version") << QStringList({"--version"}) << none << 0
                               << "Vyx Track Korvane 0.4 beta\n";
}

void CommandLineTest::withoutADisplay() {
    QFETCH(QStringList, args);
    QFETCH(QString, display);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QTemporaryDir root;
    QStringList set;
    if (!display.isEmpty())
        set << "DISPLAY=" + display;
    const RUN_RESULT result =
        Run(kKorvane, args, root.path(), {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}, set);
    QVERIFY2(result.nExitCode == exitCode,
             qPrintable(QString("exit %1, stderr: %2").arg(result.nExitCode).arg(result.strErr)));
    if (exitCode == 0) {
        QVERIFY2(result.strOut.startsWith(out), qPrintable(result.strOut));
        QCOMPARE(result.strErr, QString());
        return;
    }
    // One line, none of the window system's own, with the way to a listing all the same.
    QCOMPARE(result.strOut, QString());
    QCOMPARE(result.strErr.count('\n'), 1);
    QVERIFY2(result.strErr.startsWith("korvane: cannot open a display"), qPrintable(result.strErr));
    QVERIFY2(result.strErr.contains("korvane-list"), qPrintable(result.strErr));
}

void CommandLineTest::helpAllAddsTheToolkitOptions() {
    QTemporaryDir root;
    const RUN_RESULT help = Run(kKorvane, {"--help"}, root.path());
    const RUN_RESULT all = Run(kKorvane, {"--help-all"}, root.path());
    QCOMPARE(all.nExitCode, 0);
    QVERIFY2(all.strOut.startsWith(help.strOut), qPrintable(all.strOut));
    QVERIFY(!help.strOut.contains("-platform NAME"));
    for (const char* pszOption : {"-platform NAME", "-display DISPLAY", "-style NAME"})
        QVERIFY2(all.strOut.contains(pszOption), pszOption);
    QVERIFY(!all.strErr.contains("window: "));
}

void CommandLineTest::aDesignOpensAndJoinsTheRecentFiles() {
    QTemporaryDir root;
    TempDir dir;
    const QString design =
        QString::fromStdString(dir.Write("Loop.td4", td4::EncodeDesign(Straight(3))));
    const RUN_RESULT result = Run(kAnswering, {design}, root.path());
    QCOMPARE(result.nExitCode, 0);
    QVERIFY2(result.strErr.contains("window: Loop.td4 - Vyx Track Korvane"),
             qPrintable(result.strErr));
    QVERIFY2(!result.strErr.contains("message: "), qPrintable(result.strErr));

    // Written back at exit, into the program's own settings file.
    QSettings settings(root.path() +
                           "/config/Local AppWizard-Generated Applications/Vyx Track Korvane.conf",
                       QSettings::IniFormat);
    QCOMPARE(settings.value("Recent File List/File1").toString(), design);
}

// A relative XDG_DATA_HOME or XDG_CONFIG_HOME is no folder at all: registration and the
// settings go under HOME, as without them, never into the folder the program started in.
void CommandLineTest::relativeBaseFoldersAreIgnored() {
    QTemporaryDir root;
    const QString work = root.path() + "/work";
    QVERIFY(QDir().mkpath(work));
    QProcessEnvironment env = PrivateEnvironment(root.path());
    env.insert("XDG_DATA_HOME", "data");
    env.insert("XDG_CONFIG_HOME", "config");
    for (const QStringList& args : {QStringList{"-dde"}, QStringList{"-unregister"}}) {
        QProcess process;
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(work);
        process.start(kKorvane, args);
        QVERIFY2(process.waitForFinished(10000), "did not end within 10 s");
        QCOMPARE(process.exitCode(), 0);
        QCOMPARE(QDir(work).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList());
        QCOMPARE(QFile::exists(root.path() + "/.local/share/applications/korvane.desktop"),
                 args.first() == "-dde");
    }
}

void CommandLineTest::anEndingSignalEndsCleanlyAndKeepsTheRecentFiles_data() {
    QTest::addColumn<int>("nSignal");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGHUP") << int(SIGHUP);
}

// A logout ends the program by a signal: the recent-file list is in the settings as soon as
// a design opens, and the program ends as when its window is closed.
void CommandLineTest::anEndingSignalEndsCleanlyAndKeepsTheRecentFiles() {
    QFETCH(int, nSignal);
    QTemporaryDir root;
    const QString design = root.path() + "/Loop.td4";
    {
        QFile file(design);
        QVERIFY(file.open(QIODevice::WriteOnly));
        const td4::Bytes bytes = td4::EncodeDesign(Straight(3));
        file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
    }
    const QString settings =
        root.path() + "/config/Local AppWizard-Generated Applications/Vyx Track Korvane.conf";
    const auto listed = [&] {
        QFile file(settings);
        return file.open(QIODevice::ReadOnly) && file.readAll().contains("Loop.td4");
    };
    QProcess process;
    process.setProcessEnvironment(PrivateEnvironment(root.path()));
    process.start(kKorvane, {design});
    QVERIFY(process.waitForStarted(10000));
    QTRY_VERIFY_WITH_TIMEOUT(listed(), 10000);
    QCOMPARE(::kill(pid_t(process.processId()), nSignal), 0);
    if (!process.waitForFinished(10000)) {
        process.kill();
        process.waitForFinished();
        QFAIL("did not end within 10 s of the signal");
    }
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);
    QVERIFY(listed());
}

void CommandLineTest::ddeRegistersAndUnregisterRemoves() {
    QTemporaryDir root;
    const QString entry = root.path() + "/data/applications/korvane.desktop";
    const QString package = root.path() + "/data/mime/packages/VyxTrackKorvane.Document.xml";
    QCOMPARE(Run(kKorvane, {"-dde"}, root.path()).nExitCode, 0);
    // Seeing both files here gives the later check its meaning: their absence then shows removal,
    // not that they were never written.
    QVERIFY(QFile::exists(entry));
    QVERIFY(QFile::exists(package));
    QCOMPARE(Run(kKorvane, {"-unregister"}, root.path()).nExitCode, 0);
    QVERIFY(!QFile::exists(entry));
    QVERIFY(!QFile::exists(package));
}

void CommandLineTest::ddeAndUnregisterLeaveOtherKindsOfFileAlone() {
    // A FIFO as the desktop entry; as root, mimeapps.list linked to a zero device as well,
    // which has no end to read to.
    QTemporaryDir root;
    const QString scratch = root.path() + "/scratch";
    const QString entry = root.path() + "/data/applications/korvane.desktop";
    const QString list = root.path() + "/config/mimeapps.list";
    QVERIFY(MakeInPlace(InPlace::fifo, entry, scratch));
    // The result is ignored because making a device node takes root. Without it the list stays as
    // it was, and listWas covers both cases.
    MakeInPlace(InPlace::linkToZeroNode, list, scratch);
    const QByteArray listWas = WhatIsAt(list);
    // Opening a FIFO to read blocks while it has no writer, so a program that tried to read the
    // entry would hang. Released() is asked after each switch.
    FifoWatchdog watchdog({entry});
    for (const char* pszSwitch : {"-dde", "-unregister"}) {
        const RUN_RESULT result = Run(kKorvane, {pszSwitch}, root.path());
        QVERIFY2(result.nExitCode == 0, qPrintable(pszSwitch + (": " + result.strErr)));
        QVERIFY2(!watchdog.Released(), pszSwitch);
        // Still a FIFO means that -dde did not write over it and -unregister did not delete it.
        QCOMPARE(WhatIsAt(entry), QByteArray("fifo"));
        QCOMPARE(WhatIsAt(list), listWas);
    }
    // Present only if the node could be made. Major 1, minor 5 is the zero device on Linux, so the
    // link's target was not replaced either.
    if (WhatIsAt(scratch + "/zero") != "absent")
        QCOMPARE(WhatIsAt(scratch + "/zero"), QByteArray("char 1:5"));
}

// The moc include that follows is needed because the Q_OBJECT class is declared in a source file
// and not in a header.
KORVANE_QT_TEST_MAIN(CommandLineTest)
#include "CommandLineTest.moc"
