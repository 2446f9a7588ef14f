// One window: korvane started again while one runs, as real processes on the offscreen
// platform, each test with a home, XDG folders and a session runtime folder of its own.
#include "AppTestSupport.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>

#include <csignal>
#include <filesystem>
#include <memory>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// korvane with its message boxes answered and every caption reported; it runs until its
// standard input ends (see AnsweringKorvane.cpp).
const QString kStaying = KORVANE_STAYING_PATH;
constexpr int kWaitMs = 30000; // only for a test that goes wrong

// Takes a bare file name, since the window's caption leaves out the folder.
QString Caption(const QString& strFileName) {
    return strFileName + " - Vyx Track Korvane";
}

// One start of the program, and what it wrote on stderr so far.
class Korvane {
public:
    // Returns once the process has been launched, not once its window shows. A test that depends
    // on the window has to call WaitFor() or WaitForListener() next.
    Korvane(const QProcessEnvironment& env, const QStringList& args,
            const QString& strFolder = QString()) {
        m_process.setProcessEnvironment(env);
        // waitForReadyRead() reports on the current read channel only, and WaitFor() looks for its
        // text on stderr. What comes on stdout stays buffered for Out().
        m_process.setReadChannel(QProcess::StandardError);
        if (!strFolder.isEmpty())
            m_process.setWorkingDirectory(strFolder);
        m_process.start(kStaying, args);
        m_process.waitForStarted(kWaitMs);
    }
    // A failed QVERIFY or QCOMPARE leaves the test at once, so this is what ends the processes of
    // a test that stops halfway.
    ~Korvane() {
        if (m_process.state() == QProcess::NotRunning)
            return;
        // A process halted by SIGSTOP could not notice that its input has ended. For one that is
        // running the signal changes nothing.
        Signal(SIGCONT);
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(5000)) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }

    // Reading empties the buffer of QProcess, so the pieces are gathered here and each check sees
    // the text from the start of the run.
    QString Err() {
        m_strErr += QString::fromLocal8Bit(m_process.readAllStandardError());
        return m_strErr;
    }
    // Waits until stderr holds the text.
    bool WaitFor(const QString& strText, int nMs = kWaitMs) {
        QDeadlineTimer deadline(nMs);
        while (!Err().contains(strText)) {
            // One more read before giving up, because the text may have arrived between the test
            // above and the end of the process.
            if (deadline.hasExpired() || m_process.state() == QProcess::NotRunning)
                return Err().contains(strText);
            // Waits in slices of at most 100 ms, so the state and the deadline are looked at again
            // soon. With 40 ms left it waits no more than 40.
            m_process.waitForReadyRead(int(qMin<qint64>(deadline.remainingTime(), 100)));
        }
        return true;
    }
    // Waits for the window of a start that found no program running: it listens, and so
    // has nothing to say about the socket.
    bool WaitForListener() { return WaitFor("window: ") && !Err().contains("korvane: "); }
    // Waits for the program to end by itself: its exit status, or -1 when it crashed or
    // is still running.
    int Finish(int nMs = kWaitMs) {
        // waitForFinished() is false for a process that has already ended, so the state is asked
        // first. Otherwise an early end would be taken for a timeout.
        if (m_process.state() != QProcess::NotRunning && !m_process.waitForFinished(nMs))
            return -1;
        Err();
        return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
    }
    // Lets the program close its window and end, as a person would.
    int Stop() {
        // The end of its input is the program's sign to quit. A halted program needs SIGCONT
        // before this, or Finish() runs into its time limit.
        m_process.closeWriteChannel();
        return Finish();
    }
    bool Running() const { return m_process.state() == QProcess::Running; }
    // The caption the window took last.
    QString LastTitle() {
        // The prefix "title: " is 7 characters long, so mid(7) leaves the caption alone. Without
        // such a line the result is empty.
        const QStringList lines = Err().split('\n').filter(QRegularExpression("^title: "));
        return lines.isEmpty() ? QString() : lines.last().mid(7);
    }
    void Signal(int nSignal) {
        // processId() is 0 once the process has ended, and kill() with 0 would signal the whole
        // process group of the test itself.
        if (m_process.processId() > 0)
            ::kill(pid_t(m_process.processId()), nSignal);
    }
    // Empties the buffer: a second call gives only what has come since.
    QString Out() { return QString::fromLocal8Bit(m_process.readAllStandardOutput()); }

