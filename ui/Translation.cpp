#include "ui/Translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QRegularExpression>
#include <QTranslator>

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
    return ChooseLanguage(qgetenv("LANGUAGE"), qgetenv("LC_ALL"), qgetenv("LC_MESSAGES"),
                          qgetenv("LANG"));
}

void InstallTranslators(const QString& strLanguage) {
    const bool bTranslated = TranslatedLanguages().contains(strLanguage);
    Replace(OwnTranslator(),
            bTranslated ? QStringLiteral(":/i18n/korvane_%1.qm").arg(strLanguage) : QString());
    Replace(QtTranslator(), bTranslated ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) +
                                              QStringLiteral("/qtbase_%1.qm").arg(strLanguage)
                                        : QString());
}

QString CoreText(std::string_view text) {
    const std::string strText(text);
    const QString strSource = QString::fromUtf8(strText.c_str());
    QString strShown = QCoreApplication::translate("Messages", strText.c_str());
    if (strShown != strSource)
        return strShown;
    // The summary's parts, each translated on its own.
    const QString strDot = QStringLiteral(" \u00b7 ");
    if (strSource.contains(strDot)) {
        QStringList parts = strSource.split(strDot);
        for (QString& strPart : parts)
            strPart = CoreText(strPart.toStdString());
        return parts.join(strDot);
    }
    // A text with numbers: its form, each number as %1, %2 ...
    static const QRegularExpression number(QStringLiteral("[0-9]+"));
    QStringList numbers;
    QString strForm;
    qsizetype nAt = 0;
    for (const QRegularExpressionMatch& match : number.globalMatch(strSource)) {
        numbers.append(match.captured());
        strForm += strSource.mid(nAt, match.capturedStart() - nAt) + QLatin1Char('%') +
                   QString::number(numbers.size());
        nAt = match.capturedEnd();
    }
    if (numbers.isEmpty() || numbers.size() > 9)
        return strSource;
    strForm += strSource.mid(nAt);
    const QByteArray form = strForm.toUtf8();
    strShown = QCoreApplication::translate("Messages", form.constData());
    if (strShown == strForm)
        return strSource;
    for (qsizetype i = numbers.size(); i > 0; --i)
        strShown.replace(QLatin1Char('%') + QString::number(i), numbers[i - 1]);
    return strShown;
}
