#include "app/DocumentWatcher.h"

#include "bridge/PathText.h"
#include "platform/Path.h"

#include <QDateTime>
#include <QFileInfo>

#include <algorithm>
#include <filesystem>
#include <system_error>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// Looked at through the path's own bytes: Qt's file functions miss a name that is no text.
bool IsFolder(const QString& strPath) {
    std::error_code ec;
    return std::filesystem::is_directory(NativePath(PathFromQString(strPath)), ec);
}

} // namespace

FILE_STAMP FILE_STAMP::Of(const QString& strPath) {
#ifdef Q_OS_UNIX
    struct stat st {};
    if (::stat(PathFromQString(strPath).c_str(), &st) != 0)
        return {};
    const auto ms = [](const timespec& t) {
        return qint64(t.tv_sec) * 1000 + qint64(t.tv_nsec) / 1000000;
    };
    return {true, qint64(st.st_size), ms(st.st_mtim), ms(st.st_ctim)};
#else
    const QFileInfo info(strPath);
    if (!info.exists())
        return {};
    return {true, info.size(), info.lastModified().toMSecsSinceEpoch(),
            info.metadataChangeTime().toMSecsSinceEpoch()};
#endif
}

CDocumentWatcher::CDocumentWatcher(QObject* pParent) : QObject(pParent) {
    m_settle.setSingleShot(true);
    m_settle.setInterval(kSettleMs);
    connect(&m_settle, &QTimer::timeout, this, &CDocumentWatcher::OnSettled);
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, &CDocumentWatcher::OnFileChange);
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this,
            &CDocumentWatcher::OnFolderChange);
}

CDocumentWatcher::~CDocumentWatcher() {
    CloseDescriptor();
}

void CDocumentWatcher::Watch(const QString& strPath, const FILE_STAMP& stamp) {
    if (strPath != m_strPath) {
        Stop();
        m_strPath = strPath;
    }
    m_stamp = stamp;
    m_lastSeen = stamp;
    WatchAgain();
}

void CDocumentWatcher::Stop() {
    m_settle.stop();
    const QStringList watched = m_watcher.files() + m_watcher.directories();
    if (!watched.isEmpty())
        m_watcher.removePaths(watched);
    CloseDescriptor();
    m_strPath.clear();
    m_stamp = {};
    m_lastSeen = {};
}

void CDocumentWatcher::Postpone() {
    if (!m_strPath.isEmpty())
        m_settle.start();
}

void CDocumentWatcher::WatchAgain() {
    // The design's folder, or the nearest one above it that is there.
    QString strFolder = QFileInfo(m_strPath).absolutePath();
    while (!IsFolder(strFolder)) {
        const QString strParent = QFileInfo(strFolder).absolutePath();
        if (strParent == strFolder)
            break;
        strFolder = strParent;
    }
    QStringList others = m_watcher.directories();
    others.removeAll(strFolder);
    if (!others.isEmpty())
        m_watcher.removePaths(others);
    if (!m_watcher.directories().contains(strFolder))
        m_watcher.addPath(strFolder);
    if (!QtReachesPath(m_strPath))
        WatchThroughDescriptor();
    else if (!m_watcher.files().contains(m_strPath) && QFileInfo::exists(m_strPath))
        m_watcher.addPath(m_strPath);
}

void CDocumentWatcher::WatchThroughDescriptor() {
#ifdef Q_OS_LINUX
    const std::string path = PathFromQString(m_strPath);
    struct stat named {};
    const bool bNamed = ::stat(path.c_str(), &named) == 0 && S_ISREG(named.st_mode);
    if (m_nFileFd >= 0) {
        struct stat held {};
        if (bNamed && ::fstat(m_nFileFd, &held) == 0 && held.st_dev == named.st_dev &&
            held.st_ino == named.st_ino)
            return;
        CloseDescriptor();
    }
    if (!bNamed)
        return;
    // Never blocking, and only a regular file: the name may have become a FIFO meanwhile.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return;
    struct stat held {};
    if (::fstat(fd, &held) != 0 || !S_ISREG(held.st_mode)) {
        ::close(fd);
        return;
    }
    m_nFileFd = fd;
    m_strFdPath = QStringLiteral("/proc/self/fd/%1").arg(fd);
    m_watcher.addPath(m_strFdPath);
#endif
}

void CDocumentWatcher::CloseDescriptor() {
#ifdef Q_OS_UNIX
    if (m_nFileFd < 0)
        return;
    if (m_watcher.files().contains(m_strFdPath))
        m_watcher.removePath(m_strFdPath);
    ::close(m_nFileFd);
    m_nFileFd = -1;
    m_strFdPath.clear();
#endif
}

void CDocumentWatcher::OnFileChange() {
    if (m_strPath.isEmpty())
        return;
    WatchAgain();
    m_lastSeen = FILE_STAMP::Of(m_strPath);
    m_settle.start();
}

// Something in the folder changed: it counts only where the design's own file did (came,
// went, was replaced or written), so that the settle time runs from the file's own last
// change.
void CDocumentWatcher::OnFolderChange() {
    if (m_strPath.isEmpty())
        return;
    WatchAgain();
    const FILE_STAMP now = FILE_STAMP::Of(m_strPath);
    if (now == m_lastSeen)
        return;
    m_lastSeen = now;
    m_settle.start();
}

void CDocumentWatcher::OnSettled() {
    if (m_strPath.isEmpty())
        return;
    WatchAgain();
    // A removed file leaves the design as it was read; its return is a change again.
    const FILE_STAMP now = FILE_STAMP::Of(m_strPath);
    // The stamp is not updated here. Until Watch is called with a newer one, each later check
    // signals again, which is what lets Postpone repeat a request.
    if (now.bExists && now != m_stamp)
        emit fileChanged(m_strPath);
}

bool CReopenMessages::IsRepeated(std::string_view caption, const CMessage& message) {
    if (!m_bReopening)
        return false;
    const std::pair<std::string, CMessage> shown(caption, message);
    if (std::find(m_shown.begin(), m_shown.end(), shown) != m_shown.end())
        return true;
    m_shown.push_back(shown);
    return false;
}

void CReopenMessages::Show(std::string_view caption, const CMessage& message, MessageIcon icon) {
    if (!IsRepeated(caption, message))
        m_target.Show(caption, message, icon);
}

void CReopenMessages::ShowAboutFile(std::string_view caption, const CMessage& message,
                                    MessageIcon icon, std::string_view strPath, int nOsError) {
    if (!IsRepeated(caption, message))
        m_target.ShowAboutFile(caption, message, icon, strPath, nOsError);
}