private:
    QProcess m_process;
    QString m_strErr;
};

// A session of its own: the folders, the environment and a few designs.
struct Session {
    Session() : env(PrivateEnvironment(root.path())) {}

    QString Design(const QString& strName) const {
        return QString::fromStdString(
            dir.Write(strName.toStdString(), td4::EncodeDesign(Straight(3))));
    }
    QString Runtime() const { return root.path() + "/runtime"; }

    // Must stay above env: members are initialised in the order they are declared, and the
    // constructor builds env from root.path().
    QTemporaryDir root;
    TempDir dir;
    QProcessEnvironment env;
};

// Mode and owner of a file, not following a link.
struct stat Stat(const QString& strPath) {
    // Zeroed and filled without a look at lstat()'s result, so a path that is not there has mode 0
    // and fails the type and mode checks of the callers.
    struct stat st {};
    lstat(QFile::encodeName(strPath).constData(), &st);
    return st;
}

} // namespace

class HandOverTest : public QObject {
    Q_OBJECT
private slots:
    void aLaterStartHandsItsFileOver();
    void aFileThatFailsShowsItsMessageInTheRunningWindow();
    void aLaterStartHandsItsFolderOver();
    void aFolderWhoseNameIsNoTextIsHandedOverAndFollowed();
    void aKilledProgramIsTakenOver();
    void aStoppedProgramBlocksNoStart();
    void theEndpointIsPrivate_data();
    void theEndpointIsPrivate();
    void aFolderThatIsNotPrivateIsNotUsed_data();
    void aFolderThatIsNotPrivateIsNotUsed();
    void twentyStartsAtOnceMakeOneWindow();
    void newWindowStartsAProgramApart();
    void switchesThatEndAtOnceDoSoWhileOneRuns_data();
    void switchesThatEndAtOnceDoSoWhileOneRuns();
};

void HandOverTest::aLaterStartHandsItsFileOver() {
    Session s;
    const QString first = s.Design("First.td4");
    const QString later = s.Design("Later.td4");
    Korvane running(s.env, {first});
    // The first program must be listening before the next start, or the two would race for the
    // socket and either might get the window.
    QVERIFY2(running.WaitForListener(), qPrintable(running.Err()));
    QVERIFY(running.Err().contains("window: " + Caption("First.td4")));

    // Named relative to the later start's own folder.
    QElapsedTimer timer;
    timer.start();
    // The running program was started in a different folder, so the name has to be resolved
    // against the folder of this start before it can be opened there.
    Korvane start(s.env, {"Later.td4"}, QString::fromStdString(s.dir.path().string()));
    QCOMPARE(start.Finish(), 0);
    qInfo("the hand-over took %lld ms", timer.elapsed());
    QVERIFY2(!start.Err().contains("window: "), qPrintable(start.Err()));
    // The later start may end before the running window has opened the file, so the caption is
    // waited for.
    QVERIFY2(running.WaitFor("title: " + Caption("Later.td4")), qPrintable(running.Err()));

    // Without a file: the running window comes forward and keeps its design.
    Korvane plain(s.env, {});
    QCOMPARE(plain.Finish(), 0);
    QVERIFY2(!plain.Err().contains("window: "), qPrintable(plain.Err()));

    // A caption wrongly changed by the plain start would arrive a little later, so it gets time to
    // show up.
    QTest::qWait(100);
    QCOMPARE(running.LastTitle(), Caption("Later.td4"));
    // The program has to end before the settings are read, because the recent files are written at
    // exit.
    QCOMPARE(running.Stop(), 0);
    QSettings settings(s.root.path() +
                           "/config/Local AppWizard-Generated Applications/Vyx Track Korvane.conf",
                       QSettings::IniFormat);
    QCOMPARE(settings.value("Recent File List/File1").toString(), later);
    QCOMPARE(settings.value("Recent File List/File2").toString(), first);
}

