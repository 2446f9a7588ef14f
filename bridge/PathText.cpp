#include "bridge/PathText.h"

#include <QDir>
#include <QFileInfo>

#include <filesystem>
#include <system_error>

std::string FullPathName(const std::string& strPathName) {
#ifdef Q_OS_WIN
    return PathFromQString(
        QDir::cleanPath(QFileInfo(QStringFromPath(strPathName)).absoluteFilePath()));
#else
    // Kept as bytes: a name that is not valid text must still name its file.
    std::error_code ec;
    const std::filesystem::path full = std::filesystem::absolute(strPathName, ec);
    if (ec)
        return strPathName;
    return full.lexically_normal().string();
#endif
}
