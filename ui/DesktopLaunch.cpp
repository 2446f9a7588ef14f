#include "ui/DesktopLaunch.h"

#include "ui/StringTable.h"

#include <QDesktopServices>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>

#include <memory>

namespace {

// What xdg-open's exit status says about a failure.
QString OpenerFailure(int nExitCode) {
    constexpr int kToolNotFound = 3;
    constexpr int kActionFailed = 4;
    if (nExitCode == kToolNotFound || nExitCode == kActionFailed)
        return LoadString(IDS_LAUNCH_NO_PROGRAM);
    return LoadString(IDS_LAUNCH_OPENER_STATUS).arg(nExitCode);
}

} // namespace

void OpenWithDesktop(const QUrl& url, QObject* pContext,
                     std::function<void(const QString&)> fnDone) {
    const QString strOpener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (strOpener.isEmpty()) {
        // The platform's own service, which answers at once whether it could.
        const bool bOpened = QDesktopServices::openUrl(url);
        if (fnDone)
            fnDone(bOpened ? QString() : LoadString(IDS_LAUNCH_NO_PROGRAM));
        return;
    }
    // xdg-open says by its exit status whether a program took the file; QDesktopServices
    // would start it detached and never hear. The process has no parent: if this program
    // ends first, it is left running, and so is the viewer it may have become.
    auto* pProcess = new QProcess;
    pProcess->setProgram(strOpener);
    pProcess->setArguments({url.isLocalFile() ? url.toLocalFile() : url.toString()});
    pProcess->setStandardInputFile(QProcess::nullDevice());
    pProcess->setStandardOutputFile(QProcess::nullDevice());
    pProcess->setStandardErrorFile(QProcess::nullDevice());
    const QPointer<QObject> context(pContext);
    const auto done = [context, fnDone](const QString& strReason) {
        if (!context.isNull() && fnDone)
            fnDone(strReason);
    };
    QObject::connect(pProcess, &QProcess::finished, pProcess,
                     [pProcess, done](int nExitCode, QProcess::ExitStatus status) {
                         const bool bOpened = status == QProcess::NormalExit && nExitCode == 0;
                         done(bOpened
                                  ? QString()
                                  : OpenerFailure(status == QProcess::NormalExit ? nExitCode : -1));
                         pProcess->deleteLater();
                     });
    QObject::connect(pProcess, &QProcess::errorOccurred, pProcess,
                     [pProcess, done](QProcess::ProcessError error) {
                         if (error != QProcess::FailedToStart)
                             return;
                         done(LoadString(IDS_LAUNCH_NOT_STARTED).arg(pProcess->errorString()));
                         pProcess->deleteLater();
                     });
    pProcess->start();
}
