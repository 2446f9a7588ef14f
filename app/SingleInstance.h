// One window for a user's session. The first korvane of a session listens on a local socket
// in a folder that only this user can enter; a later start hands the running program the
// absolute path of its file (or nothing, to raise the window) and ends.
//
// Who listens is settled by a lock held for the listener's whole life, so that twenty
// starts at once make one listener, and a listener that died leaves nothing behind but a
// socket file that the next start replaces. A start never waits more than kAnswerTimeoutMs
// for a listener that is stopped or busy: then it opens a window of its own.
//
// The exchange, in bytes: the listener greets every connection with kGreeting; the later
// start sends one request, a 32-bit big-endian length and that many bytes of path; the
// listener answers kAccepted or kRefused and closes. Nothing but the path is taken.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <deque>
#include <string>

class QLocalServer;
class QLocalSocket;
class QTimer;
class QWidget;

class CSingleInstance : public QObject {
    Q_OBJECT

public:
    // How long a start waits for the running program to take its file.
    static constexpr int kAnswerTimeoutMs = 2000;
    // The longest path a request carries, in bytes, and the most requests waiting to be
    // opened; a request beyond either is refused.
    static constexpr int kMaxPathLength = 4096;
    static constexpr int kMaxWaitingRequests = 256;
    // Connections served at once, and how long one may take to send its request.
    static constexpr int kMaxConnections = 64;
    static constexpr int kRequestTimeoutMs = 3000;

    static constexpr char kGreeting[] = "VyxTrackKorvane/1\n";
    static constexpr char kAccepted = 'Y';
    static constexpr char kRefused = 'N';

    enum class Start {
        first,      // this program takes the later starts' files once it listens
        handedOver, // the running program took the file; this start ends
        alone,      // a window of its own that takes no files (m_strMessage says why)
    };

    // strDisplay: the X display named on the command line, if any. A start reaches only a
    // program on the same display.
    explicit CSingleInstance(const QString& strDisplay = QString(), QObject* pParent = nullptr);
    ~CSingleInstance() override;

    // Hands strPathName (absolute; empty to raise the window only) to the running program,
    // or, when none runs, makes this program the one that listens.
    Start Begin(const std::string& strPathName);
    // Once the window shows: takes the later starts' requests. False, with m_strMessage,
    // when the socket cannot be made.
    bool Listen();

    // The folder of the socket and the socket's full name, once Begin found them; empty when
    // the session has no private folder (m_strMessage says why).
    QString m_strFolder;
    QString m_strSocketName;
    QString m_strMessage;

signals:
    // A later start's file (empty: raise the window only), one at a time and never while a
    // modal window or a menu is open, so that an open never runs inside another.
    void openRequested(const std::string& strPathName);

private:
    enum class HandOver { taken, refused, notListening, noAnswer };
    bool FindEndpoint();
    HandOver TryHandOver(const QByteArray& request, int nTimeoutMs) const;
    // Takes the lock, and so the socket's name, when no other program holds it.
    bool TakeEndpoint();
    void OnNewConnection();
    void DispatchNext();

    QString m_strSessionKey; // the socket's name in the folder, without its ending
    int m_nLockFd = -1;
    void* m_hMutex = nullptr; // Windows: the session's mutex, the listener's lock
    bool m_bOwner = false;    // holds the lock: the one program that listens
    QLocalServer* m_pServer = nullptr;
    int m_nConnections = 0;
    std::deque<std::string> m_waiting; // requests accepted and not yet opened
    bool m_bDispatching = false;       // an open is running, maybe with a message box up
    QTimer* m_pModalPoll = nullptr;    // waits for a modal window to close
};

// What a request's bytes say: not yet all of it, a path (maybe empty), or garbage.
enum class RequestStatus { incomplete, valid, invalid };
RequestStatus ParseRequest(const QByteArray& data, std::string* pPathName);
QByteArray EncodeRequest(const std::string& strPathName);

// Brings the window back from the task bar, to the front and into focus.
void RaiseWindow(QWidget* pWindow);

#ifdef Q_OS_WIN
// The user's SID and the session's number ("S-1-5-21-...-1"); empty when unknown.
QString WindowsSessionName();
// A mutex of the session's namespace (nullptr when it cannot be made); taken, it is this
// thread's until closed or until the program ends, however it ends.
void* CreateSessionMutex(const QString& strName);
bool TakeSessionMutex(void* hMutex);
void CloseSessionMutex(void* hMutex);
// Whether the process at the other end of the pipe runs as this user.
bool PipeServerIsThisUser(qintptr nPipe);
#endif
