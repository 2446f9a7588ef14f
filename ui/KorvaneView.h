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
class QAction;
class QMenu;

class CKorvaneView : public QWidget, private CTrackListScreen {
    Q_OBJECT
public:
    CKorvaneView(CKorvaneDoc& doc, CMessageBox& messages, QWidget* pParent = nullptr);
    ~CKorvaneView() override;

    CKorvaneDoc& GetDocument() const { return m_doc; }

    // At start and after every successful open: refills the form, then shrinks the
    // top-level window towards the form's size (never grows it), as long as the window
    // shows nothing but the form at the size this view last gave it.
    void OnInitialUpdate();
    // From now on the frame keeps its size: the person chose it (in this session or the
    // last), or a panel shared it with the form.
    void KeepFrameSize() { m_bKeepFrameSize = true; }
    bool KeepsFrameSize() const { return m_bKeepFrameSize; }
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

    // The list's context menu, which the right button, the Menu key and Shift+F10 open:
    // the chosen line, or every line, onto the clipboard as the list shows them.
    void OnCopyLine();
    void OnCopyAllLines();
    QMenu* GetListMenu() const { return m_pListMenu; }

    // While no design is open the list shows how to begin, and, where the folder holds
    // example designs, a link that opens one (openRequested).
    void SetExamplesFolder(const QString& strFolder);
    QLabel* m_ctlStartHint;

    QLabel* m_ctlSegmentsLabel;
    QLabel* m_ctlChecksumNote; // beside the count while the design's checksum disagrees
    QListView* m_ctlTrackList;
    QLabel* m_ctlOpMode;
    QLabel* m_ctlVehicleType;
    QLabel* m_ctlRideType;
    int m_nStartElevation = 1; // the first segment's elevation; survives every document

    // Opens an exported file: OnLaunchFile, unless a test puts something else here.
    std::function<void(const QUrl&)> m_fnLaunch;
    // Opens the file with the desktop's program for it; where none takes it, a message
    // box says why.
    void OnLaunchFile(const QUrl& url);

signals:
    void documentChanged();
    // A launch of OnLaunchFile is over: a program took the file, or the person was told why
    // none did.
    void launchEnded();
    // The start hint's link: the example design to open.
    void openRequested(const QString& strPath);

protected:
    void resizeEvent(QResizeEvent* pEvent) override;
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    void OnSize(int cx, int cy);
    void PlaceChecksumNote();
    void SetValueText(QLabel* pLabel, const QString& strValue);
    void UpdateStartHint();
    void MeasureLines();
    // The frame may still be fitted to the form: nothing else shares it, and its size is
    // the one this view gave it (or none yet).
    bool MayFitFrame(QWidget* pFrame);
    // Opens the list's menu at pt (global); from the keyboard, below the chosen line.
    void ShowListMenu(const QPoint& pt);
    QPoint KeyboardMenuPoint() const;

    void SetRideTypeText(std::string_view text) override;
    void SetVehicleTypeText(std::string_view text) override;
    void SetOpModeText(std::string_view text) override;
    void SetSegmentsLabel(const CMessage& label) override;
    void ResetContent() override;
    void AddString(std::string_view line) override;

    CKorvaneDoc& m_doc;
    CMessageBox& m_messages;
    CTrackListModel* m_pTrackListModel;
    QMenu* m_pListMenu;
    QString m_strExample; // the example the start hint offers; empty for none
    QAction* m_pCopyLine;
    QAction* m_pCopyAllLines;
    bool m_bControlsBound = false; // set by the first initial update
    bool m_bKeepFrameSize = false;
    QSize m_frameFitted; // the frame's size as this view last fitted it; invalid before
};
