// The listener of the one window, in the test's own process: what a request may carry and
// what it is answered, the window raised, and requests held back while a modal window is
// open. HandOverTest runs the same through real processes.
#include "AppTestSupport.h"

#include "app/Resource.h"
#include "app/SingleInstance.h"

#include <QAction>
#include <QDialog>
#include <QEventLoop>
#include <QLocalSocket>
#include <QtEndian>

namespace {

QByteArray Header(quint32 nLength) {
    QByteArray header(4, '\0');
    qToBigEndian<quint32>(nLength, header.data());
    return header;
}

// Serves the event loop, and so the listener in this thread, until the socket has n bytes
// to read or is closed; false when it has fewer.
bool WaitForBytes(QLocalSocket& socket, qint64 n, int nMs) {
    const auto done = [&] {
        return socket.bytesAvailable() >= n || socket.state() == QLocalSocket::UnconnectedState;
    };
    QEventLoop loop;
    QObject::connect(&socket, &QLocalSocket::readyRead, &loop, [&] {
        if (done())
            loop.quit();
    });
    QObject::connect(&socket, &QLocalSocket::disconnected, &loop, &QEventLoop::quit);
    QTimer::singleShot(nMs, &loop, &QEventLoop::quit);
    if (!done())
        loop.exec();
    return socket.bytesAvailable() >= n;
}

// Sends bytes as a later start would and returns the listener's answer, or 0 when it
// closed the connection without one.
char Send(const QString& socketName, const QByteArray& bytes) {
    QLocalSocket socket;
    socket.connectToServer(socketName);
    const QByteArray greeting(CSingleInstance::kGreeting);
    if (!WaitForBytes(socket, greeting.size(), 5000) || socket.read(greeting.size()) != greeting)
        return 0;
    socket.write(bytes);
    char cAnswer = 0;
    if (!WaitForBytes(socket, 1, CSingleInstance::kRequestTimeoutMs + 5000))
        return 0;
    socket.getChar(&cAnswer);
    return cAnswer;
}

// The application with its listener, as the first program of a session starts.
struct ListeningApp : AppFixture {
    ListeningApp() {
        if (instance.Begin(std::string()) == CSingleInstance::Start::first && instance.Listen())
            QObject::connect(&instance, &CSingleInstance::openRequested, pApp.get(),
                             &CKorvaneApp::OnShellOpen);
    }
    QString Title() const { return Frame()->windowTitle(); }

    CSingleInstance instance;
};

const QString kUntitled = "Untitled - Vyx Track Korvane";
const QString kLoop = "Loop.td4 - Vyx Track Korvane";

} // namespace

class SingleInstanceTest : public QObject {
    Q_OBJECT
private slots:
    void requests_data();
    void requests();
    void anEmptyRequestRaisesTheWindow();
    void theAnswerGoesOutBeforeTheFileOpens();
    void requestsWaitWhileAModalWindowIsOpen();
};

void SingleInstanceTest::requests_data() {
    QTest::addColumn<QByteArray>("path");  // @DESIGN@: a design's full path
    QTest::addColumn<qint64>("declared");  // the length sent; -1: the path's
    QTest::addColumn<QByteArray>("extra"); // sent after the path
    QTest::addColumn<char>("answer");      // 0: closed without an answer
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("messages");
    const QByteArray longest = "/" + QByteArray(CSingleInstance::kMaxPathLength - 1, 'a');
    QTest::newRow("a design") << QByteArray("@DESIGN@") << -1LL << QByteArray() << 'Y' << kLoop
                              << 0;
    QTest::newRow("no path: raise only")
        << QByteArray() << -1LL << QByteArray() << 'Y' << kUntitled << 0;
    QTest::newRow("the longest path, a file that is not there")
        << longest << -1LL << QByteArray() << 'Y' << kUntitled << 1;
    QTest::newRow("one byte longer")
        << longest + "a" << -1LL << QByteArray() << 'N' << kUntitled << 0;
    QTest::newRow("a length past every bound")
        << QByteArray() << 0xFFFFFFFFLL << QByteArray() << 'N' << kUntitled << 0;
    QTest::newRow("a relative path")
        << QByteArray("Loop.td4") << -1LL << QByteArray() << 'N' << kUntitled << 0;
    QTest::newRow("a NUL in the path")
        << QByteArray("@DESIGN@\0x", 10) << -1LL << QByteArray() << 'N' << kUntitled << 0;
    QTest::newRow("bytes after the request")
        << QByteArray("@DESIGN@") << -1LL << QByteArray("/b") << 'N' << kUntitled << 0;
    QTest::newRow("a request that never ends")
        << QByteArray("/ab") << 10LL << QByteArray() << char(0) << kUntitled << 0;
}

