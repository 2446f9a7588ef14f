#include "ui/KorvaneView.h"

#include "bridge/CoreMessage.h"
#include "bridge/PathText.h"
#include "listing/ExportTrackList.h"
#include "ui/DesktopLaunch.h"
#include "ui/DialogMetrics.h"
#include "ui/ElevationDlg.h"
#include "ui/ExportDlg.h"
#include "ui/QtMessageBox.h"
#include "ui/StringTable.h"
#include "ui/TabStopDelegate.h"
#include "ui/TrackListModel.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QDockWidget>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QMenu>
#include <QResizeEvent>

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <string>

namespace {

constexpr int kFormWidth = 246; // IDD_KORVANE_FORM, in dialog units
constexpr int kFormHeight = 149;
constexpr int kTabStop = 32; // a list box's default tab stops, in dialog units

QLabel* MakeLabel(QWidget* pParent, const char* pszName, const QString& strText, const QRect& rc) {
    auto* pLabel = new QLabel(strText, pParent);
    if (pszName)
        pLabel->setObjectName(pszName);
    pLabel->setTextFormat(Qt::PlainText);
    pLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    pLabel->setGeometry(rc);
    return pLabel;
}

constexpr int kCaptionLeft = 7;
constexpr int kValueLeft = 66;
constexpr int kValueRight = 239;

// The captions' widths are in dialog units of a narrow font. Where this platform's font is
// wider, or a language's caption longer, a caption takes the room it needs.
void MakeCaption(QWidget* pParent, const CDialogMetrics& du, const QString& strText, int y,
                 int cx) {
    QLabel* pLabel = MakeLabel(pParent, nullptr, strText, du.Rect(kCaptionLeft, y, cx, 8));
    const int cxText = pLabel->fontMetrics().horizontalAdvance(strText);
    if (cxText > pLabel->width())
        pLabel->resize(cxText, pLabel->height());
}

// Where the values begin: at their place on the form, or after the widest caption where
// one reaches past it; they end where the form has them end.
QRect ValueRect(QWidget* pParent, const CDialogMetrics& du, int y,
                std::initializer_list<QString> captions) {
    int xLeft = du.X(kValueLeft);
    for (const QString& strCaption : captions)
        xLeft = std::max(xLeft, du.X(kCaptionLeft) +
                                    pParent->fontMetrics().horizontalAdvance(strCaption) + du.X(1) -
                                    du.X(0) + 1);
    const QRect rc = du.Rect(kValueLeft, y, kValueRight - kValueLeft, 8);
    return QRect(QPoint(xLeft, rc.top()), rc.bottomRight());
}

// The title without its ".td4" extension, in any case, so that confirming the proposed
// name gives a new text file next to the design and never the design file itself. A title
// that is nothing but the extension stays, so that the proposal is never empty.
std::string ProposedExportName(const std::string& strTitle) {
    const std::string_view stem = WithoutDesignExtension(strTitle);
    return stem.empty() ? strTitle : std::string(stem);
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
    m_fnLaunch = [this](const QUrl& url) { OnLaunchFile(url); };

    const CDialogMetrics du(font());
    // In the order of the tab key.
    const std::initializer_list<QString> captions = {LoadString(IDS_RIDE_TYPE_CAPTION),
                                                     LoadString(IDS_VEHICLE_TYPE_CAPTION),
                                                     LoadString(IDS_OPERATING_MODE_CAPTION)};
    MakeCaption(this, du, captions.begin()[0], 7, 39);
    m_ctlRideType = MakeLabel(this, "IDC_RIDETYPE", LoadString(IDS_NO_FILE_LOADED),
                              ValueRect(this, du, 7, captions));
    MakeCaption(this, du, captions.begin()[1], 17, 44);
    m_ctlVehicleType =
        MakeLabel(this, "IDC_VEHICLETYPE", QString(), ValueRect(this, du, 17, captions));
    MakeCaption(this, du, captions.begin()[2], 27, 54);
    m_ctlOpMode = MakeLabel(this, "IDC_OPMODE", QString(), ValueRect(this, du, 27, captions));

    m_ctlTrackList = new QListView(this);
    m_ctlTrackList->setObjectName("IDC_TRACKLIST");
    m_ctlTrackList->setModel(m_pTrackListModel);
    m_ctlTrackList->setItemDelegate(new CTabStopDelegate(du.X(kTabStop), m_ctlTrackList));
    m_ctlTrackList->setUniformItemSizes(true);
    m_ctlTrackList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_ctlTrackList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_ctlTrackList->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_ctlTrackList->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_ctlTrackList->setFocusPolicy(Qt::StrongFocus);
    m_ctlTrackList->setGeometry(du.Rect(7, 50, 232, 91));
    m_ctlTrackList->setAccessibleName(LoadString(IDS_TRACK_LIST_NAME));

    m_pListMenu = new QMenu(this);
    m_pListMenu->setObjectName(QStringLiteral("IDR_TRACKLIST_MENU"));
    m_pCopyLine =
        m_pListMenu->addAction(LoadString(IDS_COPY_LINE), this, &CKorvaneView::OnCopyLine);
    m_pCopyLine->setObjectName(QStringLiteral("ID_COPY_LINE"));
    m_pCopyAllLines =
        m_pListMenu->addAction(LoadString(IDS_COPY_ALL_LINES), this, &CKorvaneView::OnCopyAllLines);
    m_pCopyAllLines->setObjectName(QStringLiteral("ID_COPY_ALL_LINES"));
    m_ctlTrackList->installEventFilter(this);
    m_ctlTrackList->viewport()->installEventFilter(this);

    m_ctlStartHint = new QLabel(m_ctlTrackList->viewport());
    m_ctlStartHint->setObjectName(QStringLiteral("IDC_START_HINT"));
    m_ctlStartHint->setTextFormat(Qt::RichText);
    m_ctlStartHint->setWordWrap(true);
    m_ctlStartHint->setAlignment(Qt::AlignCenter);
    m_ctlStartHint->setTextInteractionFlags(Qt::LinksAccessibleByMouse |
                                            Qt::LinksAccessibleByKeyboard);
    m_ctlStartHint->setForegroundRole(QPalette::PlaceholderText);
    connect(m_ctlStartHint, &QLabel::linkActivated, this, [this] {
        if (!m_strExample.isEmpty())
            emit openRequested(m_strExample);
    });
    UpdateStartHint();

    for (QLabel* pLabel : {m_ctlRideType, m_ctlVehicleType, m_ctlOpMode})
        SetValueText(pLabel, pLabel->text());

    m_ctlSegmentsLabel = MakeLabel(this, "IDC_SEGMENTS_LABEL",
                                   LoadString(IDS_TRACK_SEGMENTS_CAPTION), du.Rect(7, 40, 232, 8));

    m_ctlChecksumNote =
        MakeLabel(this, "IDC_CHECKSUM_NOTE", LoadString(IDS_CHECKSUM_NOTE), du.Rect(7, 40, 232, 8));
    m_ctlChecksumNote->setAccessibleName(LoadString(IDS_CHECKSUM_NOTE_NAME));
    m_ctlChecksumNote->setToolTip(LoadString(IDS_CHECKSUM_NOTE_NAME));
    m_ctlChecksumNote->hide();
    // Panels beside the form give way before the form does: its captions and the start of
    // its values and lines always show.
    setMinimumWidth(FormSize().width() * 3 / 4);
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

    if (!MayFitFrame(pFrame))
        return;
    // Shrink only: the view's area becomes no larger than the form in either direction.
    // The frame's minimum size still bounds the result.
    const QSize form = FormSize();
    const int dx = std::min(0, form.width() - width());
    const int dy = std::min(0, form.height() - height());
    if (dx != 0 || dy != 0)
        pFrame->resize(pFrame->size() + QSize(dx, dy));
    m_frameFitted = (pFrame->size() + QSize(dx, dy)).expandedTo(pFrame->minimumSize());
}

bool CKorvaneView::MayFitFrame(QWidget* pFrame) {
    if (m_bKeepFrameSize)
        return false;
    if (pFrame->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))
        m_bKeepFrameSize = true;
    // A size that is not the one this view gave was chosen by the person or the desktop.
    if (m_frameFitted.isValid() && pFrame->size() != m_frameFitted)
        m_bKeepFrameSize = true;
    for (const QDockWidget* pDock : pFrame->findChildren<QDockWidget*>()) {
        if (!pDock->isHidden() && !pDock->isFloating() && pDock->parentWidget() == pFrame)
            m_bKeepFrameSize = true;
    }
    return !m_bKeepFrameSize;
}

