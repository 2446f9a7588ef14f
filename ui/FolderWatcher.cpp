#include "ui/FolderWatcher.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>

#ifdef __linux__
#include <QSocketNotifier>

#include <cerrno>

#include <sys/inotify.h>
#include <unistd.h>
#else
#include "bridge/PathText.h"

#include <QFileSystemWatcher>
#endif

namespace {

#ifdef _WIN32
constexpr std::string_view kSeparators = "\\/";
#else
constexpr std::string_view kSeparators = "/";
#endif

} // namespace

#ifdef __linux__
// inotify by hand: Qt's watcher sees no file written in place in a watched folder, and it
// takes a path as text, which a name that is no valid UTF-8 does not survive.
struct CFolderWatcher::ENGINE {
    explicit ENGINE(CFolderWatcher& owner) : fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        if (fd < 0)
            return;
        pNotifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
        QObject::connect(pNotifier.get(), &QSocketNotifier::activated, &owner, [this, &owner] {
            if (Drain())
                emit owner.changed();
        });
    }
    ~ENGINE() {
        pNotifier.reset();
        if (fd >= 0)
            ::close(fd);
    }
    // strName: only a change of the entry of this name counts, none for any.
    bool Add(const std::string& strFolder, const std::string& strName = {}) {
        if (fd < 0)
            return false;
        constexpr std::uint32_t kMask = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO |
                                        IN_CLOSE_WRITE | IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF |
                                        IN_ONLYDIR;
        const int wd = ::inotify_add_watch(fd, strFolder.c_str(), kMask);
        if (wd < 0)
            return false;
        // Two paths can name one folder (a link, a bind mount): it keeps one watch.
        folderOf[wd] = {strFolder, strName};
        watchOf[strFolder] = wd;
        return true;
    }
    void Remove(const std::string& strFolder) {
        const auto it = watchOf.find(strFolder);
        if (it == watchOf.end())
            return;
        const int wd = it->second;
        watchOf.erase(it);
        const auto itFolder = folderOf.find(wd);
        if (itFolder != folderOf.end() && itFolder->second.strPath == strFolder) {
            folderOf.erase(itFolder);
            ::inotify_rm_watch(fd, wd);
        }
    }
    // Reads every event waiting; true when one was a change.
    bool Drain() {
        alignas(inotify_event) char buffer[16384];
        bool bChanged = false;
        for (;;) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n <= 0)
                break;
            for (ssize_t i = 0; i < n;) {
                const auto* pEvent = reinterpret_cast<const inotify_event*>(buffer + i);
                if (pEvent->mask & IN_IGNORED) {
                    // The folder went, or its watch was removed.
                    const auto it = folderOf.find(pEvent->wd);
                    if (it != folderOf.end()) {
                        watchOf.erase(it->second.strPath);
                        folderOf.erase(it);
                    }
                } else {
                    const auto it = folderOf.find(pEvent->wd);
                    const bool bOther = it != folderOf.end() && !it->second.strName.empty() &&
                                        pEvent->len > 0 && it->second.strName != pEvent->name;
                    // An overflow (IN_Q_OVERFLOW) is a change of everything.
                    bChanged = bChanged || !bOther;
                }
                i += static_cast<ssize_t>(sizeof(inotify_event) + pEvent->len);
            }
        }
        return bChanged;
    }

    struct WATCH {
        std::string strPath;
        std::string strName;
    };
    int fd;
    std::unique_ptr<QSocketNotifier> pNotifier;
    std::unordered_map<int, WATCH> folderOf;
    std::unordered_map<std::string, int> watchOf;
};
#else
// Elsewhere the system's folder watch sees files written in place, and Qt's watcher serves.
struct CFolderWatcher::ENGINE {
    explicit ENGINE(CFolderWatcher& owner) {
        QObject::connect(&watcher, &QFileSystemWatcher::directoryChanged, &owner,
                         [&owner] { emit owner.changed(); });
    }
    bool Add(const std::string& strFolder, const std::string& = {}) {
        return watcher.addPath(QStringFromPath(strFolder));
    }
    void Remove(const std::string& strFolder) { watcher.removePath(QStringFromPath(strFolder)); }
    QFileSystemWatcher watcher;
};
#endif

CFolderWatcher::CFolderWatcher(QObject* pParent)
    : QObject(pParent), m_pEngine(std::make_unique<ENGINE>(*this)) {
    m_step.setInterval(0);
    connect(&m_step, &QTimer::timeout, this, &CFolderWatcher::Step);
}

CFolderWatcher::~CFolderWatcher() = default;

void CFolderWatcher::SetFolders(const std::vector<std::string>& folders) {
    std::string strParent;
    std::string strName;
    if (!folders.empty()) {
        const std::string& strTop = folders.front();
        const std::size_t nEnd = strTop.find_last_not_of(kSeparators);
        const std::size_t nSlash =
            nEnd == std::string::npos ? nEnd : strTop.find_last_of(kSeparators, nEnd);
        if (nSlash != std::string::npos && nEnd != std::string::npos) {
            strParent = strTop.substr(0, std::max<std::size_t>(nSlash, 1));
            strName = strTop.substr(nSlash + 1, nEnd - nSlash);
        }
    }
    // "C:" names the drive's current folder; its top is "C:\\".
    if (strParent.ends_with(':'))
        strParent += kSeparators.front();
    if (strParent != m_strParent || !m_bParentWatched) {
        if (m_bParentWatched && !m_watched.contains(m_strParent))
            m_pEngine->Remove(m_strParent);
        m_strParent = strParent;
        m_bParentWatched = !m_strParent.empty() && !m_watched.contains(m_strParent) &&
                           m_pEngine->Add(m_strParent, strName);
    }
    m_wanted = std::unordered_set<std::string>(folders.begin(), folders.end());
    m_toRemove.clear();
    for (const std::string& strFolder : m_watched) {
        if (!m_wanted.contains(strFolder))
            m_toRemove.push_back(strFolder);
    }
    m_toAdd.clear();
    // The first folders given (the top one first) are watched first.
    for (auto it = folders.rbegin(); it != folders.rend(); ++it) {
        if (!m_watched.contains(*it))
            m_toAdd.push_back(*it);
    }
    // A few at once (the top folder before it is listed); many a stretch per turn from the
    // next one on, after whatever else this turn does.
    if (m_toAdd.size() + m_toRemove.size() <= kWatchesAtOnce)
        Step();
    if (!IsSettled())
        m_step.start();
}

void CFolderWatcher::Step() {
    std::size_t nLeft = kWatchesPerTurn;
    for (; nLeft > 0 && !m_toRemove.empty(); --nLeft) {
        m_watched.erase(m_toRemove.back());
        if (m_toRemove.back() != m_strParent || !m_bParentWatched)
            m_pEngine->Remove(m_toRemove.back());
        m_toRemove.pop_back();
    }
    for (; nLeft > 0 && !m_toAdd.empty(); --nLeft) {
        // A folder that is not there now is tried again with the next set.
        if (m_pEngine->Add(m_toAdd.back()))
            m_watched.insert(std::move(m_toAdd.back()));
        m_toAdd.pop_back();
    }
    if (IsSettled())
        m_step.stop();
}