void HandOverTest::aLaterStartHandsItsFolderOver() {
    Session s;
    const QString first = s.Design("First.td4");
    s.Design("Second.td4");
    Korvane running(s.env, {first});
    QVERIFY2(running.WaitForListener(), qPrintable(running.Err()));

    // The folder named relative to the later start's own folder, as a file would be.
    const std::filesystem::path folder = s.dir.path();
    Korvane start(s.env, {"."}, QString::fromStdString(folder.string()));
    QCOMPARE(start.Finish(), 0);
    QVERIFY2(!start.Err().contains("window: "), qPrintable(start.Err()));
    QVERIFY2(running.WaitFor("collection: 2 designs"), qPrintable(running.Err()));
    // The open design stays.
    QCOMPARE(running.LastTitle(), Caption("First.td4"));
    QCOMPARE(running.Stop(), 0);
}

void HandOverTest::aFolderWhoseNameIsNoTextIsHandedOverAndFollowed() {
    Session s;
    const QString first = s.Design("First.td4");
    const std::filesystem::path odd = s.dir.path() / "odd \xff name";
    std::filesystem::create_directory(odd);
    s.dir.Write("odd \xff name/one.td4", td4::EncodeDesign(Straight(3)));
    // The later start stands in it by a link and names it ".": its own folder, which the
    // system names by its bytes.
    std::filesystem::create_directory_symlink(odd, s.dir.path() / "plain");
    Korvane running(s.env, {first});
    QVERIFY2(running.WaitForListener(), qPrintable(running.Err()));
    Korvane start(s.env, {"."}, QString::fromStdString((s.dir.path() / "plain").string()));
    QCOMPARE(start.Finish(), 0);
    QVERIFY2(running.WaitFor("collection: 1 design\n"), qPrintable(running.Err()));

    // Watched by its bytes too.
    s.dir.Write("odd \xff name/two.td4", td4::EncodeDesign(Straight(4)));
    QVERIFY2(running.WaitFor("collection: 2 designs"), qPrintable(running.Err()));
    QCOMPARE(running.Stop(), 0);
}
void HandOverTest::aFileThatFailsShowsItsMessageInTheRunningWindow() {
    Session s;
    Korvane running(s.env, {s.Design("First.td4")});
    QVERIFY2(running.WaitForListener(), qPrintable(running.Err()));

    const QString missing = QString::fromStdString(s.dir.File("missing.td4"));
    Korvane start(s.env, {missing});
    QCOMPARE(start.Finish(), 0);
    QVERIFY2(running.WaitFor("message: Vyx Track Korvane: Cannot open " + missing),
             qPrintable(running.Err()));

    // The window stays and takes the next file.
    QVERIFY(running.Running());
    Korvane next(s.env, {s.Design("Next.td4")});
    QCOMPARE(next.Finish(), 0);
    QVERIFY2(running.WaitFor("title: " + Caption("Next.td4")), qPrintable(running.Err()));
    QCOMPARE(running.Stop(), 0);
}

void HandOverTest::aKilledProgramIsTakenOver() {
    Session s;
    auto pDead = std::make_unique<Korvane>(s.env, QStringList{s.Design("First.td4")});
    QVERIFY2(pDead->WaitForListener(), qPrintable(pDead->Err()));
    // SIGKILL cannot be caught, so the program gets no chance to remove its socket.
    pDead->Signal(SIGKILL);
    QCOMPARE(pDead->Finish(), -1);
    pDead.reset();
    // Without a socket left behind, the start below would meet an empty folder and prove nothing
    // about taking over.
    QVERIFY(QFileInfo::exists(s.Runtime() + "/korvane/offscreen.socket"));

    // The socket it left behind is replaced by the next start, which then takes files.
    Korvane next(s.env, {s.Design("Second.td4")});
    QVERIFY2(next.WaitFor("window: " + Caption("Second.td4")), qPrintable(next.Err()));
    QVERIFY2(!next.Err().contains("korvane: "), qPrintable(next.Err()));
    // Shows that the new program listens at the same place, not merely that it has a window.
    Korvane third(s.env, {s.Design("Third.td4")});
    QCOMPARE(third.Finish(), 0);
    QVERIFY2(next.WaitFor("title: " + Caption("Third.td4")), qPrintable(next.Err()));
    QCOMPARE(next.Stop(), 0);
}

