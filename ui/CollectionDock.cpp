#include "ui/CollectionDock.h"

#include "bridge/PathText.h"
#include "listing/ExportTrackList.h"
#include "platform/File.h"
#include "profile/DesignCsv.h"
#include "ui/CollectionMenus.h"
#include "ui/DockPlace.h"
#include "ui/KorvaneView.h"
#include "ui/QtMessageBox.h"
#include "ui/StringTable.h"
#include "ui/Translation.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLocale>
#include <QMainWindow>
#include <QSettings>
#include <QStatusBar>
#include <QStyle>
#include <QTableView>

#include <cerrno>

namespace {

// How long the status bar says where the table went.
constexpr int kExportMessageMs = 15000;
// The table's columns in the settings, written this long after their last change.
const QString kSettingsTable = QStringLiteral("Collection/Table");
constexpr int kSaveTableMs = 500;

} // namespace

CCollectionDock::CCollectionDock(QMainWindow* pFrame, bool bUseSettings)
    : QDockWidget(LoadString(IDS_COLLECTION_TITLE), pFrame), m_pFrame(pFrame),
      m_pPanel(new CCollectionPanel(this)) {
    setObjectName(QStringLiteral("IDW_COLLECTION"));
    setAllowedAreas(Qt::AllDockWidgetAreas);
    setFeatures(DockWidgetClosable | DockWidgetMovable | DockWidgetFloatable);
    setWidget(m_pPanel);
    // Beside the form the table has the frame's whole height, the bottom panel's too: the
    // form shrinks the frame to its own height after every open.
    pFrame->setCorner(Qt::TopLeftCorner, Qt::LeftDockWidgetArea);
    pFrame->setCorner(Qt::BottomLeftCorner, Qt::LeftDockWidgetArea);
    m_pPlace = new CDockPlace(this, pFrame, QStringLiteral("Collection"), Qt::LeftDockWidgetArea,
                              bUseSettings);
    if (!bUseSettings)
        return;
    // The columns as the person left them: widths, order, the hidden ones and the sort.
    m_pPanel->RestoreTableState(QSettings().value(kSettingsTable).toByteArray());
    m_pSaveTable = new QTimer(this);
    m_pSaveTable->setSingleShot(true);
    m_pSaveTable->setInterval(kSaveTableMs);
    connect(m_pSaveTable, &QTimer::timeout, this, &CCollectionDock::SaveTableState);
    QHeaderView* pHeader = m_pPanel->GetTable()->horizontalHeader();
    const auto later = [this] { m_pSaveTable->start(); };
    connect(pHeader, &QHeaderView::sectionResized, this, later);
    connect(pHeader, &QHeaderView::sectionMoved, this, later);
    connect(pHeader, &QHeaderView::sortIndicatorChanged, this, later);
}

CCollectionDock::~CCollectionDock() {
    if (m_pSaveTable != nullptr && m_pSaveTable->isActive())
        SaveTableState();
}

void CCollectionDock::SaveTableState() {
    QSettings().setValue(kSettingsTable, m_pPanel->SaveTableState());
}

void CCollectionDock::SetView(CKorvaneView* pView) {
    m_pView = pView;
    m_pPlace->SetView(pView);
    m_pPanel->GetMenus()->SetMessages(&pView->GetDocument().GetMessageBox());
    connect(pView, &CKorvaneView::documentChanged, this, &CCollectionDock::OnViewChanged);
    OnViewChanged();
}

void CCollectionDock::ShowFolder(const std::string& strFolder) {
    show();
    raise();
    // Beside the form, the table takes the room the form does not need; once the frame is
    // laid out (at start-up it shows only after the command line is done).
    QTimer::singleShot(0, this, &CCollectionDock::TakeTheFreeRoom);
    m_pPanel->ShowFolder(strFolder, m_pView != nullptr ? m_pView->m_nStartElevation : 1);
}

void CCollectionDock::OnViewChanged() {
    if (m_pView == nullptr)
        return;
    m_pPanel->SetOpenDesign(m_pView->GetDocument().GetPathName());
    m_pPanel->SetStartElevation(m_pView->m_nStartElevation);
}

bool CCollectionDock::CanExportTable() const {
    return m_pPanel->IsShown() && !m_pPanel->IsLoading();
}

