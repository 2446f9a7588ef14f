// Things a user's file can be instead of a regular file, made in a test's own folders: a
// FIFO that cannot hang a test, device nodes (as root only, never under /dev), links; and a
// description of what is at a path, to check that it is still the same afterwards.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <atomic>
#include <chrono>
#include <thread>
#include <utility>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

// Lets go of whoever blocks on one of the FIFOs once the bound has passed: a read that would
// hang for ever ends, and Released() says that one had to be let go.
class FifoWatchdog {
public:
    explicit FifoWatchdog(QStringList paths, int nBoundMs = 10000) : m_paths(std::move(paths)) {
        m_watchdog = std::thread([this, nBoundMs] {
            const auto deadline =
                std::chrono::steady_clock::now() + std::chrono::milliseconds(nBoundMs);
            while (!m_bStop) {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                if (std::chrono::steady_clock::now() < deadline)
                    continue;
                // Opening the writing end lets a reader blocked in open go on; closing it
                // gives a blocked read its end of file. Without a reader the open fails.
                for (const QString& path : m_paths) {
                    const int fd = ::open(QFile::encodeName(path).constData(),
                                          O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                    if (fd >= 0) {
                        m_bReleased = true;
                        ::close(fd);
                    }
                }
            }
        });
    }
    FifoWatchdog(const FifoWatchdog&) = delete;
    FifoWatchdog& operator=(const FifoWatchdog&) = delete;
    ~FifoWatchdog() {
        m_bStop = true;
        m_watchdog.join();
    }

    bool Released() const { return m_bReleased; }

private:
    QStringList m_paths;
    std::atomic<bool> m_bStop{false};
    std::atomic<bool> m_bReleased{false};
    std::thread m_watchdog;
};

// The character devices that a null and a zero device are, made as nodes in the test's own
// folder. Only root can; false otherwise.
inline bool MakeDeviceNode(const QString& path, unsigned nMinor) {
    QDir().mkpath(QFileInfo(path).path());
    return ::geteuid() == 0 &&
           ::mknod(QFile::encodeName(path).constData(), S_IFCHR | 0666, ::makedev(1, nMinor)) == 0;
}
inline constexpr unsigned kNullMinor = 3;
inline constexpr unsigned kZeroMinor = 5;

inline void MakeLink(const QString& target, const QString& link) {
    QDir().mkpath(QFileInfo(link).path());
    QFile::link(target, link);
}

// What is at the path, without following a link: "absent", "fifo", "folder", "char 1:3",
// "link to TARGET", or "file" and its bytes.
inline QByteArray WhatIsAt(const QString& path) {
    struct stat st {};
    const QByteArray name = QFile::encodeName(path);
    if (::lstat(name.constData(), &st) != 0)
        return "absent";
    if (S_ISLNK(st.st_mode))
        return "link to " + QFile::encodeName(QFileInfo(path).symLinkTarget());
    if (S_ISFIFO(st.st_mode))
        return "fifo";
    if (S_ISDIR(st.st_mode))
        return "folder";
    if (S_ISCHR(st.st_mode))
        return "char " + QByteArray::number(major(st.st_rdev)) + ":" +
               QByteArray::number(minor(st.st_rdev));
    QFile file(path);
    return "file " + (file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("?"));
}

#endif

// The kinds of thing a test puts where a user's file belongs, each made by MakeInPlace
// (which Windows has not: no FIFOs, no device nodes, and a Windows program makes no links).
enum class InPlace { fifo, folder, tooLarge, danglingLink, linkToFifo, nullNode, linkToZeroNode };

inline const char* InPlaceName(InPlace kind) {
    switch (kind) {
    case InPlace::fifo:
        return "a FIFO";
    case InPlace::folder:
        return "a folder";
    case InPlace::tooLarge:
        return "a file past the size cap";
    case InPlace::danglingLink:
        return "a dangling link";
    case InPlace::linkToFifo:
        return "a link to a FIFO";
    case InPlace::nullNode:
        return "a null device node";
    case InPlace::linkToZeroNode:
        return "a link to a zero device node";
    }
    return "?";
}

inline bool NeedsRoot(InPlace kind) {
    return kind == InPlace::nullNode || kind == InPlace::linkToZeroNode;
}

#ifndef _WIN32
// Makes the thing at path, with whatever it needs (a FIFO, a node) in scratch. Returns false
// when it cannot be made here (device nodes without root). A FIFO it makes is path itself or
// scratch + "/fifo".
inline bool MakeInPlace(InPlace kind, const QString& path, const QString& scratch) {
    QDir().mkpath(QFileInfo(path).path());
    QDir().mkpath(scratch);
    switch (kind) {
    case InPlace::fifo:
        return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
    case InPlace::folder:
        return QDir().mkpath(path);
    case InPlace::tooLarge: {
        QFile file(path);
        // Past the cap by one byte, and otherwise a file the program would read.
        QByteArray bytes = "[Default Applications]\n";
        bytes += QByteArray(1024 * 1024 + 1 - bytes.size(), '#');
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    }
    case InPlace::danglingLink:
        MakeLink(scratch + "/nothing-here", path);
        return true;
    case InPlace::linkToFifo:
        MakeLink(scratch + "/fifo", path);
        return ::mkfifo(QFile::encodeName(scratch + "/fifo").constData(), 0600) == 0;
    case InPlace::nullNode:
        return MakeDeviceNode(path, kNullMinor);
    case InPlace::linkToZeroNode:
        MakeLink(scratch + "/zero", path);
        return MakeDeviceNode(scratch + "/zero", kZeroMinor);
    }
    return false;
}
#endif