void HandOverTest::aStoppedProgramBlocksNoStart() {
    Session s;
    Korvane stopped(s.env, {s.Design("First.td4")});
    QVERIFY2(stopped.WaitForListener(), qPrintable(stopped.Err()));
    // A halted process keeps its listening socket, and the system can still accept a connection
    // for it. The next start therefore has to give up on a missing answer, not on a refused
    // connection.
    stopped.Signal(SIGSTOP);

    QElapsedTimer timer;
    timer.start();
    Korvane next(s.env, {s.Design("Second.td4")});
    QVERIFY2(next.WaitFor("window: " + Caption("Second.td4")), qPrintable(next.Err()));
    qInfo("a start beside a stopped program showed its window after %lld ms", timer.elapsed());
    QVERIFY2(next.Err().contains("korvane: the running korvane does not answer"),
             qPrintable(next.Err() + "\nthe stopped one (" +
                        (stopped.Running() ? "running" : "ended") + "):\n" + stopped.Err()));

    // Woken again, the stopped program never opens what the other start opened itself.
    stopped.Signal(SIGCONT);
    // A request left waiting in the socket would be read about now, and the file would then be
    // open in both programs.
    QTest::qWait(500);
    QVERIFY2(!stopped.Err().contains("Second.td4"), qPrintable(stopped.Err()));
    QCOMPARE(next.Stop(), 0);
    QCOMPARE(stopped.Stop(), 0);
}

void HandOverTest::theEndpointIsPrivate_data() {
    QTest::addColumn<bool>("runtimeFolder"); // false: XDG_RUNTIME_DIR unset
    QTest::newRow("in the session's runtime folder") << true;
    QTest::newRow("in the temporary folder") << false;
}

void HandOverTest::theEndpointIsPrivate() {
    QFETCH(bool, runtimeFolder);
    Session s;
    QString folder = s.Runtime() + "/korvane";
    if (!runtimeFolder) {
        s.env.remove("XDG_RUNTIME_DIR");
        // Keeps the fallback inside this test's own root, so neither a real korvane of the same
        // user nor another test can be met there. Both changes must precede the first start, which
        // copies env.
        s.env.insert("TMPDIR", s.root.path() + "/tmp");
        QDir().mkpath(s.root.path() + "/tmp");
        // The user's number sets apart the folders of users who share one temporary folder: user
        // 1000 gets korvane-1000.
        folder = s.root.path() + QString("/tmp/korvane-%1").arg(geteuid());
    }
    Korvane running(s.env, {s.Design("First.td4")});
    QVERIFY2(running.WaitForListener(), qPrintable(running.Err()));

    const struct stat dir = Stat(folder);
    QVERIFY(S_ISDIR(dir.st_mode));
    // The mask 07777 takes in the set-id and sticky bits too, so the mode must be 0700 and nothing
    // more.
    QCOMPARE(dir.st_mode & 07777, mode_t(0700));
    QCOMPARE(dir.st_uid, geteuid());
    const struct stat socket = Stat(folder + "/offscreen.socket");
    QVERIFY(S_ISSOCK(socket.st_mode));
    // Only the bits for group and others are looked at. Those of the owner are left open.
    QCOMPARE(socket.st_mode & 077, mode_t(0));
    QCOMPARE(socket.st_uid, geteuid());
    QCOMPARE(Stat(folder + "/offscreen.lock").st_mode & 07777, mode_t(0600));

    Korvane start(s.env, {s.Design("Later.td4")});
    QCOMPARE(start.Finish(), 0);
    QVERIFY2(running.WaitFor("title: " + Caption("Later.td4")), qPrintable(running.Err()));
    QCOMPARE(running.Stop(), 0);
    // A program that ends in good order removes its socket, unlike the killed one above.
    QVERIFY(!QFileInfo::exists(folder + "/offscreen.socket"));
}

