#include "ui/KorvaneView.h"

#include "listing/ExportTrackList.h"
#include "ui/DialogMetrics.h"
#include "ui/ElevationDlg.h"
#include "ui/ExportDlg.h"
#include "ui/QtMessageBox.h"
#include "ui/StringTable.h"
#include "ui/TabStopDelegate.h"
#include "ui/TrackListModel.h"

#include <QDesktopServices>
#include <QFile>
#include <QLayout>
#include <QResizeEvent>

#include <algorithm>
#include <memory>
#include <new>
#include <string>

namespace {

constexpr int kFormWidth = 246; // IDD_KORVANE_FORM, in dialog units
constexpr int kFormHeight = 149;
constexpr int kTabStop = 32; // a list box's default tab stops, in dialog units

QString FromLocal(std::string_view text) {
    return QString::fromLocal8Bit(text.data(), static_cast<qsizetype>(text.size()));
}

QLabel* MakeLabel(QWidget* pParent, const char* pszName, const QString& strText, const QRect& rc) {
    auto* pLabel = new QLabel(strText, pParent);
    if (pszName)
        pLabel->setObjectName(pszName);
    pLabel->setTextFormat(Qt::PlainText);
    pLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    pLabel->setGeometry(rc);
    return pLabel;
}

// The captions' widths are in dialog units of a narrow font. Where this platform's font is
// wider, a caption takes the room up to the value column rather than lose its end.
void MakeCaption(QWidget* pParent, const CDialogMetrics& du, const QString& strText, int y,
                 int cx) {
    constexpr int kCaptionLeft = 7;
    constexpr int kValueLeft = 66;
    QLabel* pLabel = MakeLabel(pParent, nullptr, strText, du.Rect(kCaptionLeft, y, cx, 8));
    const int cxText = pLabel->fontMetrics().horizontalAdvance(strText);
    const int cxRoom = du.X(kValueLeft - 1) - du.X(kCaptionLeft);
    if (cxText > pLabel->width())
        pLabel->resize(std::min(cxText, cxRoom), pLabel->height());
}

// The title without its ".td4" extension, in any case, so that confirming the proposed
// name gives a new text file next to the design and never the design file itself.
std::string ProposedExportName(const std::string& strTitle) {
    constexpr std::string_view kExtension = ".td4";
    if (strTitle.size() > kExtension.size()) {
        const std::string_view tail =
            std::string_view(strTitle).substr(strTitle.size() - kExtension.size());
        const bool bMatches =
            std::equal(tail.begin(), tail.end(), kExtension.begin(), [](char a, char b) {
                return (a >= 'A' && a <= 'Z' ? a + ('a' - 'A') : a) == b;
            });
        if (bMatches)
            return strTitle.substr(0, strTitle.size() - kExtension.size());
    }
    return strTitle;
}

// Ends the model's refill however the builder returns.
class CFillGuard {
public:
    explicit CFillGuard(CTrackListModel& model) : m_model(model) { m_model.BeginFill(); }
    CFillGuard(const CFillGuard&) = delete;
    CFillGuard& operator=(const CFillGuard&) = delete;
    ~CFillGuard() { m_model.EndFill(); }

private:
    CTrackListModel& m_model;
};

} // namespace

CKorvaneView::CKorvaneView(CKorvaneDoc& doc, CMessageBox& messages, QWidget* pParent)
    : QWidget(pParent), m_doc(doc), m_messages(messages),
      m_pTrackListModel(new CTrackListModel(this)) {
    setObjectName("IDD_KORVANE_FORM");
    m_fnLaunch = [](const QUrl& url) { QDesktopServices::openUrl(url); };

    const CDialogMetrics du(font());
    // In the order of the tab key.
    MakeCaption(this, du, LoadString(IDS_RIDE_TYPE_CAPTION), 7, 39);
    m_ctlRideType =
        MakeLabel(this, "IDC_RIDETYPE", LoadString(IDS_NO_FILE_LOADED), du.Rect(66, 7, 173, 8));
    MakeCaption(this, du, LoadString(IDS_VEHICLE_TYPE_CAPTION), 17, 44);
    m_ctlVehicleType = MakeLabel(this, "IDC_VEHICLETYPE", QString(), du.Rect(66, 17, 173, 8));
    MakeCaption(this, du, LoadString(IDS_OPERATING_MODE_CAPTION), 27, 54);
    m_ctlOpMode = MakeLabel(this, "IDC_OPMODE", QString(), du.Rect(66, 27, 173, 8));

    m_ctlTrackList = new QListView(this);
    m_ctlTrackList->setObjectName("IDC_TRACKLIST");
    m_ctlTrackList->setModel(m_pTrackListModel);
    m_ctlTrackList->setItemDelegate(new CTabStopDelegate(du.X(kTabStop), m_ctlTrackList));
    m_ctlTrackList->setUniformItemSizes(true);
    m_ctlTrackList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_ctlTrackList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_ctlTrackList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_ctlTrackList->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_ctlTrackList->setFocusPolicy(Qt::StrongFocus);
    m_ctlTrackList->setGeometry(du.Rect(7, 50, 232, 91));

    m_ctlSegmentsLabel = MakeLabel(this, "IDC_SEGMENTS_LABEL",
                                   LoadString(IDS_TRACK_SEGMENTS_CAPTION), du.Rect(7, 40, 232, 8));
}