void SingleInstanceTest::requests() {
    QFETCH(QByteArray, path);
    QFETCH(qint64, declared);
    QFETCH(QByteArray, extra);
    QFETCH(char, answer);
    QFETCH(QString, title);
    QFETCH(int, messages);
    ListeningApp f;
    QVERIFY2(!f.instance.m_strSocketName.isEmpty(), qPrintable(f.instance.m_strMessage));
    path.replace("@DESIGN@", QByteArray::fromStdString(f.Write("Loop.td4", Straight(3))));
    const QByteArray request =
        Header(quint32(declared < 0 ? path.size() : declared)) + path + extra;

    QCOMPARE(Send(f.instance.m_strSocketName, request), answer);
    QTRY_COMPARE(f.Title(), title);
    QTest::qWait(50);
    QCOMPARE(f.Title(), title);
    QCOMPARE(int(f.messages.shown.size()), messages);

    // The listener serves the next start whatever the last one sent.
    QCOMPARE(Send(f.instance.m_strSocketName, EncodeRequest(f.Write("Next.td4", Straight(1)))),
             'Y');
    QTRY_COMPARE(f.Title(), QString("Next.td4 - Vyx Track Korvane"));
}

// A slow open (a large design under load) must not hold the answer back past the later
// start's wait: the start has its answer before the running program begins to open.
void SingleInstanceTest::theAnswerGoesOutBeforeTheFileOpens() {
    ListeningApp f;
    QVERIFY2(!f.instance.m_strSocketName.isEmpty(), qPrintable(f.instance.m_strMessage));
    QLocalSocket later;
    bool bOpened = false;
    bool bAnsweredFirst = false;
    // Reads the later start's socket straight from the system while the open runs: the
    // listener cannot write anything now, so only an answer already sent is there.
    QObject::connect(&f.instance, &CSingleInstance::openRequested, &f.instance, [&] {
        bOpened = true;
        bAnsweredFirst =
            later.bytesAvailable() > 0 || later.waitForReadyRead(CSingleInstance::kAnswerTimeoutMs);
    });
    later.connectToServer(f.instance.m_strSocketName);
    const QByteArray greeting(CSingleInstance::kGreeting);
    QVERIFY(WaitForBytes(later, greeting.size(), 5000));
    QCOMPARE(later.read(greeting.size()), greeting);
    later.write(EncodeRequest(f.Write("Loop.td4", Straight(3))));
    QTRY_VERIFY(bOpened);
    QVERIFY(bAnsweredFirst);
    char cAnswer = 0;
    QVERIFY(later.getChar(&cAnswer));
    QCOMPARE(cAnswer, CSingleInstance::kAccepted);
}

void SingleInstanceTest::anEmptyRequestRaisesTheWindow() {
    ListeningApp f;
    f.Frame()->showMinimized();
    QTRY_VERIFY(f.Frame()->isMinimized());
    QCOMPARE(Send(f.instance.m_strSocketName, EncodeRequest(std::string())), 'Y');
    QTRY_VERIFY(!f.Frame()->isMinimized());
    QTRY_VERIFY(f.Frame()->isActiveWindow());
    QCOMPARE(f.Title(), kUntitled);
}

void SingleInstanceTest::requestsWaitWhileAModalWindowIsOpen() {
    ListeningApp f;
    const std::string design = f.Write("Loop.td4", Straight(3));
    int nOpened = 0;
    QObject::connect(&f.instance, &CSingleInstance::openRequested, [&] { ++nOpened; });
    bool bAnswered = false;
    WhenShown<QDialog>([&](QDialog* pDialog) {
        // Taken while the About box is up, and not opened under it; past the bound of
        // waiting requests a start is refused and opens its file itself.
        for (int i = 0; i < CSingleInstance::kMaxWaitingRequests; ++i)
            QCOMPARE(Send(f.instance.m_strSocketName, EncodeRequest(design)), 'Y');
        QCOMPARE(Send(f.instance.m_strSocketName, EncodeRequest(design)), 'N');
        QTest::qWait(200);
        QCOMPARE(nOpened, 0);
        QCOMPARE(f.Title(), kUntitled);
        bAnswered = true;
        pDialog->accept();
    });
    f.Action(ID_APP_ABOUT)->trigger();
    QVERIFY(bAnswered);
    QTRY_COMPARE(nOpened, CSingleInstance::kMaxWaitingRequests);
    QCOMPARE(f.Title(), kLoop);
    QCOMPARE(f.messages.shown.size(), std::size_t(0));
}

KORVANE_QT_TEST_MAIN(SingleInstanceTest)
#include "SingleInstanceTest.moc"
