// korvane as it starts, for tests that run it as a process: every modal message box is
// reported on stderr and answered, and the main window is reported and closed as soon as
// it shows, so that the program ends by itself with the status it would have.
#include "app/KorvaneApp.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <cstdio>

namespace {

void Watch() {
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr)
        return;
    auto* pTimer = new QTimer(qApp);
    QObject::connect(pTimer, &QTimer::timeout, [] {
        if (auto* pBox = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            std::fprintf(stderr, "message: %s: %s\n", qPrintable(pBox->windowTitle()),
                         qPrintable(pBox->text()));
            pBox->done(QMessageBox::Ok);
            return;
        }
        for (QWidget* pWindow : QApplication::topLevelWidgets()) {
            if (pWindow->objectName() == "IDR_MAINFRAME" && pWindow->isVisible()) {
                std::fprintf(stderr, "window: %s\n", qPrintable(pWindow->windowTitle()));
                pWindow->close();
            }
        }
    });
    pTimer->start(10);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(Watch)

int main(int argc, char* argv[]) {
    return KorvaneMain(argc, argv);
}
