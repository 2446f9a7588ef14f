#include "app/SingleInstance.h"

#include "bridge/PathText.h"
#include "ui/StringTable.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <QtEndian>

#include <cstring>
#include <memory>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#endif

namespace {

constexpr qsizetype kHeaderSize = 4; // the path's length, big-endian
constexpr int kRetryMs = 20;         // between two tries while the listener starts up
constexpr int kModalPollMs = 50;     // while a modal window holds the requests back
constexpr qsizetype kMaxKeyLength = 64;

// What one connection has sent so far.
struct REQUEST {
    QByteArray data;
    bool bAnswered = false;
};

// What tells two sessions of one user apart: the windowing system and its display. A start
// on another display (ssh -X, a second X server) gets a window of its own there.
QString SessionKey(const QString& strDisplay) {
    const QString strPlatform = QGuiApplication::platformName();
    QString strName;
    if (strPlatform == QLatin1String("xcb")) {
        strName = strDisplay.isEmpty() ? qEnvironmentVariable("DISPLAY") : strDisplay;
        // ":0" and ":0.0" are the same display, named "xcb-0" here.
        const qsizetype nColon = strName.lastIndexOf(QLatin1Char(':'));
        const qsizetype nDot = strName.lastIndexOf(QLatin1Char('.'));
        if (nColon >= 0 && nDot > nColon)
            strName.truncate(nDot);
        if (nColon == 0)
            strName.remove(0, 1);
    } else if (strPlatform.startsWith(QLatin1String("wayland"))) {
        strName = qEnvironmentVariable("WAYLAND_DISPLAY", QStringLiteral("wayland-0"));
    }
    QString strKey = strPlatform.isEmpty() ? QStringLiteral("default") : strPlatform;
    if (!strName.isEmpty())
        strKey += QLatin1Char('-') + strName;
    for (QChar& c : strKey) {
        const char16_t u = c.unicode();
        const bool bPlain = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') ||
                            (u >= '0' && u <= '9') || u == '-' || u == '.';
        if (!bPlain)
            c = QLatin1Char('_');
    }
    return strKey.left(kMaxKeyLength);
}

#ifdef Q_OS_UNIX

// A folder that no other user can read, enter or fill: a real folder (no link), ours, with
// no access at all for group and others.
bool IsPrivateFolder(const QByteArray& path) {
    struct stat st {};
    return lstat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid() &&
           (st.st_mode & 077) == 0;
}

// A folder in which nobody else can rename or remove a folder of ours: one that only we (or
// root) can write, or a sticky one like /tmp.
bool IsSafeParent(const QByteArray& path) {
    struct stat st {};
    if (stat(path.constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return false;
    if (st.st_mode & S_ISVTX)
        return true;
    return (st.st_uid == geteuid() || st.st_uid == 0) && (st.st_mode & 022) == 0;
}

// The folder of the socket and its lock: "korvane" in the session's runtime folder, or,
// where the session names none, "korvane-UID" in the temporary folder. Made with mode
// 0700; one that exists must already be private.
QString PrivateFolder(QString* pError) {
    const QString strRuntime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    const bool bRuntime = strRuntime.startsWith(QLatin1Char('/'));
    const QString strParent = bRuntime ? strRuntime : QDir::tempPath();
    const QString strFolder = bRuntime ? strParent + QStringLiteral("/korvane")
                                       : strParent + QStringLiteral("/korvane-%1").arg(geteuid());
    if (!IsSafeParent(QByteArray::fromStdString(PathFromQString(strParent)))) {
        *pError = LoadString(IDS_FOLDER_OTHERS_CAN_CHANGE).arg(strParent);
        return QString();
    }
    const QByteArray folder = QByteArray::fromStdString(PathFromQString(strFolder));
    if (mkdir(folder.constData(), 0700) != 0 && errno != EEXIST) {
        *pError = strFolder + QStringLiteral(": ") + QStringFromSystemError(errno);
        return QString();
    }
    if (!IsPrivateFolder(folder)) {
        *pError = LoadString(IDS_FOLDER_NOT_PRIVATE).arg(strFolder);
        return QString();
    }
    return strFolder;
}

#endif

} // namespace

RequestStatus ParseRequest(const QByteArray& data, std::string* pPathName) {
    if (data.size() < kHeaderSize)
        return RequestStatus::incomplete;
    const quint32 nLength = qFromBigEndian<quint32>(data.constData());
    if (nLength > quint32(CSingleInstance::kMaxPathLength))
        return RequestStatus::invalid;
    const qsizetype nTotal = kHeaderSize + qsizetype(nLength);
    if (data.size() < nTotal)
        return RequestStatus::incomplete;
    if (data.size() > nTotal)
        return RequestStatus::invalid;
    const QByteArray path = data.mid(kHeaderSize);
    // A path that does not begin at the root would be read against a folder we do not know.
#ifdef Q_OS_WIN
    const auto isSlash = [&path](qsizetype i) { return path[i] == '/' || path[i] == '\\'; };
    const bool bAbsolute = (path.size() >= 3 && path[1] == ':' && isSlash(2)) ||
                           (path.size() >= 2 && isSlash(0) && isSlash(1));
#else
    const bool bAbsolute = !path.isEmpty() && path[0] == '/';
#endif
    if (!path.isEmpty() && (!bAbsolute || path.contains('\0')))
        return RequestStatus::invalid;
    *pPathName = path.toStdString();
    return RequestStatus::valid;
}

QByteArray EncodeRequest(const std::string& strPathName) {
    QByteArray request(kHeaderSize, '\0');
    qToBigEndian<quint32>(quint32(strPathName.size()), request.data());
    request.append(strPathName.data(), qsizetype(strPathName.size()));
    return request;
}

void RaiseWindow(QWidget* pWindow) {
    pWindow->setWindowState((pWindow->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    pWindow->show();
    pWindow->raise();
    pWindow->activateWindow();
}

CSingleInstance::CSingleInstance(const QString& strDisplay, QObject* pParent)
    : QObject(pParent), m_strSessionKey(SessionKey(strDisplay)) {}

CSingleInstance::~CSingleInstance() {
#ifdef Q_OS_UNIX
    if (m_nLockFd >= 0)
        close(m_nLockFd);
#elif defined(Q_OS_WIN)
    CloseSessionMutex(m_hMutex);
#endif
}

bool CSingleInstance::FindEndpoint() {
#ifdef Q_OS_UNIX
    m_strFolder = PrivateFolder(&m_strMessage);
    if (m_strFolder.isEmpty())
        return false;
    const QString strBase = m_strFolder + QLatin1Char('/') + m_strSessionKey;
    if (PathFromQString(strBase + QStringLiteral(".socket")).size() >=
        sizeof(sockaddr_un::sun_path)) {
        m_strMessage = LoadString(IDS_SOCKET_NAME_TOO_LONG).arg(m_strFolder);
        return false;
    }
    m_nLockFd = open(PathFromQString(strBase + QStringLiteral(".lock")).c_str(),
                     O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (m_nLockFd < 0) {
        m_strMessage = strBase + QStringLiteral(".lock: ") + QStringFromSystemError(errno);
        return false;
    }
    m_strSocketName = strBase + QStringLiteral(".socket");
    return true;
#elif defined(Q_OS_WIN)
    const QString strSession = WindowsSessionName();
    if (strSession.isEmpty())
        return false;
    const QString strBase =
        QStringLiteral("VyxTrackKorvane-") + strSession + QLatin1Char('-') + m_strSessionKey;
    m_hMutex = CreateSessionMutex(strBase);
    if (m_hMutex == nullptr)
        return false;
    m_strSocketName = strBase;
    return true;
#else
    // Sessions of this system have no private folder of ours: every start is on its own.
    return false;
#endif
}

bool CSingleInstance::TakeEndpoint() {
#ifdef Q_OS_UNIX
    // The lock is the file's, held until this program ends; the system lets go of it when
    // the program dies, however it dies.
    if (flock(m_nLockFd, LOCK_EX | LOCK_NB) != 0)
        return false;
    // Nobody listens: a socket that a program left behind when it died is ours now.
    QLocalServer::removeServer(m_strSocketName);
    m_bOwner = true;
    return true;
#elif defined(Q_OS_WIN)
    if (!TakeSessionMutex(m_hMutex))
        return false;
    m_bOwner = true;
    return true;
#else
    return false;
#endif
}

CSingleInstance::Start CSingleInstance::Begin(const std::string& strPathName) {
    if (!FindEndpoint())
        return Start::alone;
    const bool bCanSend = strPathName.size() <= std::size_t(kMaxPathLength);
    const QByteArray request = EncodeRequest(strPathName);
    QDeadlineTimer deadline(kAnswerTimeoutMs);
    for (;;) {
        if (TakeEndpoint())
            return Start::first;
        if (!bCanSend) {
            m_strMessage = LoadString(IDS_HANDOVER_PATH_TOO_LONG);
            return Start::alone;
        }
        const qint64 nLeft = deadline.remainingTime();
        if (nLeft <= 0)
            break;
        switch (TryHandOver(request, int(nLeft))) {
        case HandOver::taken:
            return Start::handedOver;
        case HandOver::refused:
            m_strMessage = LoadString(IDS_HANDOVER_NOT_TAKEN);
            return Start::alone;
        case HandOver::notListening:
            // Starting up, or on its way out: try again shortly.
            QThread::msleep(
                ulong(qMin<qint64>(kRetryMs, qMax<qint64>(deadline.remainingTime(), 0))));
            break;
        case HandOver::noAnswer:
            break;
        }
    }
    if (TakeEndpoint())
        return Start::first;
    m_strMessage = LoadString(IDS_HANDOVER_NO_ANSWER);
    return Start::alone;
}

CSingleInstance::HandOver CSingleInstance::TryHandOver(const QByteArray& request,
                                                       int nTimeoutMs) const {
    QDeadlineTimer deadline(nTimeoutMs);
    const auto left = [&deadline] { return int(qMax<qint64>(deadline.remainingTime(), 0)); };
    QLocalSocket socket;
    socket.connectToServer(m_strSocketName);
    if (!socket.waitForConnected(left()))
        return HandOver::notListening;
#ifdef Q_OS_WIN
    // Any user can make a pipe of any name: the file goes to this user's program only.
    if (!PipeServerIsThisUser(socket.socketDescriptor()))
        return HandOver::refused;
#endif

    // Nothing is sent before the greeting: a program that is stopped never gets a file that
    // this start then opens too.
    const QByteArray greeting(kGreeting);
    QByteArray received;
    while (received.size() < greeting.size()) {
        if (socket.bytesAvailable() == 0 && !socket.waitForReadyRead(left()))
            return socket.state() == QLocalSocket::ConnectedState ? HandOver::noAnswer
                                                                  : HandOver::notListening;
        received += socket.read(greeting.size() - received.size());
    }
    if (received != greeting)
        return HandOver::refused;

    socket.write(request);
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(left()))
            return HandOver::noAnswer;
    }
    while (socket.bytesAvailable() == 0) {
        if (!socket.waitForReadyRead(left()))
            return HandOver::noAnswer;
    }
    char cAnswer = 0;
    socket.getChar(&cAnswer);
    return cAnswer == kAccepted ? HandOver::taken : HandOver::refused;
}

bool CSingleInstance::Listen() {
    if (!m_bOwner)
        return false;
    m_pServer = new QLocalServer(this);
    m_pServer->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_pServer->listen(m_strSocketName)) {
        m_strMessage = m_strSocketName + QStringLiteral(": ") + m_pServer->errorString();
        delete m_pServer;
        m_pServer = nullptr;
#ifdef Q_OS_UNIX
        // Let the next start try, rather than wait for a listener that never comes.
        close(m_nLockFd);
        m_nLockFd = -1;
#elif defined(Q_OS_WIN)
        CloseSessionMutex(m_hMutex);
        m_hMutex = nullptr;
#endif
        m_bOwner = false;
        return false;
    }
    m_pModalPoll = new QTimer(this);
    m_pModalPoll->setSingleShot(true);
    m_pModalPoll->setInterval(kModalPollMs);
    connect(m_pModalPoll, &QTimer::timeout, this, &CSingleInstance::DispatchNext);
    connect(m_pServer, &QLocalServer::newConnection, this, &CSingleInstance::OnNewConnection);
    // A program on its way out takes no more files; the next start becomes the listener.
    connect(qApp, &QCoreApplication::aboutToQuit, m_pServer, &QLocalServer::close);
    return true;
}

void CSingleInstance::OnNewConnection() {
    while (QLocalSocket* pSocket = m_pServer->nextPendingConnection()) {
        if (m_nConnections >= kMaxConnections) {
            // The start tries again, or opens a window of its own.
            pSocket->abort();
            pSocket->deleteLater();
            continue;
        }
        ++m_nConnections;
        connect(pSocket, &QObject::destroyed, this, [this] { --m_nConnections; });
        connect(pSocket, &QLocalSocket::disconnected, pSocket, &QObject::deleteLater);
        QTimer::singleShot(kRequestTimeoutMs, pSocket, [pSocket] {
            pSocket->abort();
            pSocket->deleteLater();
        });

        auto pRequest = std::make_shared<REQUEST>();
        connect(pSocket, &QLocalSocket::readyRead, this, [this, pSocket, pRequest] {
            if (pRequest->bAnswered)
                return;
            // Never more than the longest request and one byte, which makes it garbage.
            const qsizetype nRoom = kHeaderSize + kMaxPathLength + 1 - pRequest->data.size();
            pRequest->data.append(pSocket->read(nRoom));
            std::string strPathName;
            const RequestStatus status = ParseRequest(pRequest->data, &strPathName);
            if (status == RequestStatus::incomplete)
                return;
            pRequest->bAnswered = true;
            const bool bTaken = status == RequestStatus::valid &&
                                m_waiting.size() < std::size_t(kMaxWaitingRequests);
            pSocket->putChar(bTaken ? kAccepted : kRefused);
            // Out now, before the file is opened: a slow open must not keep the later
            // start waiting past its bound, which would then open a second window.
            pSocket->flush();
            pSocket->disconnectFromServer();
            if (bTaken) {
                m_waiting.push_back(strPathName);
                QTimer::singleShot(0, this, &CSingleInstance::DispatchNext);
            }
        });
        pSocket->write(kGreeting, qsizetype(std::strlen(kGreeting)));
    }
}

void CSingleInstance::DispatchNext() {
    if (m_bDispatching || m_waiting.empty())
        return;
    // Under a dialog or an open menu the request waits: a dialog works on the document
    // that was there when it opened, and a menu shows the recent files of that moment.
    if (QApplication::activeModalWidget() != nullptr ||
        QApplication::activePopupWidget() != nullptr) {
        m_pModalPoll->start();
        return;
    }
    m_bDispatching = true;
    const std::string strPathName = m_waiting.front();
    m_waiting.pop_front();
    emit openRequested(strPathName);
    m_bDispatching = false;
    if (!m_waiting.empty())
        QTimer::singleShot(0, this, &CSingleInstance::DispatchNext);
}
