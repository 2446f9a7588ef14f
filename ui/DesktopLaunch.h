// Hands a file or a page to the program the desktop has for it, and finds out whether one
// took it: a text file after an export, the manual in the browser.
#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>

// Opens url with the desktop's program for it and returns at once. Once the outcome is
// known, fnDone gets an empty text, or the reason why no program took it; only while
// pContext lives. A program that stays open keeps running after this one ends.
void OpenWithDesktop(const QUrl& url, QObject* pContext,
                     std::function<void(const QString&)> fnDone);
