// Keeps the open design in step with its file: the file and its folder are watched, so
// that a save in place, a replacement by rename, a removal and a return are all seen; where
// the folder itself is gone, the nearest folder above it that is there is watched until it
// comes back. Once the file has been still for a while and is no longer the version last
// read, the watcher asks for it to be read again. Only the file's own changes count: other
// files of a busy folder never hold the reading back.
#pragma once

#include "platform/MessageBox.h"

#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <QTimer>

#include <string>
#include <utility>
#include <vector>

// What tells one version of a file from the next without reading it.
struct FILE_STAMP {
    bool bExists = false;
    qint64 nSize = 0;
    qint64 nModified = 0; // last write, in ms since the epoch
    qint64 nChanged = 0;  // last change of its entry: a rename into place moves it too

    bool operator==(const FILE_STAMP&) const = default;
    static FILE_STAMP Of(const QString& strPath);
};

class CDocumentWatcher : public QObject {
    Q_OBJECT

public:
    // How long the file must have been left alone: an editor's save or a copy comes as
    // several changes, and only the last one counts.
    static constexpr int kSettleMs = 1000;

    explicit CDocumentWatcher(QObject* pParent = nullptr);
    ~CDocumentWatcher() override;

    // Watches the file at strPath, whose version last read is stamp. Taken before the
    // read, the stamp lets a change made during the read be seen.
    void Watch(const QString& strPath, const FILE_STAMP& stamp);
    void Stop();
    const QString& GetPath() const { return m_strPath; }
    // Asks again after another settle time: the file could not be read again now.
    void Postpone();

signals:
    // The file has settled into a version other than the one last read.
    void fileChanged(const QString& strPath);

private:
    void OnFileChange();
    void OnFolderChange();
    void OnSettled();
    // Inotify forgets a file that was removed or renamed over: watch it again if it is there.
    void WatchAgain();
    // A name that Qt cannot reach (one that is no text, on Linux) is watched through a
    // descriptor of its file, whose entry under /proc/self/fd Qt takes; opened again once the
    // name has come to name another file.
    void WatchThroughDescriptor();
    void CloseDescriptor();

    QFileSystemWatcher m_watcher;
    QTimer m_settle;
    QString m_strPath;
    int m_nFileFd = -1;  // the file of a name that Qt cannot reach, or -1
    QString m_strFdPath; // that descriptor's entry, as watched
    FILE_STAMP m_stamp;
    FILE_STAMP m_lastSeen; // the file as the last change that restarted the settle time left it
};

// The document's message box while reopens run: a message that a failed reopen of the file
// has already shown is not shown again, so a file that keeps failing says so once. Every
// other message, and every message outside a reopen, goes on to the person.
class CReopenMessages : public CMessageBox {
public:
    explicit CReopenMessages(CMessageBox& target) : m_target(target) {}

    void Show(std::string_view caption, const CMessage& message, MessageIcon icon) override;
    void ShowAboutFile(std::string_view caption, const CMessage& message, MessageIcon icon,
                       std::string_view strPath, int nOsError) override;
    std::string FileNameInText(std::string_view strPath) const override {
        return m_target.FileNameInText(strPath);
    }
    void SetReopening(bool bReopening) { m_bReopening = bReopening; }
    // The file opened, or another one did: its next failure is news again.
    void Forget() { m_shown.clear(); }

private:
    // Whether the message is one already shown while the file is read again.
    bool IsRepeated(std::string_view caption, const CMessage& message);

    CMessageBox& m_target;
    bool m_bReopening = false;
    std::vector<std::pair<std::string, CMessage>> m_shown; // caption and message
};
