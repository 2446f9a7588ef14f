// The one view: the form IDD_KORVANE_FORM with three labelled values, the segment count
// and the list of segment lines, and the Set Elevation and Export commands.
#pragma once

#include "document/KorvaneDoc.h"
#include "listing/TrackListing.h"
#include "platform/MessageBox.h"

#include <QLabel>
#include <QListView>
#include <QSize>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <string_view>

class CTrackListModel;

class CKorvaneView : public QWidget, private CTrackListScreen {
    Q_OBJECT
public:
    CKorvaneView(CKorvaneDoc& doc, CMessageBox& messages, QWidget* pParent = nullptr);
    ~CKorvaneView() override;

    CKorvaneDoc& GetDocument() const { return m_doc; }

    // At start and after every successful open: refills the form, then shrinks the
    // top-level window towards the form's size (never grows it).
    void OnInitialUpdate();
    void OnUpdate();
    // Fills the form from the document, the texts the builder's. The export file is
    // written by the builder's export mode, which the core's export runs.
    void FillTrackList(int nStartElevation);
    // Export needs at least one segment.
    bool OnUpdateFileExport() const;
    // Save and Save As: track designs are never written.
    static bool OnUpdateDisable() { return false; }
    void OnSetElevation();
    void OnFileExport();
    // The form's own size in pixels, before any resize.
    QSize FormSize() const;
    QSize sizeHint() const override;

    CTrackListModel& GetTrackListModel() const { return *m_pTrackListModel; }

    QLabel* m_ctlSegmentsLabel;
    QListView* m_ctlTrackList;
    QLabel* m_ctlOpMode;
    QLabel* m_ctlVehicleType;
    QLabel* m_ctlRideType;
    int m_nStartElevation = 1; // the first segment's elevation; survives every document

    // Opens an exported file with the desktop's open service; its result is not examined.
    std::function<void(const QUrl&)> m_fnLaunch;

signals:
    void documentChanged();

protected:
    void resizeEvent(QResizeEvent* pEvent) override;

private:
    void OnSize(int cx, int cy);

    void SetRideTypeText(std::string_view text) override;
    void SetVehicleTypeText(std::string_view text) override;
    void SetOpModeText(std::string_view text) override;
    void SetSegmentsLabelText(std::string_view text) override;
    void ResetContent() override;
    void AddString(std::string_view line) override;

    CKorvaneDoc& m_doc;
    CMessageBox& m_messages;
    CTrackListModel* m_pTrackListModel;
    bool m_bControlsBound = false; // set by the first initial update
};