void CKorvaneView::OnUpdate() {
    FillTrackList(m_nStartElevation);
}

void CKorvaneView::FillTrackList(int nStartElevation) {
    CTrackListBuilder builder(m_doc, this);
    // The builder writes the labels only for a design with a header: an empty document
    // shows the form as it stands before any open.
    SetValueText(m_ctlRideType, LoadString(IDS_NO_FILE_LOADED));
    SetValueText(m_ctlVehicleType, QString());
    SetValueText(m_ctlOpMode, QString());
    m_ctlSegmentsLabel->setText(LoadString(IDS_TRACK_SEGMENTS_CAPTION));
    {
        CFillGuard guard(*m_pTrackListModel);
        builder.FillTrackList(nStartElevation, nullptr);
        MeasureLines();
    }
    m_ctlChecksumNote->setVisible(m_doc.HasChecksumMismatch());
    PlaceChecksumNote();
    UpdateStartHint();
    emit documentChanged();
}

// The list is as wide as its widest line, which it scrolls sideways to. Only the lines that
// reach furthest by their characters are measured: a million lines cost one pass over
// their bytes.
void CKorvaneView::MeasureLines() {
    constexpr std::size_t kMeasured = 16;
    auto* pDelegate = static_cast<CTabStopDelegate*>(m_ctlTrackList->itemDelegate());
    const QFontMetricsF metrics(m_ctlTrackList->font());
    const int nTabColumns =
        std::max(1, static_cast<int>(pDelegate->m_dTabStop / metrics.averageCharWidth()));
    qreal cxWidest = 0;
    for (const int nLine : m_pTrackListModel->WidestLines(kMeasured, nTabColumns)) {
        const std::string_view line = m_pTrackListModel->GetText(nLine);
        cxWidest = std::max(
            cxWidest, pDelegate->TextWidth(QStringFromCoreText(line), m_ctlTrackList->font()));
    }
    pDelegate->SetLinesWidth(static_cast<int>(std::ceil(cxWidest)));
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
    PlaceChecksumNote();
}

