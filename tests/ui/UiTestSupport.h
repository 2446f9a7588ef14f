// What the form view tests share: a frame around the view as the desktop program has one,
// designs opened from real files, and a way to answer a modal dialog once it shows.
#pragma once

#include "document/KorvaneDoc.h"
#include "document/OpenDocument.h"
#include "support/QtTestSupport.h"
#include "support/Td4Encoder.h"
#include "support/TestFiles.h"
#include "ui/KorvaneView.h"
#include "ui/TrackListModel.h"

#include <QApplication>
#include <QMainWindow>
#include <QStringList>
#include <QTest>
#include <QUrl>
#include <QWidget>

#include <string>
#include <vector>

// The window the view lives in: the frame's minimum size, the view as central widget.
struct ViewFixture {
    ViewFixture() {
        frame.setMinimumSize(420, 400);
        frame.setCentralWidget(pView);
        // A test never starts a viewer of the person's: a launch is recorded instead.
        pView->m_fnLaunch = [this](const QUrl& url) { launched.push_back(url); };
    }

    // Writes the design as a file and opens it as the frame would, then refills the view.
    std::string Open(const td4::Design& design, const std::string& name = "Line.td4") {
        const std::string path = dir.Write(name, td4::EncodeDesign(design));
        if (OnOpenDocument(doc, path) == OpenResult::opened)
            pView->OnInitialUpdate();
        return path;
    }

    QStringList Lines() const {
        QStringList lines;
        const CTrackListModel& model = pView->GetTrackListModel();
        for (int i = 0; i < model.GetCount(); ++i) {
            const std::string_view line = model.GetText(i);
            lines << QString::fromLocal8Bit(line.data(), static_cast<qsizetype>(line.size()));
        }
        return lines;
    }

    TempDir dir;
    RecordingMessageBox docMessages; // the core's own messages
    RecordingMessageBox viewMessages;
    CKorvaneDoc doc{docMessages};
    QMainWindow frame;
    CKorvaneView* pView = new CKorvaneView(doc, viewMessages);
    std::vector<QUrl> launched;
};

inline td4::Design Track(std::vector<td4::Segment> segments, std::uint8_t rideType = 0) {
    return {.rideType = rideType, .vehicleType = 0, .operatingMode = 0, .segments = segments};
}