CKorvaneView::~CKorvaneView() = default;

QSize CKorvaneView::FormSize() const {
    return CDialogMetrics(font()).Size(kFormWidth, kFormHeight);
}

QSize CKorvaneView::sizeHint() const {
    return FormSize();
}

void CKorvaneView::OnInitialUpdate() {
    m_bControlsBound = true;
    OnUpdate();

    QWidget* pFrame = window();
    if (pFrame == this)
        return;
    // Lay the frame out again so that the view's size is the one the frame gives it.
    if (QLayout* pLayout = pFrame->layout())
        pLayout->activate();
    OnSize(width(), height());

    // Shrink only: the view's area becomes no larger than the form in either direction.
    // The frame's minimum size still bounds the result.
    const QSize form = FormSize();
    const int dx = std::min(0, form.width() - width());
    const int dy = std::min(0, form.height() - height());
    if (dx != 0 || dy != 0)
        pFrame->resize(pFrame->size() + QSize(dx, dy));
}

void CKorvaneView::OnUpdate() {
    FillTrackList(m_nStartElevation);
}

void CKorvaneView::FillTrackList(int nStartElevation) {
    CTrackListBuilder builder(m_doc, this);
    {
        CFillGuard guard(*m_pTrackListModel);
        builder.FillTrackList(nStartElevation, nullptr);
    }
    emit documentChanged();
}

bool CKorvaneView::OnUpdateFileExport() const {
    return m_doc.m_nSegments != 0;
}

void CKorvaneView::resizeEvent(QResizeEvent* pEvent) {
    QWidget::resizeEvent(pEvent);
    OnSize(pEvent->size().width(), pEvent->size().height());
}

// The list keeps its left and top and gets a right margin equal to its left one and a
// bottom margin of 2 pixels; the three value labels reach to 4 pixels from the right edge.
// The segment label and the captions keep their places.
void CKorvaneView::OnSize(int cx, int cy) {
    if (!m_bControlsBound)
        return;
    const QRect rcList = m_ctlTrackList->geometry();
    m_ctlTrackList->setGeometry(rcList.left(), rcList.top(), cx - 2 * rcList.left(),
                                cy - 2 - rcList.top());
    for (QLabel* pLabel : {m_ctlRideType, m_ctlOpMode, m_ctlVehicleType}) {
        const QRect rc = pLabel->geometry();
        pLabel->setGeometry(rc.left(), rc.top(), cx - 4 - rc.left(), rc.height());
    }
}

void CKorvaneView::OnSetElevation() {
    CElevationDlg dlg(m_messages, window());
    dlg.m_nElevation = m_nStartElevation;
    if (dlg.DoModal() == QDialog::Accepted) {
        m_nStartElevation = dlg.m_nElevation;
        FillTrackList(m_nStartElevation);
    }
}

void CKorvaneView::OnFileExport() {
    if (!OnUpdateFileExport())
        return;
    const std::string strProposed = ProposedExportName(m_doc.GetTitle());

    std::unique_ptr<CExportDlg> pDlg;
    try {
        pDlg = std::make_unique<CExportDlg>(FromLocal(strProposed), this);
    } catch (const std::bad_alloc&) {
        ShowOwnedMessage(m_messages, this, kAppTitle, StringText(IDS_EXPORT_DIALOG_FAILED),
                         MessageIcon::information);
        return;
    }
    if (pDlg->exec() != QDialog::Accepted)
        return;

    const QString strChosen = pDlg->GetPathName();
    const bool bLaunch = pDlg->m_bLaunch;
    COwnedMessageBox messages(m_messages, this);
    const ExportResult result = ExportTrackList(
        m_doc, m_nStartElevation, QFile::encodeName(strChosen).toStdString(), &messages);
    // Only a complete listing is launched: after a failure the file holds what it held.
    if (result.outcome == ExportOutcome::exported && bLaunch && m_fnLaunch)
        m_fnLaunch(QUrl::fromLocalFile(strChosen));
}

void CKorvaneView::SetRideTypeText(std::string_view text) {
    m_ctlRideType->setText(FromLocal(text));
}

void CKorvaneView::SetVehicleTypeText(std::string_view text) {
    m_ctlVehicleType->setText(FromLocal(text));
}

void CKorvaneView::SetOpModeText(std::string_view text) {
    m_ctlOpMode->setText(FromLocal(text));
}

void CKorvaneView::SetSegmentsLabelText(std::string_view text) {
    m_ctlSegmentsLabel->setText(FromLocal(text));
}

void CKorvaneView::ResetContent() {
    m_pTrackListModel->ResetContent();
}

void CKorvaneView::AddString(std::string_view line) {
    m_pTrackListModel->AddString(line);
}
