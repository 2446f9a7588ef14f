#include "bridge/PathText.h"

#include "platform/File.h"
#include "platform/Path.h"
#include "platform/Utf8.h"

#include <QDir>

#include <filesystem>
#include <system_error>

namespace {

#ifndef Q_OS_WIN
// The code units that stand for the bytes 0x80 to 0xFF of a name that are no text: low
// surrogates, which no well-formed UTF-8 decodes to.
constexpr char16_t kByteUnits = 0xDC00;
#endif

} // namespace

QString QStringFromPath(std::string_view strPath) {
#ifdef Q_OS_WIN
    std::u16string name;
    if (!Utf16OfUtf8(strPath, name))
        return QStringFromCoreText(strPath);
    return QString::fromUtf16(name.data(), static_cast<qsizetype>(name.size()));
#else
    QString str;
    str.reserve(static_cast<qsizetype>(strPath.size()));
    for (std::size_t i = 0; i < strPath.size();) {
        std::uint32_t cp = 0;
        const std::size_t n = DecodeUtf8(strPath, i, cp);
        if (n == 0) {
            str +=
                QChar(static_cast<char16_t>(kByteUnits + static_cast<unsigned char>(strPath[i])));
            ++i;
            continue;
        }
        if (cp >= 0x10000) {
            str += QChar(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)));
            str += QChar(static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
        } else {
            str += QChar(static_cast<char16_t>(cp));
        }
        i += n;
    }
    return str;
#endif
}

std::string PathFromQString(const QString& strPath) {
    const std::u16string_view units(reinterpret_cast<const char16_t*>(strPath.utf16()),
                                    static_cast<std::size_t>(strPath.size()));
#ifdef Q_OS_WIN
    return Utf8OfUtf16(units);
#else
    // A name's own bytes end each run of text: the text between them is UTF-8 as usual.
    std::string out;
    out.reserve(units.size());
    std::size_t nRun = 0;
    for (std::size_t i = 0; i < units.size(); ++i) {
        if (QChar::isHighSurrogate(units[i]) && i + 1 < units.size() &&
            QChar::isLowSurrogate(units[i + 1])) {
            ++i; // a character past U+FFFF, whose second half may look like a byte's unit
            continue;
        }
        if (units[i] < kByteUnits + 0x80 || units[i] > kByteUnits + 0xFF)
            continue;
        out += Utf8OfUtf16(units.substr(nRun, i - nRun));
        out += static_cast<char>(units[i] - kByteUnits);
        nRun = i + 1;
    }
    out += Utf8OfUtf16(units.substr(nRun));
    return out;
#endif
}

bool QtReachesPath(const QString& strPath) {
#ifdef Q_OS_WIN
    Q_UNUSED(strPath);
    return true;
#else
    const std::string path = PathFromQString(strPath);
    for (std::size_t i = 0, n = 0; i < path.size(); i += n) {
        std::uint32_t cp = 0;
        if ((n = DecodeUtf8(path, i, cp)) == 0)
            return false;
    }
    return true;
#endif
}

QVariant SettingOfPath(const QString& strPath) {
    if (QtReachesPath(strPath))
        return strPath;
    return QByteArray::fromStdString(PathFromQString(strPath));
}

QString PathOfSetting(const QVariant& value) {
    if (value.typeId() == QMetaType::QByteArray)
        return QStringFromPath(value.toByteArray().toStdString());
    return value.toString();
}

QString ShownPath(std::string_view strPath) {
    return QDir::toNativeSeparators(QStringFromCoreText(strPath));
}

QString ShownPath(const QString& strPath) {
    return ShownPath(PathFromQString(strPath));
}

QString QStringFromCoreText(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string CoreTextFromQString(const QString& strText) {
    return strText.toStdString();
}

QString QStringFromSystemError(int nOsError) {
    return QString::fromLocal8Bit(SystemErrorText(nOsError));
}

std::string FullPathName(const std::string& strPathName) {
    // The core's reading, as the folder listing has it too: on Windows the system's own, with
    // backslashes between the names, so that a design opened from a listed folder and the
    // folder's row of it are one path. On Linux kept as bytes: a name that is not valid text
    // must still name its file.
    return FullPath(strPathName);
}
