#include "platform/NewFile.h"

#include <chrono>
#include <cstdint>
#include <random>

#ifdef _WIN32
#include <process.h>
#else
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <iterator>
#include <mutex>
#include <set>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

constexpr std::string_view kNewFilePrefix = ".korvane-";
constexpr int kNewFileLetters = 8;

int ProcessNumber() {
#ifdef _WIN32
    return _getpid();
#else
    return static_cast<int>(::getpid());
#endif
}

} // namespace

std::string NewFileName() {
    static std::mt19937_64 engine(
        std::random_device{}() ^
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string strName = std::string(kNewFilePrefix) + std::to_string(ProcessNumber()) + "-";
    for (int i = 0; i < kNewFileLetters; ++i)
        strName += kLetters[engine() % (sizeof kLetters - 1)];
    return strName;
}

int WriterOfNewFile(std::string_view name) {
    if (!name.starts_with(kNewFilePrefix))
        return -1;
    name.remove_prefix(kNewFilePrefix.size());
    const std::size_t nDash = name.find('-');
    if (nDash == 0 || nDash == std::string_view::npos || nDash > 9 ||
        name.size() - nDash - 1 != static_cast<std::size_t>(kNewFileLetters))
        return -1;
    int nProcess = 0;
    for (std::size_t i = 0; i < nDash; ++i) {
        if (name[i] < '0' || name[i] > '9')
            return -1;
        nProcess = nProcess * 10 + (name[i] - '0');
    }
    for (const char c : name.substr(nDash + 1)) {
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')))
            return -1;
    }
    return nProcess;
}

#ifndef _WIN32

namespace {

// The new files of this process, by name, for the signal handler: each slot is free (0),
// being filled (1) or holds a name (2).
constexpr int kPendingSlots = 8;
struct PENDING_NAME {
    std::atomic<int> nState{0};
    char szPath[PATH_MAX];
};
PENDING_NAME g_pending[kPendingSlots];

constexpr int kCleanedSignals[] = {SIGINT, SIGTERM, SIGHUP};
struct sigaction g_previousActions[std::size(kCleanedSignals)];

// Ends the program as the signal would have, without the new files it was writing. Where
// the program had a handler of its own, that handler decides: the program goes on and
// removes its new files itself.
extern "C" void RemoveNewFilesOnSignal(int nSignal, siginfo_t* pInfo, void* pContext) {
    const int nSavedErrno = errno;
    for (std::size_t i = 0; i < std::size(kCleanedSignals); ++i) {
        if (kCleanedSignals[i] != nSignal)
            continue;
        const struct sigaction& previous = g_previousActions[i];
        if ((previous.sa_flags & SA_SIGINFO) != 0 && previous.sa_sigaction != nullptr) {
            previous.sa_sigaction(nSignal, pInfo, pContext);
        } else if (previous.sa_handler != SIG_DFL && previous.sa_handler != SIG_IGN) {
            previous.sa_handler(nSignal);
        } else {
            for (PENDING_NAME& pending : g_pending) {
                if (pending.nState.load() == 2)
                    ::unlink(pending.szPath);
            }
            ::sigaction(nSignal, &previous, nullptr);
            ::raise(nSignal);
        }
    }
    errno = nSavedErrno;
}

void CatchEndingSignals() {
    static std::once_flag once;
    std::call_once(once, [] {
        for (std::size_t i = 0; i < std::size(kCleanedSignals); ++i) {
            struct sigaction previous {};
            if (::sigaction(kCleanedSignals[i], nullptr, &previous) != 0)
                continue;
            // An ignored signal (nohup) stays ignored.
            if ((previous.sa_flags & SA_SIGINFO) == 0 && previous.sa_handler == SIG_IGN)
                continue;
            g_previousActions[i] = previous;
            struct sigaction action {};
            action.sa_sigaction = RemoveNewFilesOnSignal;
            action.sa_flags = SA_SIGINFO | SA_RESTART;
            sigemptyset(&action.sa_mask);
            for (int nSignal : kCleanedSignals)
                sigaddset(&action.sa_mask, nSignal);
            ::sigaction(kCleanedSignals[i], &action, nullptr);
        }
    });
}

} // namespace

int RecordNewFile(const std::string& strPath) {
    CatchEndingSignals();
    if (strPath.size() >= PATH_MAX)
        return -1;
    for (int i = 0; i < kPendingSlots; ++i) {
        int nFree = 0;
        if (g_pending[i].nState.compare_exchange_strong(nFree, 1)) {
            std::memcpy(g_pending[i].szPath, strPath.c_str(), strPath.size() + 1);
            g_pending[i].nState.store(2);
            return i;
        }
    }
    return -1;
}

void ForgetNewFile(int& nSlot) {
    if (nSlot >= 0)
        g_pending[nSlot].nState.store(0);
    nSlot = -1;
}

void RemoveStaleNewFiles(const std::string& strFolder) {
    // Once per folder and run: a batch of thousands of outputs into one folder reads it once.
    static std::mutex mutex;
    static std::set<std::string> cleaned;
    {
        const std::lock_guard<std::mutex> lock(mutex);
        if (!cleaned.insert(strFolder).second)
            return;
    }
    const int fdFolder = ::open(strFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fdFolder < 0)
        return;
    DIR* pDir = ::fdopendir(fdFolder);
    if (pDir == nullptr) {
        ::close(fdFolder);
        return;
    }
    while (const dirent* pEntry = ::readdir(pDir)) {
        const int nWriter = WriterOfNewFile(pEntry->d_name);
        if (nWriter <= 0 || nWriter == ::getpid())
            continue;
        if (::kill(nWriter, 0) == 0 || errno != ESRCH)
            continue; // the writer runs, or the system will not say
        const int fd = ::openat(fdFolder, pEntry->d_name,
                                O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat st;
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
            st.st_nlink == 1 && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlinkat(fdFolder, pEntry->d_name, 0);
        ::close(fd);
    }
    ::closedir(pDir);
}

#endif
