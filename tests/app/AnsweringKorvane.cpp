// korvane as it starts, for tests that run it as a process: every modal message box is
// reported on stderr and answered, and the main window is reported and closed as soon as
// it shows, so that the program ends by itself with the status it would have. What the
// collection panel says once it has read its folder is reported as "collection: ...", and
// the window stays until the panel has read it.
//
// Built with KORVANE_STAY_OPEN (staying_korvane), the window stays: every caption it takes
// is reported as "title: ...", and it closes once standard input ends, so that a test
// controls how long it runs and a test that dies leaves no program behind.
#include "app/KorvaneApp.h"
#include "ui/CollectionPanel.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QSocketNotifier>
#include <QTimer>

#include <cstdio>

#ifdef KORVANE_STAY_OPEN
#include <unistd.h>
#endif

namespace {

bool g_bInputEnded = false;

bool IsMainFrame(const QObject* pObject) {
    return pObject->isWidgetType() && pObject->objectName() == "IDR_MAINFRAME";
}

#ifdef KORVANE_STAY_OPEN
// Every caption the main window takes, also those set before it shows.
class CTitleReporter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override {
        if (pEvent->type() == QEvent::WindowTitleChange && IsMainFrame(pWatched))
            std::fprintf(stderr, "title: %s\n",
                         qPrintable(static_cast<QWidget*>(pWatched)->windowTitle()));
        return false;
    }
};

void WatchInput() {
    qApp->installEventFilter(new CTitleReporter(qApp));
    auto* pNotifier = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, qApp);
    QObject::connect(pNotifier, &QSocketNotifier::activated, [pNotifier] {
        char buffer[256];
        if (read(STDIN_FILENO, buffer, sizeof buffer) > 0)
            return;
        pNotifier->setEnabled(false);
        g_bInputEnded = true;
    });
}
#endif

void Watch() {
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr)
        return;
#ifdef KORVANE_STAY_OPEN
    WatchInput();
#else
    g_bInputEnded = true;
#endif
    auto* pTimer = new QTimer(qApp);
    QObject::connect(pTimer, &QTimer::timeout, [] {
        if (auto* pBox = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            std::fprintf(stderr, "message: %s: %s\n", qPrintable(pBox->windowTitle()),
                         qPrintable(pBox->text()));
            pBox->done(QMessageBox::Ok);
            return;
        }
        for (QWidget* pWindow : QApplication::topLevelWidgets()) {
            if (!IsMainFrame(pWindow) || !pWindow->isVisible())
                continue;
            if (!pWindow->property("reported").toBool()) {
                std::fprintf(stderr, "window: %s\n", qPrintable(pWindow->windowTitle()));
                pWindow->setProperty("reported", true);
            }
            auto* pPanel = pWindow->findChild<CCollectionPanel*>("IDC_COLLECTION");
            if (pPanel != nullptr && pPanel->IsLoading())
                continue;
            if (pPanel != nullptr) {
                static QString strReported;
                const QString strStatus =
                    pPanel->findChild<QLabel*>("IDC_COLLECTION_STATUS")->text();
                if (!strStatus.isEmpty() && strStatus != strReported) {
                    std::fprintf(stderr, "collection: %s\n", qPrintable(strStatus));
                    strReported = strStatus;
                }
            }
            if (g_bInputEnded)
                pWindow->close();
        }
    });
    pTimer->start(10);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(Watch)

int main(int argc, char* argv[]) {
    return KorvaneMain(argc, argv);
}
