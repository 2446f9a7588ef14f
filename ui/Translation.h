// The language the desktop program speaks. Its texts are written in English; German and
// French come from the translations built into the program, Qt's own buttons and dialogs
// from the translations installed with Qt.
#pragma once

#include <QByteArray>
#include <QLocale>
#include <QString>
#include <QStringList>

// The languages that have translations, besides English.
QStringList TranslatedLanguages();

// The language for the system's choices: LANGUAGE (a list separated by ':', best first),
// then the locale of messages (LC_ALL, else LC_MESSAGES, else LANG). The first entry that is
// English, the C locale or a translated language decides; "en" when none does.
QString ChooseLanguage(const QByteArray& language, const QByteArray& lcAll,
                       const QByteArray& lcMessages, const QByteArray& lang);
// The same for this process's environment.
QString SystemLanguage();

// The person's way of writing numbers and order of letters: the system's locale, or where
// that is the C locale (numbers without separators, names by code), the window's language's.
QLocale PersonsLocale();

// Makes the application speak strLanguage ("en", "de", "fr"): replaces the translators of
// an earlier call. Needs the application object.
void InstallTranslators(const QString& strLanguage);
