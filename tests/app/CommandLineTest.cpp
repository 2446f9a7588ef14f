// The command line: what each form asks for, and what the program does with it when it
// runs as a process (its exit status, its output, whether its window shows).
#include "AppTestSupport.h"
#include "UserFileFixtures.h"

#include "app/CommandLine.h"

#include <QProcess>

namespace {

using Args = std::vector<std::string>;

// The real program, and the same program with its message boxes answered and its window
// closed once shown (see AnsweringKorvane.cpp).
const QString kKorvane = KORVANE_PATH;
const QString kAnswering = KORVANE_ANSWERING_PATH;

struct RUN_RESULT {
    int nExitCode = -1;
    QString strOut;
    QString strErr;
};

// Runs a program with a home and XDG folders of its own under root; every run ends within a
// second, so one that has not ended after 10 s is killed.
RUN_RESULT Run(const QString& program, const QStringList& args, const QString& root) {
    QProcess process;
    process.setProcessEnvironment(PrivateEnvironment(root));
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
    void aDesignOpensAndJoinsTheRecentFiles();
    void ddeRegistersAndUnregisterRemoves();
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
    QTest::newRow("--version") << Args{"--version"} << int(C::ShowVersion) << QByteArray()
                               << QString();
}

void CommandLineTest::parse() {
    QFETCH(Args, args);
    QFETCH(int, command);
    QFETCH(QByteArray, file);
    QFETCH(QString, printer);
    args.insert(args.begin(), "korvane");
    const CCommandLineInfo info = ParseCommandLine(args);
    QCOMPARE(int(info.m_nShellCommand), command);
    QCOMPARE(QByteArray::fromStdString(info.m_strFileName), file);
    QCOMPARE(info.m_strPrinterName, printer);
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
    QTest::newRow("--help") << kKorvane << QStringList({"--help"}) << 0 << "Usage:"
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
    for (QString* p : {&out, &err})
        p->replace("@DESIGN@", design).replace("@MISSING@", missing);
    for (QString& arg : args)
        arg.replace("@DESIGN@", design).replace("@MISSING@", missing);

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

void CommandLineTest::ddeRegistersAndUnregisterRemoves() {
    QTemporaryDir root;
    const QString entry = root.path() + "/data/applications/korvane.desktop";
    const QString package = root.path() + "/data/mime/packages/VyxTrackKorvane.Document.xml";
    QCOMPARE(Run(kKorvane, {"-dde"}, root.path()).nExitCode, 0);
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
    MakeInPlace(InPlace::linkToZeroNode, list, scratch);
    const QByteArray listWas = WhatIsAt(list);
    FifoWatchdog watchdog({entry});
    for (const char* pszSwitch : {"-dde", "-unregister"}) {
        const RUN_RESULT result = Run(kKorvane, {pszSwitch}, root.path());
        QVERIFY2(result.nExitCode == 0, qPrintable(pszSwitch + (": " + result.strErr)));
        QVERIFY2(!watchdog.Released(), pszSwitch);
        QCOMPARE(WhatIsAt(entry), QByteArray("fifo"));
        QCOMPARE(WhatIsAt(list), listWas);
    }
    if (WhatIsAt(scratch + "/zero") != "absent")
        QCOMPARE(WhatIsAt(scratch + "/zero"), QByteArray("char 1:5"));
}

KORVANE_QT_TEST_MAIN(CommandLineTest)
#include "CommandLineTest.moc"
