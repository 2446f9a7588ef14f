// Paths travel through the core as narrow strings in the system's own encoding (bytes
// here, UTF-8 on Windows) and through Qt as QString. These turn one into the other.
#pragma once

#include <QFile>
#include <QString>

#include <string>

inline QString QStringFromPath(const std::string& strPath) {
#ifdef Q_OS_WIN
    return QString::fromStdString(strPath);
#else
    return QFile::decodeName(QByteArray::fromStdString(strPath));
#endif
}

inline std::string PathFromQString(const QString& strPath) {
#ifdef Q_OS_WIN
    return strPath.toStdString();
#else
    return QFile::encodeName(strPath).toStdString();
#endif
}

// The full path of a file name, as the document and the recent-file list keep it.
std::string FullPathName(const std::string& strPathName);