// Right after the count's text, to the form's right edge.
void CKorvaneView::PlaceChecksumNote() {
    const QRect rcCount = m_ctlSegmentsLabel->geometry();
    const int cxGap = m_ctlSegmentsLabel->fontMetrics().horizontalAdvance(QStringLiteral("  "));
    const int x = rcCount.left() +
                  m_ctlSegmentsLabel->fontMetrics().horizontalAdvance(m_ctlSegmentsLabel->text()) +
                  cxGap;
    m_ctlChecksumNote->setGeometry(x, rcCount.top(), std::max(0, width() - 4 - x),
                                   rcCount.height());
}

void CKorvaneView::SetExamplesFolder(const QString& strFolder) {
    // The largest has the most track to show.
    const QStringList names = QDir(strFolder).entryList({QStringLiteral("*.td4")},
                                                        QDir::Files | QDir::Readable, QDir::Size);
    m_strExample = names.isEmpty() ? QString() : QDir(strFolder).filePath(names.constFirst());
    UpdateStartHint();
}

// Over the empty list of the untitled, empty document: the way to begin.
void CKorvaneView::UpdateStartHint() {
    const bool bShown = m_doc.GetPathName().empty() && m_doc.m_pTrackData == nullptr;
    if (bShown) {
        QString strText = LoadString(IDS_START_HINT).toHtmlEscaped();
        if (!m_strExample.isEmpty())
            strText += QStringLiteral("<br><br><a href=\"example\">") +
                       LoadString(IDS_START_EXAMPLE)
                           .arg(QFileInfo(m_strExample).fileName())
                           .toHtmlEscaped() +
                       QStringLiteral("</a>");
        m_ctlStartHint->setText(strText);
        m_ctlStartHint->setGeometry(m_ctlTrackList->viewport()->rect().adjusted(8, 8, -8, -8));
    }
    m_ctlStartHint->setVisible(bShown);
}

bool CKorvaneView::eventFilter(QObject* pWatched, QEvent* pEvent) {
    if (pWatched != m_ctlTrackList && pWatched != m_ctlTrackList->viewport())
        return QWidget::eventFilter(pWatched, pEvent);
    if (pWatched == m_ctlTrackList->viewport() && pEvent->type() == QEvent::Resize)
        m_ctlStartHint->setGeometry(m_ctlTrackList->viewport()->rect().adjusted(8, 8, -8, -8));
    if (pEvent->type() == QEvent::ContextMenu) {
        auto* pMenuEvent = static_cast<QContextMenuEvent*>(pEvent);
        ShowListMenu(pMenuEvent->reason() == QContextMenuEvent::Mouse ? pMenuEvent->globalPos()
                                                                      : KeyboardMenuPoint());
        return true;
    }
    // Shift+F10 opens a context menu on every desktop, and so does the Menu key, also where
    // the window system does not turn that key into a context menu event of its own.
    if (pEvent->type() == QEvent::KeyPress && pWatched == m_ctlTrackList) {
        const auto* pKey = static_cast<QKeyEvent*>(pEvent);
        const bool bMenuKey = pKey->key() == Qt::Key_Menu && pKey->modifiers() == Qt::NoModifier;
        if (bMenuKey || (pKey->key() == Qt::Key_F10 && pKey->modifiers() == Qt::ShiftModifier)) {
            if (!m_pListMenu->isVisible())
                ShowListMenu(KeyboardMenuPoint());
            return true;
        }
    }
    return QWidget::eventFilter(pWatched, pEvent);
}

