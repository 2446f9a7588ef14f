// Watches a set of folders, never their files: a file created, removed, renamed, written
// and closed, or given new attributes in a watched folder is a change of that folder. The
// set is changed by difference, a few thousand watches per turn of the event loop, so that
// tens of thousands of folders never hold the window up.
#pragma once

#include <QObject>
#include <QTimer>

#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

class CFolderWatcher : public QObject {
    Q_OBJECT
public:
    explicit CFolderWatcher(QObject* pParent = nullptr);
    ~CFolderWatcher() override;

    // Watches exactly these folders (paths in the system's encoding) from now on, and the
    // folder above the first of them for that folder's own name: a folder moved away
    // changes nothing inside it.
    void SetFolders(const std::vector<std::string>& folders);
    void Clear() { SetFolders({}); }
    // The folders asked for, watched or still to be.
    const std::unordered_set<std::string>& Folders() const { return m_wanted; }
    // No watch is still to be added or removed.
    bool IsSettled() const { return m_toAdd.empty() && m_toRemove.empty(); }

    // Watches to add or remove in one turn: each costs a system call or two.
    static constexpr std::size_t kWatchesPerTurn = 1000;
    static constexpr std::size_t kWatchesAtOnce = 64;

signals:
    // Something in one of the folders changed, or the folder itself went.
    void changed();

private:
    void Step();

    struct ENGINE;
    std::unique_ptr<ENGINE> m_pEngine;
    std::unordered_set<std::string> m_wanted;
    std::unordered_set<std::string> m_watched;
    std::string m_strParent; // watched for the name of the first folder only
    bool m_bParentWatched = false;
    std::vector<std::string> m_toAdd;
    std::vector<std::string> m_toRemove;
    QTimer m_step;
};