void HandOverTest::aFolderThatIsNotPrivateIsNotUsed_data() {
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("message");
    QTest::newRow("a folder others can read")
        << "open folder"
        << "/runtime/korvane: not a folder private to this user";
    QTest::newRow("a link to another folder")
        << "link"
        << "/runtime/korvane: not a folder private to this user";
    QTest::newRow("a runtime folder others can write")
        << "open runtime"
        << "/runtime: other users can change this folder";
}

void HandOverTest::aFolderThatIsNotPrivateIsNotUsed() {
    QFETCH(QString, setup);
    QFETCH(QString, message);
    Session s;
    const QString folder = s.Runtime() + "/korvane";
    const QString elsewhere = s.root.path() + "/elsewhere";
    if (setup == "open folder") {
        QDir().mkpath(folder);
        // The hex digits stand for owner, user, group and others, so 0x7755 is mode 0755. Others
        // can read and enter but not write, and that is already enough to refuse the folder.
        QVERIFY(QFile::setPermissions(folder, QFile::Permissions(0x7755)));
    } else if (setup == "link") {
        QDir().mkpath(elsewhere);
        // The target itself is private, so being a link is the only reason left to refuse it.
        QFile::setPermissions(elsewhere, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QVERIFY(QFile::link(elsewhere, folder));
    } else {
        // This is mode 0777. Whoever can write here can replace the korvane folder inside,
        // whatever the mode of that folder.
        QVERIFY(QFile::setPermissions(s.Runtime(), QFile::Permissions(0x7777)));
    }

    // Each start has a window of its own and says why; nothing is made in the folder.
    Korvane first(s.env, {s.Design("First.td4")});
    QVERIFY2(first.WaitFor("window: "), qPrintable(first.Err()));
    QVERIFY2(first.Err().contains("korvane: " + s.root.path() + message +
                                  "; this window takes no files from later starts."),
             qPrintable(first.Err()));
    Korvane second(s.env, {s.Design("Second.td4")});
    QVERIFY2(second.WaitFor("window: " + Caption("Second.td4")), qPrintable(second.Err()));
    QVERIFY(!first.Err().contains("Second.td4"));
    // QDir::System is needed to list sockets. In the setups that never make this folder the list
    // is empty as well, so the check holds for all three.
    QCOMPARE(QDir(elsewhere).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System),
             QStringList());
    if (setup == "open folder")
        QCOMPARE(QDir(folder).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System),
                 QStringList());
    QCOMPARE(first.Stop(), 0);
    QCOMPARE(second.Stop(), 0);
}

void HandOverTest::twentyStartsAtOnceMakeOneWindow() {
    constexpr int kStarts = 20;
    Session s;
    QStringList names;
    std::vector<std::unique_ptr<Korvane>> starts;
    for (int i = 0; i < kStarts; ++i) {
        // Two digits padded with zeros: Design01.td4 to Design20.td4.
        names << QString("Design%1.td4").arg(i + 1, 2, 10, QChar('0'));
        s.Design(names.back());
    }
    const QString folder = QString::fromStdString(s.dir.path().string());
    // The constructor waits only for the launch, so the starts overlap and compete for the one
    // socket.
    for (const QString& name : names)
        starts.push_back(std::make_unique<Korvane>(s.env, QStringList{name}, folder));

    // All but one end by themselves, with status 0 and no window.
    QDeadlineTimer deadline(kWaitMs);
    auto running = [&] {
        return std::count_if(starts.begin(), starts.end(), [](auto& p) { return p->Running(); });
    };
    // qWait() runs the event loop, through which QProcess learns that a child has ended. Running()
    // only reads the state, so a bare loop would not see it change.
    while (running() > 1 && !deadline.hasExpired())
        QTest::qWait(20);
    QCOMPARE(running(), 1);
    Korvane* pWindow = nullptr;
    for (auto& pStart : starts) {
        if (pStart->Running()) {
            pWindow = pStart.get();
            continue;
        }
        QCOMPARE(pStart->Finish(), 0);
        // Not even a warning is allowed: the starts that lost the race hand over in silence.
        QVERIFY2(pStart->Err().isEmpty(), qPrintable(pStart->Err()));
    }

    // The one window opened every file.
    QVERIFY2(pWindow->WaitFor("window: "), qPrintable(pWindow->Err()));
    // Whichever start won reports its own file as "window: " and the others as "title: ", so only
    // the caption is looked for. The line break makes it match to the end of the line.
    for (const QString& name : names)
        QVERIFY2(pWindow->WaitFor(Caption(name) + "\n"), qPrintable(name + "\n" + pWindow->Err()));
    QCOMPARE(pWindow->Err().count("window: "), 1);
    QVERIFY2(!pWindow->Err().contains("message: "), qPrintable(pWindow->Err()));
    QCOMPARE(pWindow->Stop(), 0);
}