QPoint CKorvaneView::KeyboardMenuPoint() const {
    QWidget* pViewport = m_ctlTrackList->viewport();
    const QRect rcLine = m_ctlTrackList->visualRect(m_ctlTrackList->currentIndex());
    if (!rcLine.isValid() || !pViewport->rect().intersects(rcLine))
        return pViewport->mapToGlobal(QPoint(0, 0));
    return pViewport->mapToGlobal(rcLine.bottomLeft() + QPoint(rcLine.height() / 2, 0));
}

void CKorvaneView::ShowListMenu(const QPoint& pt) {
    m_pCopyLine->setEnabled(m_ctlTrackList->selectionModel()->hasSelection());
    m_pCopyAllLines->setEnabled(m_pTrackListModel->GetCount() > 0);
    m_pListMenu->popup(pt);
}

void CKorvaneView::OnCopyLine() {
    const QModelIndexList rows = m_ctlTrackList->selectionModel()->selectedIndexes();
    if (rows.isEmpty())
        return;
    QGuiApplication::clipboard()->setText(rows.constFirst().data(Qt::DisplayRole).toString());
}

void CKorvaneView::OnCopyAllLines() {
    if (m_pTrackListModel->GetCount() > 0)
        QGuiApplication::clipboard()->setText(m_pTrackListModel->AllLinesText());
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
        pDlg = std::make_unique<CExportDlg>(QStringFromPath(strProposed), this);
        // Beside the design, where a person looks for its list.
        if (!m_doc.GetPathName().empty()) {
            const QFileInfo design(QStringFromPath(m_doc.GetPathName()));
            pDlg->setDirectory(design.absolutePath());
            pDlg->selectFile(QStringFromPath(strProposed));
        }
    } catch (const std::bad_alloc&) {
        ShowOwnedMessage(m_messages, this, kAppTitle, LoadString(IDS_EXPORT_DIALOG_FAILED),
                         MessageIcon::information);
        return;
    }
    if (pDlg->exec() != QDialog::Accepted)
        return;

    const QString strChosen = pDlg->GetPathName();
    const bool bLaunch = pDlg->m_bLaunch;
    COwnedMessageBox messages(m_messages, this);
    const ExportResult result = ExportTrackList(
        m_doc, m_nStartElevation, FullPathName(PathFromQString(strChosen)), &messages);
    // Only a complete listing is launched: after a failure the file holds what it held.
    if (result.outcome == ExportOutcome::exported && bLaunch && m_fnLaunch)
        m_fnLaunch(QUrl::fromLocalFile(strChosen));
}

void CKorvaneView::OnLaunchFile(const QUrl& url) {
    const QString strFile = url.toLocalFile();
    OpenWithDesktop(url, this, [this, strFile](const QString& strReason) {
        if (strReason.isEmpty()) {
            emit launchEnded();
            return;
        }
        const QString strText =
            LoadString(IDS_EXPORT_LAUNCH_FAILED).arg(QDir::toNativeSeparators(strFile), strReason);
        ShowOwnedMessage(m_messages, this, kAppTitle, strText, MessageIcon::information);
        emit launchEnded();
    });
}

void CKorvaneView::SetRideTypeText(std::string_view text) {
    SetValueText(m_ctlRideType, QStringFromCoreText(text));
}

void CKorvaneView::SetVehicleTypeText(std::string_view text) {
    SetValueText(m_ctlVehicleType, QStringFromCoreText(text));
}

void CKorvaneView::SetOpModeText(std::string_view text) {
    SetValueText(m_ctlOpMode, QStringFromCoreText(text));
}

// A screen reader reads a value with its caption, "Ride Type: Wooden Roller Coaster", as
// the eye takes them in together on the form.
void CKorvaneView::SetValueText(QLabel* pLabel, const QString& strValue) {
    const int nCaptionID = pLabel == m_ctlRideType      ? IDS_RIDE_TYPE_CAPTION
                           : pLabel == m_ctlVehicleType ? IDS_VEHICLE_TYPE_CAPTION
                                                        : IDS_OPERATING_MODE_CAPTION;
    pLabel->setText(strValue);
    pLabel->setAccessibleName(LoadString(nCaptionID) + QLatin1Char(' ') + strValue);
}

void CKorvaneView::SetSegmentsLabel(const CMessage& label) {
    m_ctlSegmentsLabel->setText(TranslatedMessage(label));
}

void CKorvaneView::ResetContent() {
    m_pTrackListModel->ResetContent();
}

void CKorvaneView::AddString(std::string_view line) {
    m_pTrackListModel->AddString(line);
}
