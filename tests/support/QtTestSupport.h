// What the Qt test programs share: a way to answer a modal window once it shows.
#pragma once

#include <QApplication>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <functional>

// Calls answer with the first visible modal window of type T as soon as one shows; the
// answer must close it. A window the answer leaves open (after a failed check, say) is
// closed, so that no modal loop waits for ever.
template <class T> void WhenShown(std::function<void(T*)> answer) {
    auto* pTimer = new QTimer;
    pTimer->setInterval(5);
    QObject::connect(pTimer, &QTimer::timeout, [pTimer, answer] {
        T* pWindow = qobject_cast<T*>(QApplication::activeModalWidget());
        if (pWindow == nullptr || !pWindow->isVisible())
            return;
        pTimer->stop();
        pTimer->deleteLater();
        answer(pWindow);
        if (pWindow->isVisible())
            pWindow->close();
    });
    pTimer->start();
}
