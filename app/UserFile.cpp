#include "app/UserFile.h"

#include "bridge/PathText.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

UserFileKind GetUserFileKind(const QString& strPath) {
    const QFileInfo info(strPath);
    if (!info.isSymLink() && !info.exists())
        return UserFileKind::absent;
    // isFile() follows links and holds only for regular files.
    return info.isFile() ? UserFileKind::regular : UserFileKind::other;
}

UserFileRead ReadUserFile(const QString& strPath, QByteArray& bytes) {
    bytes.clear();
    switch (GetUserFileKind(strPath)) {
    case UserFileKind::absent:
        return UserFileRead::absent;
    case UserFileKind::other:
        return UserFileRead::unreadable;
    case UserFileKind::regular:
        break;
    }
#ifdef Q_OS_UNIX
    // The file may have been swapped for a FIFO since it was looked at: opening without
    // blocking and checking what was opened keeps the read from hanging.
    const int fd =
        ::open(PathFromQString(strPath).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return UserFileRead::unreadable;
    struct stat st {};
    bool bOk = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= kMaxUserFileSize;
    while (bOk) {
        char buffer[16384];
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            bOk = n == 0;
            break;
        }
        bytes.append(buffer, n);
        // A file that grows while it is read is held to the same cap.
        bOk = bytes.size() <= kMaxUserFileSize;
    }
    ::close(fd);
#else
    QFile file(strPath);
    bool bOk = file.open(QIODevice::ReadOnly) && file.size() <= kMaxUserFileSize;
    if (bOk)
        bytes = file.read(kMaxUserFileSize + 1);
    bOk = bOk && file.error() == QFileDevice::NoError && bytes.size() <= kMaxUserFileSize;
#endif
    if (!bOk) {
        bytes.clear();
        return UserFileRead::unreadable;
    }
    return UserFileRead::read;
}

bool IsEditableUserFile(const QString& strPath) {
    switch (GetUserFileKind(strPath)) {
    case UserFileKind::absent:
        return true;
    case UserFileKind::regular:
        return QFileInfo(strPath).size() <= kMaxUserFileSize;
    case UserFileKind::other:
        break;
    }
    return false;
}

bool WriteUserFile(const QString& strPath, const QByteArray& bytes) {
    if (GetUserFileKind(strPath) == UserFileKind::other)
        return false;
    if (!QDir().mkpath(QFileInfo(strPath).path()))
        return false;
    // QSaveFile writes beside the link's target and renames over it, keeping its permissions.
    QSaveFile file(strPath);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

bool RemoveUserFile(const QString& strPath) {
    const QFileInfo info(strPath);
    if (!info.isSymLink() && !info.exists())
        return true;
    if (!info.isSymLink() && !info.isFile())
        return false;
    return QFile::remove(strPath);
}

bool CanUseSettingsFiles() {
#ifdef Q_OS_UNIX
    // The user's file first, then the fallbacks: the organization's file, and the same two in
    // every system folder.
    const QString strOrganization = QCoreApplication::organizationName();
    const QString strApplication = QCoreApplication::applicationName();
    for (const QString& strDir :
         QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation)) {
        for (const QString& strName :
             {strOrganization + QLatin1Char('/') + strApplication, strOrganization}) {
            if (!IsEditableUserFile(strDir + QLatin1Char('/') + strName + QStringLiteral(".conf")))
                return false;
        }
    }
#endif
    return true;
}

void IgnoreRelativeBaseFolders() {
#ifdef Q_OS_UNIX
    for (const char* pszName :
         {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"}) {
        const QByteArray value = qgetenv(pszName);
        if (!value.isEmpty() && !value.startsWith('/'))
            qunsetenv(pszName);
    }
#endif
}
