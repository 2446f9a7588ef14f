// What the desktop program's tests share: the application started as the program starts it, designs
// written as real files, and a way to answer a modal window once it shows.
#pragma once

#include "app/KorvaneApp.h"
#include "app/MainFrame.h"
#include "bridge/PathText.h"
#include "support/QtTestSupport.h"
#include "support/Td4Encoder.h"
#include "support/TestFiles.h"
#include "ui/KorvaneView.h"
#include "ui/TrackListModel.h"

#include <QApplication>
#include <QByteArray>
#include <QFile>
#include <QSettings>
#include <QStringList>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

// A design of n segments, each on a line of its own: two types take turns, so that no run
// of like segments merges.
inline td4::Design Straight(int n) {
    td4::Design design;
    for (int i = 0; i < n; ++i)
        design.segments.push_back({static_cast<std::uint8_t>(i % 2 == 0 ? 0x00 : 0x09), 0});
    return design;
}

// A path a test made, as the program keeps it (FullPathName): on Windows in Qt's spelling,
// with "/" where std::filesystem gives "\\".
inline std::string Kept(const std::string& strPath) {
    return FullPathName(strPath);
}
inline QString QKept(const std::string& strPath) {
    return QStringFromPath(Kept(strPath));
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

// The program started again on the settings the last run left; null when it would end.
inline std::unique_ptr<CKorvaneApp> StartAgain(RecordingMessageBox& messages) {
    auto pApp = std::make_unique<CKorvaneApp>(&messages);
    if (!pApp->InitInstance({}))
        return nullptr;
    return pApp;
}