void HandOverTest::newWindowStartsAProgramApart() {
    Session s;
    Korvane running(s.env, {s.Design("First.td4")});
    QVERIFY2(running.WaitForListener(), qPrintable(running.Err()));

    Korvane apart(s.env, {"--new-window", s.Design("Apart.td4")});
    QVERIFY2(apart.WaitFor("window: " + Caption("Apart.td4")), qPrintable(apart.Err()));

    // It does not listen either: the next start goes to the first program.
    Korvane start(s.env, {s.Design("Later.td4")});
    // Status 0 means that some program took the file, and the checks below show that it was the
    // first one.
    QCOMPARE(start.Finish(), 0);
    QVERIFY2(running.WaitFor("title: " + Caption("Later.td4")), qPrintable(running.Err()));
    QVERIFY(!running.Err().contains("Apart.td4"));
    QVERIFY(!apart.Err().contains("Later.td4"));
    QCOMPARE(apart.Stop(), 0);
    QCOMPARE(running.Stop(), 0);
}

// Both out and err are looked for anywhere in the output. An empty string is contained in any
// text, so it checks nothing.
void HandOverTest::switchesThatEndAtOnceDoSoWhileOneRuns_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");
    QTest::newRow("-p") << QStringList{"-p", "@DESIGN@"} << 2 << ""
                        << "nothing was printed: this program has no printing.";
    QTest::newRow("-pt") << QStringList{"-pt", "@DESIGN@", "Office", "drv", "lpt1"} << 2 << ""
                         << "nothing was sent to Office";
    QTest::newRow("-dde") << QStringList{"-dde"} << 0 << ""
                          << "";
    QTest::newRow("--version") << QStringList{"--version"} << 0 << "Vyx Track Korvane 0.4 beta"
                               << "";
    QTest::newRow("--help") << QStringList{"--help"} << 0 << "--new-window"
                            << "";
}

void HandOverTest::switchesThatEndAtOnceDoSoWhileOneRuns() {
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QString, err);
    Session s;
    Korvane running(s.env, {s.Design("First.td4")});
    QVERIFY2(running.WaitForListener(), qPrintable(running.Err()));
    args.replaceInStrings("@DESIGN@", s.Design("Other.td4"));

    Korvane start(s.env, args);
    QCOMPARE(start.Finish(), exitCode);
    QVERIFY2(start.Out().contains(out), qPrintable(start.Err()));
    QVERIFY2(start.Err().contains(err), qPrintable(start.Err()));
    QVERIFY(!start.Err().contains("window: "));
    // A file handed over by mistake would show up in the running window only after a moment.
    QTest::qWait(100);
    QVERIFY2(!running.Err().contains("Other.td4"), qPrintable(running.Err()));
    QCOMPARE(running.Stop(), 0);
}

KORVANE_QT_TEST_MAIN(HandOverTest)
#include "HandOverTest.moc"
