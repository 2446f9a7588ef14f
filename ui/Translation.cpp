#include "ui/Translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QTranslator>

#include <algorithm>
#include <memory>
#include <string>

namespace {

// A locale name's language: "de" of "de_AT.UTF-8@euro"; "C" and "POSIX" stay themselves.
QString LanguageOf(const QByteArray& locale) {
    QByteArray name = locale;
    for (const char cEnd : {'@', '.', '_', '-'}) {
        const qsizetype n = name.indexOf(cEnd);
        if (n >= 0)
            name.truncate(n);
    }
    return QString::fromLatin1(name).trimmed();
}

// Whether strLanguage settles the choice: English and the C locale are the texts as they
// are written.
bool Decides(const QString& strLanguage) {
    return strLanguage == QLatin1String("en") || strLanguage == QLatin1String("C") ||
           strLanguage == QLatin1String("POSIX") || TranslatedLanguages().contains(strLanguage);
}

std::unique_ptr<QTranslator>& OwnTranslator() {
    static std::unique_ptr<QTranslator> pTranslator;
    return pTranslator;
}

std::unique_ptr<QTranslator>& QtTranslator() {
    static std::unique_ptr<QTranslator> pTranslator;
    return pTranslator;
}

void Replace(std::unique_ptr<QTranslator>& pSlot, const QString& strFile) {
    if (pSlot) {
        QCoreApplication::removeTranslator(pSlot.get());
        pSlot.reset();
    }
    if (strFile.isEmpty())
        return;
    auto pTranslator = std::make_unique<QTranslator>();
    if (pTranslator->load(strFile) && QCoreApplication::installTranslator(pTranslator.get()))
        pSlot = std::move(pTranslator);
}

} // namespace

QStringList TranslatedLanguages() {
    return {QStringLiteral("de"), QStringLiteral("fr")};
}

QString ChooseLanguage(const QByteArray& language, const QByteArray& lcAll,
                       const QByteArray& lcMessages, const QByteArray& lang) {
    QList<QByteArray> candidates = language.split(':');
    candidates.append(!lcAll.isEmpty() ? lcAll : !lcMessages.isEmpty() ? lcMessages : lang);
    for (const QByteArray& candidate : candidates) {
        const QString strLanguage = LanguageOf(candidate);
        if (!strLanguage.isEmpty() && Decides(strLanguage))
            return TranslatedLanguages().contains(strLanguage) ? strLanguage : QStringLiteral("en");
    }
    return QStringLiteral("en");
}

QString SystemLanguage() {
#ifdef Q_OS_WIN
    // Windows has no locale variables: the display language decides, unless LANGUAGE names
    // one.
    QByteArray languages = qgetenv("LANGUAGE");
    if (languages.isEmpty())
        languages = QLocale::system().uiLanguages().join(QLatin1Char(':')).toLatin1();
    return ChooseLanguage(languages, QByteArray(), QByteArray(), QByteArray());
#else
    return ChooseLanguage(qgetenv("LANGUAGE"), qgetenv("LC_ALL"), qgetenv("LC_MESSAGES"),
                          qgetenv("LANG"));
#endif
}

void InstallTranslators(const QString& strLanguage) {
    const bool bTranslated = TranslatedLanguages().contains(strLanguage);
    Replace(OwnTranslator(),
            bTranslated ? QStringLiteral(":/i18n/korvane_%1.qm").arg(strLanguage) : QString());
    Replace(QtTranslator(), bTranslated ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) +
                                              QStringLiteral("/qtbase_%1.qm").arg(strLanguage)
                                        : QString());
}

QString CoreText(std::string_view text, std::initializer_list<std::string_view> parts) {
    const std::string strText(text);
    const QString strSource = QString::fromUtf8(strText.c_str());
    const QString strShown = QCoreApplication::translate("Messages", strText.c_str());
    if (strShown != strSource)
        return strShown;
    // The summary's parts, each translated on its own.
    const QString strDot = QStringLiteral(" \u00b7 ");
    if (strSource.contains(strDot)) {
        QStringList pieces = strSource.split(strDot);
        for (QString& strPiece : pieces)
            strPiece = CoreText(strPiece.toStdString());
        return pieces.join(strDot);
    }
    // The text's form: each of parts and each number, in the order they come, as %1, %2 ...
    QStringList known;
    for (const std::string_view part : parts) {
        if (!part.empty())
            known.append(QString::fromUtf8(part.data(), static_cast<qsizetype>(part.size())));
    }
    static const QRegularExpression number(QStringLiteral("0x[0-9a-f]+|[0-9]+"));
    QStringList fills;
    QString strForm;
    for (qsizetype i = 0; i < strSource.size();) {
        const auto part = std::find_if(known.cbegin(), known.cend(), [&](const QString& strPart) {
            return QStringView(strSource).mid(i).startsWith(strPart);
        });
        if (part != known.cend()) {
            fills.append(*part);
            strForm += QLatin1Char('%') + QString::number(fills.size());
            i += part->size();
            continue;
        }
        const bool bWordGoesOn = i > 0 && strSource[i - 1].isLetterOrNumber();
        const QRegularExpressionMatch match =
            bWordGoesOn ? QRegularExpressionMatch()
                        : number.match(strSource, i, QRegularExpression::NormalMatch,
                                       QRegularExpression::AnchorAtOffsetMatchOption);
        if (match.hasMatch()) {
            fills.append(match.captured());
            strForm += QLatin1Char('%') + QString::number(fills.size());
            i = match.capturedEnd();
            continue;
        }
        strForm += strSource[i++];
    }
    if (fills.size() > 9 || strForm == strSource)
        return strSource;
    const QByteArray form = strForm.toUtf8();
    QString strTranslated = QCoreApplication::translate("Messages", form.constData());
    if (strTranslated == strForm)
        return strSource;
    static const QRegularExpression placeholder(QStringLiteral("%([1-9])"));
    QString strFilled;
    qsizetype nAt = 0;
    for (const QRegularExpressionMatch& match : placeholder.globalMatch(strTranslated)) {
        const auto n = match.captured(1).toInt();
        strFilled += strTranslated.mid(nAt, match.capturedStart() - nAt) +
                     (n <= fills.size() ? fills[n - 1] : match.captured());
        nAt = match.capturedEnd();
    }
    return strFilled + strTranslated.mid(nAt);
}
