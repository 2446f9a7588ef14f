#include "ui/Translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <memory>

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

QLocale PersonsLocale() {
    const QLocale locale;
    if (locale.language() != QLocale::C)
        return locale;
    return QLocale(SystemLanguage());
}

void InstallTranslators(const QString& strLanguage) {
    const bool bTranslated = TranslatedLanguages().contains(strLanguage);
    Replace(OwnTranslator(),
            bTranslated ? QStringLiteral(":/i18n/korvane_%1.qm").arg(strLanguage) : QString());
    Replace(QtTranslator(), bTranslated ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) +
                                              QStringLiteral("/qtbase_%1.qm").arg(strLanguage)
                                        : QString());
}
