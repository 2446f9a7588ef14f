// What the desktop program's tests share: a private home for every run, the application
// started as the program starts it, designs written as real files, and a way to answer a
// modal window once it shows.
#pragma once

#include "app/KorvaneApp.h"
#include "app/MainFrame.h"
#include "support/QtTestSupport.h"
#include "support/Td4Encoder.h"
#include "support/TestFiles.h"
#include "ui/KorvaneView.h"
#include "ui/TrackListModel.h"

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <string>
#include <utility>
#include <vector>

// The home and XDG folders of a test, made in root, the runtime folder private as a
// session's is: each variable with its folder.
inline std::vector<std::pair<const char*, QString>> MakePrivateFolders(const QString& root) {
    const std::vector<std::pair<const char*, QString>> folders = {
        {"HOME", root},
        {"XDG_CONFIG_HOME", root + "/config"},
        {"XDG_CONFIG_DIRS", root + "/config-dirs"},
        {"XDG_DATA_HOME", root + "/data"},
        // No registration that a package made on this machine shows through.
        {"XDG_DATA_DIRS", root + "/data-dirs"},
        {"XDG_CACHE_HOME", root + "/cache"},
        {"XDG_RUNTIME_DIR", root + "/runtime"},
    };
    for (const auto& [name, path] : folders)
        QDir().mkpath(path);
    QFile::setPermissions(root + "/runtime",
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return folders;
}

// Points HOME and the XDG folders at a new temporary folder before Qt reads them, so that
// no test, run by CTest or by hand, reads or changes a person's own settings.
class PrivateHome {
public:
    PrivateHome() {
        m_dir.setAutoRemove(true);
        for (const auto& [name, path] : MakePrivateFolders(m_dir.path()))
            qputenv(name, path.toLocal8Bit());
        qunsetenv("XDG_CURRENT_DESKTOP");
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QString Path(const QString& sub) const { return m_dir.path() + "/" + sub; }

private:
    QTemporaryDir m_dir;
};

// The environment of a program that a test starts: the offscreen platform, and home and
// XDG folders of its own in root.
inline QProcessEnvironment PrivateEnvironment(const QString& root) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.remove("XDG_CURRENT_DESKTOP");
    for (const auto& [name, path] : MakePrivateFolders(root))
        env.insert(QString::fromLatin1(name), path);
    return env;
}

// main() of a test program: the private home first, then the application object.
#define KORVANE_APP_TEST_MAIN(TestClass)                                                           \
    int main(int argc, char** argv) {                                                              \
        PrivateHome home;                                                                          \
        QApplication app(argc, argv);                                                              \
        TestClass test;                                                                            \
        return QTest::qExec(&test, argc, argv);                                                    \
    }

// A design of n segments, each on a line of its own: two types take turns, so that no run
// of like segments merges.
inline td4::Design Straight(int n) {
    td4::Design design;
    for (int i = 0; i < n; ++i)
        design.segments.push_back({static_cast<std::uint8_t>(i % 2 == 0 ? 0x00 : 0x09), 0});
    return design;
}

// The application as the program starts it, with its messages recorded instead of shown.
struct AppFixture {
    explicit AppFixture(const CCommandLineInfo& cmdInfo = {}) {
        QSettings().clear();
        pApp = std::make_unique<CKorvaneApp>(&messages);
        bStarted = pApp->InitInstance(cmdInfo);
    }

    CMainFrame* Frame() const { return pApp->m_pMainWnd; }
    CKorvaneView* View() const { return pApp->m_pView; }
    QAction* Action(int nID) const { return Frame()->GetAction(nID); }

    std::string Write(const std::string& name, const td4::Design& design) const {
        return dir.Write(name, td4::EncodeDesign(design));
    }
    std::string WriteBytes(const std::string& name, const td4::Bytes& bytes) const {
        return dir.Write(name, bytes);
    }

    int ListCount() const { return View()->GetTrackListModel().GetCount(); }

    TempDir dir;
    RecordingMessageBox messages;
    std::unique_ptr<CKorvaneApp> pApp;
    bool bStarted = false;
};
