#include "app/DocumentWatcher.h"

#include <QDateTime>
#include <QFileInfo>

#include <algorithm>

FILE_STAMP FILE_STAMP::Of(const QString& strPath) {
    const QFileInfo info(strPath);
    if (!info.exists())
        return {};
    return {true, info.size(), info.lastModified().toMSecsSinceEpoch(),
            info.metadataChangeTime().toMSecsSinceEpoch()};
}

CDocumentWatcher::CDocumentWatcher(QObject* pParent) : QObject(pParent) {
    m_settle.setSingleShot(true);
    m_settle.setInterval(kSettleMs);
    connect(&m_settle, &QTimer::timeout, this, &CDocumentWatcher::OnSettled);
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, &CDocumentWatcher::OnFileChange);
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this,
            &CDocumentWatcher::OnFolderChange);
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
    while (!QFileInfo(strFolder).isDir()) {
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
    if (!m_watcher.files().contains(m_strPath) && QFileInfo::exists(m_strPath))
        m_watcher.addPath(m_strPath);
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
    if (now.bExists && now != m_stamp)
        emit fileChanged(m_strPath);
}

bool CReopenMessages::IsRepeated(std::string_view caption, std::string_view text) {
    if (!m_bReopening)
        return false;
    const std::pair<std::string, std::string> message(caption, text);
    if (std::find(m_shown.begin(), m_shown.end(), message) != m_shown.end())
        return true;
    m_shown.push_back(message);
    return false;
}

void CReopenMessages::Show(std::string_view caption, std::string_view text, MessageIcon icon) {
    if (!IsRepeated(caption, text))
        m_target.Show(caption, text, icon);
}

void CReopenMessages::ShowAboutFile(std::string_view caption, std::string_view text,
                                    MessageIcon icon, std::string_view strPath, int nOsError) {
    if (!IsRepeated(caption, text))
        m_target.ShowAboutFile(caption, text, icon, strPath, nOsError);
}

void CReopenMessages::ShowNamingFile(std::string_view caption, std::string_view text,
                                     MessageIcon icon, std::string_view strName) {
    if (!IsRepeated(caption, text))
        m_target.ShowNamingFile(caption, text, icon, strName);
}