void CCollectionDock::OnExportTable() {
    if (!CanExportTable() || m_pView == nullptr)
        return;
    QFileDialog dlg(window(), LoadString(IDS_EXPORT_TABLE_CAPTION));
    dlg.setObjectName(QStringLiteral("IDD_EXPORT_TABLE"));
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setFileMode(QFileDialog::AnyFile);
    dlg.setNameFilters({LoadString(IDS_EXPORT_TABLE_FILTER)});
    dlg.setDefaultSuffix(QStringLiteral("csv"));
    const QFileInfo folder(QStringFromPath(m_pPanel->GetFolder()));
    dlg.setDirectory(folder.absoluteFilePath());
    dlg.selectFile(folder.fileName() + QStringLiteral(".csv"));
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return;

    const QString strPath = dlg.selectedFiles().constFirst();
    const QString strShown = ShownPath(strPath);
    QString strError;
    if (ExportTable(PathFromQString(strPath), strError)) {
        const int nRows = m_pPanel->GetFilter().rowCount();
        m_pFrame->statusBar()->showMessage(
            nRows == 1 ? LoadString(IDS_EXPORT_TABLE_DONE_ONE).arg(strShown)
                       : LoadString(IDS_EXPORT_TABLE_DONE, nRows)
                             .arg(PersonsLocale().toString(nRows), strShown),
            kExportMessageMs);
        // A table whose load was stopped holds only some of the folder's designs.
        if (!m_pPanel->IsComplete()) {
            const int nRead = m_pPanel->GetModel().rowCount();
            const QLocale locale;
            ShowOwnedMessage(
                m_pView->GetDocument().GetMessageBox(), window(), kAppTitle,
                LoadString(IDS_EXPORT_TABLE_INCOMPLETE, nRead)
                    .arg(locale.toString(nRead), locale.toString(m_pPanel->GetFoundCount())),
                MessageIcon::information);
        }
        return;
    }
    ShowOwnedMessage(m_pView->GetDocument().GetMessageBox(), window(), kAppTitle,
                     LoadString(IDS_EXPORT_TABLE_FAILED).arg(strShown, strError),
                     MessageIcon::exclamation);
}

bool CCollectionDock::ExportTable(const std::string& strPath, QString& strError) {
    if (m_pView == nullptr)
        return false;
    // Only rows of the table's own elevation, which are all there are.
    std::vector<const COLLECTION_ROW*> rows = m_pPanel->ShownRows();
    std::erase_if(rows, [this](const COLLECTION_ROW* pRow) {
        return pRow->nStartElevation != m_pPanel->GetStartElevation();
    });
    EXPORT_OPTIONS options;
    options.nType = CStdioFile::typeBinary;
    for (const COLLECTION_ROW* pRow : rows)
        options.keep.push_back(IdentityOfPath(pRow->strPath));
    const ExportContent table = [&rows](CStdioFile& file, int& nOsError) {
        return WriteWhole(nOsError, [&] {
            file.WriteString(DesignCsvHeader());
            for (const COLLECTION_ROW* pRow : rows)
                file.WriteString(pRow->strCsv);
        });
    };
    const ExportResult result =
        ExportToFile(m_pView->GetDocument(), strPath, table, options, nullptr);
    switch (result.outcome) {
    case ExportOutcome::exported:
        return true;
    case ExportOutcome::refused:
    case ExportOutcome::designName:
        strError = LoadString(IDS_EXPORT_TABLE_DESIGN);
        return false;
    case ExportOutcome::notAFile:
        strError = QStringFromSystemError(kNotRegularFile);
        return false;
    default:
        strError = QStringFromSystemError(result.nOsError != 0 ? result.nOsError : EIO);
        return false;
    }
}

void CCollectionDock::TakeTheFreeRoom() {
    // The share the person gave the panel comes back instead.
    if (m_pPlace->GetSavedShare() > 0)
        return;
    const Qt::DockWidgetArea area = m_pFrame->dockWidgetArea(this);
    if (isHidden() || isFloating() || m_pView == nullptr ||
        (area != Qt::LeftDockWidgetArea && area != Qt::RightDockWidgetArea))
        return;
    const int cxRoom = m_pFrame->width() - m_pView->FormSize().width() -
                       style()->pixelMetric(QStyle::PM_DockWidgetSeparatorExtent) * 2;
    if (cxRoom > width())
        m_pFrame->resizeDocks({this}, {cxRoom}, Qt::Horizontal);
}
