#include "ui/CollectionPanel.h"

#include "bridge/PathText.h"
#include "listing/VocabularyTables.h"
#include "platform/Path.h"
#include "ui/CollectionMenus.h"
#include "ui/ProfilePanel.h"
#include "ui/StringTable.h"
#include "ui/Translation.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace {

QString FromPath(const std::string& str) {
    return QStringFromPath(str);
}

// The profile column: the row's recorded chart, painted in the table's palette.
class CPictureDelegate : public QStyledItemDelegate {
public:
    CPictureDelegate(const CCollectionModel& model, const CCollectionFilter& filter,
                     QObject* pParent)
        : QStyledItemDelegate(pParent), m_model(model), m_filter(filter) {}

    void paint(QPainter* pPainter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyledItemDelegate::paint(pPainter, option, index);
        const QModelIndex source = m_filter.mapToSource(index);
        if (!source.isValid())
            return;
        const COLLECTION_ROW& row = m_model.Row(source.row());
        if (!row.pPicture || option.widget == nullptr)
            return;
        const QRect rc = option.rect;
        pPainter->save();
        pPainter->setClipRect(rc);
        pPainter->translate(rc.left() + std::max(0, (rc.width() - kCollectionPictureWidth) / 2),
                            rc.top() + std::max(0, (rc.height() - kCollectionPictureHeight) / 2));
        const std::unique_ptr<CProfileCanvas> pCanvas =
            MakeProfilePainterCanvas(*pPainter, *option.widget);
        row.pPicture->Replay(*pCanvas);
        pPainter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
        return {kCollectionPictureWidth + 4, kCollectionPictureHeight + 4};
    }

private:
    const CCollectionModel& m_model;
    const CCollectionFilter& m_filter;
};

} // namespace

CCollectionPanel::CCollectionPanel(QWidget* pParent)
    : QWidget(pParent), m_ctlFolder(new QLabel(LoadString(IDS_COLLECTION_NONE), this)),
      m_ctlSubfolders(new QCheckBox(LoadString(IDS_COLLECTION_SUBFOLDERS), this)),
      m_ctlFilter(new QLineEdit(this)),
      m_ctlWithinBand(new QCheckBox(LoadString(IDS_COLLECTION_WITHIN_BAND), this)),
      m_ctlTable(new QTableView(this)), m_ctlProgress(new QProgressBar(this)),
      m_ctlCancel(new QPushButton(LoadString(IDS_CANCEL), this)), m_ctlStatus(new QLabel(this)) {
    setObjectName(QStringLiteral("IDC_COLLECTION"));
    m_ctlFolder->setObjectName(QStringLiteral("IDC_COLLECTION_FOLDER"));
    m_ctlFolder->setTextFormat(Qt::PlainText);
    m_ctlFolder->setWordWrap(true);
    m_ctlSubfolders->setObjectName(QStringLiteral("IDC_COLLECTION_SUBFOLDERS"));
    m_ctlFilter->setObjectName(QStringLiteral("IDC_COLLECTION_FILTER"));
    m_ctlFilter->setPlaceholderText(LoadString(IDS_COLLECTION_FILTER));
    m_ctlFilter->setAccessibleName(LoadString(IDS_COLLECTION_FILTER));
    m_ctlFilter->setToolTip(LoadString(IDS_COLLECTION_FILTER)); // in full where the field is narrow
    m_ctlFilter->setClearButtonEnabled(true);
    m_ctlWithinBand->setObjectName(QStringLiteral("IDC_COLLECTION_WITHIN_BAND"));
    m_ctlProgress->setObjectName(QStringLiteral("IDC_COLLECTION_PROGRESS"));
    m_ctlProgress->setFormat(LoadString(IDS_COLLECTION_PROGRESS, 0));
    m_ctlProgress->setTextVisible(true);
    m_ctlCancel->setObjectName(QStringLiteral("IDC_COLLECTION_CANCEL"));
    m_ctlStatus->setObjectName(QStringLiteral("IDC_COLLECTION_STATUS"));
    m_ctlStatus->setTextFormat(Qt::PlainText);

    m_filter.setSourceModel(&m_model);
    m_ctlTable->setObjectName(QStringLiteral("IDC_COLLECTION_TABLE"));
    m_ctlTable->setAccessibleName(LoadString(IDS_COLLECTION_TITLE));
    m_ctlTable->setModel(&m_filter);
    m_ctlTable->setItemDelegateForColumn(CCollectionModel::colPicture,
                                         new CPictureDelegate(m_model, m_filter, m_ctlTable));
    m_ctlTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_ctlTable->setSelectionMode(QAbstractItemView::SingleSelection);
    m_ctlTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_ctlTable->setWordWrap(false);
    m_ctlTable->setSortingEnabled(true);
    m_ctlTable->sortByColumn(CCollectionModel::colName, Qt::AscendingOrder);
    m_ctlTable->verticalHeader()->hide();
    // One height for every row: the view never measures 10,000 of them.
    m_ctlTable->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_ctlTable->verticalHeader()->setDefaultSectionSize(kCollectionPictureHeight + 4);
    m_ctlTable->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    m_ctlTable->horizontalHeader()->setStretchLastSection(false);
    m_ctlTable->setColumnWidth(CCollectionModel::colPicture, kCollectionPictureWidth + 8);
    const int cxNumber = fontMetrics().horizontalAdvance(QStringLiteral("Largest drop")) + 12;
    for (int nColumn = CCollectionModel::colSegments; nColumn <= CCollectionModel::colChecksum;
         ++nColumn)
        m_ctlTable->setColumnWidth(nColumn, cxNumber);
    m_ctlTable->setColumnWidth(CCollectionModel::colName, cxNumber * 2);
    m_ctlTable->setColumnWidth(CCollectionModel::colRideType, cxNumber * 2);
    m_ctlTable->setColumnWidth(CCollectionModel::colFolder, cxNumber * 2);
    // Room for the longest vehicle name, as the table writes it.
    const QFontMetrics cells(m_ctlTable->font());
    int cxVehicle = 0;
    for (const char* pszName : g_vehicleTypeNames) {
        if (pszName != nullptr)
            cxVehicle = std::max(cxVehicle, cells.horizontalAdvance(QString::fromUtf8(pszName)));
    }
    m_ctlTable->setColumnWidth(
        CCollectionModel::colVehicleType,
        cxVehicle + 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1) + 8);
    // No column narrower than its heading, with room for the sort mark, in any language.
    QHeaderView* pHeader = m_ctlTable->horizontalHeader();
    const int cxMarks = 2 * style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, pHeader) +
                        style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, pHeader) + 8;
    for (int nColumn = 0; nColumn < m_ctlTable->model()->columnCount(); ++nColumn) {
        const QString strHeading =
            m_ctlTable->model()->headerData(nColumn, Qt::Horizontal).toString();
        const int cxHeading = pHeader->fontMetrics().horizontalAdvance(strHeading) + cxMarks;
        if (m_ctlTable->columnWidth(nColumn) < cxHeading)
            m_ctlTable->setColumnWidth(nColumn, cxHeading);
    }

    m_pMenus = new CCollectionMenus(m_ctlTable, m_model, m_filter);

    auto* pTop = new QHBoxLayout;
    pTop->addWidget(m_ctlFolder, 1);
    pTop->addWidget(m_ctlSubfolders);
    auto* pBottom = new QHBoxLayout;
    pBottom->addWidget(m_ctlProgress, 1);
    pBottom->addWidget(m_ctlCancel);
    pBottom->addWidget(m_ctlStatus, 1);
    auto* pLayout = new QVBoxLayout(this);
    auto* pFilterRow = new QHBoxLayout;
    pFilterRow->addWidget(m_ctlFilter, 1);
    pFilterRow->addWidget(m_ctlWithinBand);
    pLayout->addLayout(pTop);
    pLayout->addLayout(pFilterRow);
    pLayout->addWidget(m_ctlTable, 1);
    pLayout->addLayout(pBottom);
    m_ctlProgress->hide();
    m_ctlCancel->hide();

    m_settle.setSingleShot(true);
    m_settle.setInterval(kSettleMs);
    m_keep.setInterval(0);

    connect(m_ctlFilter, &QLineEdit::textChanged, this, [this](const QString& strText) {
        m_filter.SetFilterText(strText);
        UpdateStatus();
    });
    connect(m_ctlWithinBand, &QCheckBox::toggled, this, [this](bool bOnly) {
        m_filter.SetOnlyWithinBand(bOnly);
        UpdateStatus();
    });
    connect(m_ctlSubfolders, &QCheckBox::toggled, this, [this] {
        ShowFolderColumn();
        if (m_strFolder.empty())
            return;
        // Asked for by the user, as opening the folder again: the rows at hand that still
        // hold are kept.
        m_bCancelled = false;
        StartLoad(true);
    });
    connect(m_ctlCancel, &QPushButton::clicked, this, &CCollectionPanel::Cancel);
    connect(m_ctlTable, &QAbstractItemView::activated, this, [this](const QModelIndex& index) {
        const QModelIndex source = m_filter.mapToSource(index);
        if (source.isValid())
            emit designActivated(m_model.Row(source.row()).strPath);
    });
    connect(&m_loader, &CCollectionLoader::listed, this, &CCollectionPanel::OnListed);
    connect(&m_loader, &CCollectionLoader::rowsRead, this, &CCollectionPanel::OnRowsRead);
    connect(&m_loader, &CCollectionLoader::finished, this, &CCollectionPanel::OnFinished);
    connect(&m_watcher, &CFolderWatcher::changed, this, &CCollectionPanel::OnFolderChanged);
    connect(&m_settle, &QTimer::timeout, this, &CCollectionPanel::OnSettled);
    ShowFolderColumn();
    connect(&m_keep, &QTimer::timeout, this, &CCollectionPanel::KeepSome);
    UpdateStatus();
}

// The header's own state, after the number of columns it was saved with.
QByteArray CCollectionPanel::SaveTableState() const {
    return QByteArray::number(CCollectionModel::kColumns) + ':' +
           m_ctlTable->horizontalHeader()->saveState();
}

bool CCollectionPanel::RestoreTableState(const QByteArray& state) {
    const qsizetype nColon = state.indexOf(':');
    if (nColon < 0 || state.left(nColon).toInt() != CCollectionModel::kColumns)
        return false;
    QHeaderView* pHeader = m_ctlTable->horizontalHeader();
    if (!pHeader->restoreState(state.mid(nColon + 1)))
        return false;
    ShowFolderColumn();
    m_ctlTable->sortByColumn(pHeader->sortIndicatorSection(), pHeader->sortIndicatorOrder());
    return true;
}

// Two designs of one name in two folders are told apart by their folders, which matter
// only while the folders below are listed too.
void CCollectionPanel::ShowFolderColumn() {
    m_ctlTable->setColumnHidden(CCollectionModel::colFolder, !m_ctlSubfolders->isChecked());
}

CCollectionPanel::~CCollectionPanel() = default;

QSize CCollectionPanel::sizeHint() const {
    const int cxColumns = m_ctlTable->columnWidth(CCollectionModel::colName) +
                          m_ctlTable->columnWidth(CCollectionModel::colRideType) +
                          3 * m_ctlTable->columnWidth(CCollectionModel::colSegments) +
                          m_ctlTable->columnWidth(CCollectionModel::colPicture);
    return {cxColumns + 2 * style()->pixelMetric(QStyle::PM_ScrollBarExtent),
            fontMetrics().height() * 24};
}

void CCollectionPanel::ShowFolder(const std::string& strFolder, std::int32_t nStartElevation) {
    m_strFolder = strFolder;
    m_nStartElevation = nStartElevation;
    m_ctlFolder->setText(FromPath(strFolder));
    m_ctlFolder->setToolTip(FromPath(strFolder));
    m_model.Clear();
    m_model.SetRoot(strFolder);
    m_bFolderFound = true;
    m_bEverFound = false;
    m_bCancelled = false;
    StartLoad(false);
}

void CCollectionPanel::SetStartElevation(std::int32_t nStartElevation) {
    if (nStartElevation == m_nStartElevation)
        return;
    m_nStartElevation = nStartElevation;
    if (m_strFolder.empty() || !m_bFolderFound)
        return;
    // No row of another elevation is ever shown: the table fills again. A stopped load
    // reads again only the designs it had read.
    KNOWN_ROWS known;
    if (m_bCancelled)
        known = m_model.Rows();
    m_model.Clear();
    StartLoad(std::move(known));
}

void CCollectionPanel::SetOpenDesign(const std::string& strPath) {
    m_model.SetMarkedPath(strPath);
}

void CCollectionPanel::Cancel() {
    m_loader.Cancel();
}

void CCollectionPanel::StartLoad(bool bKeepUnchanged) {
    StartLoad(bKeepUnchanged ? m_model.Rows() : KNOWN_ROWS());
}

void CCollectionPanel::StartLoad(KNOWN_ROWS known) {
    m_keep.stop();
    m_pKeep.reset();
    m_bChangedWhileLoading = false;
    // Watched before it is listed: a change during the load is a change after it.
    // (A folder that cannot be watched is asked for all the same: its loads never restart
    // for it.)
    if (!m_watcher.Folders().contains(m_strFolder))
        m_watcher.SetFolders({m_strFolder});
    // A stopped load stays stopped until the folder is opened again: a change reads only
    // the designs already shown.
    m_loader.Start(m_strFolder, m_ctlSubfolders->isChecked(), m_nStartElevation, std::move(known),
                   m_bCancelled);
    m_ctlProgress->setRange(0, 0);
    m_ctlProgress->setValue(0);
    m_ctlProgress->show();
    m_ctlCancel->show();
    m_ctlCancel->setEnabled(true);
    UpdateStatus();
    emit collectionChanged();
}

void CCollectionPanel::OnListed(int nToRead) {
    m_ctlProgress->setFormat(LoadString(IDS_COLLECTION_PROGRESS, nToRead));
    m_ctlProgress->setRange(0, nToRead);
    m_ctlProgress->setValue(0);
}

void CCollectionPanel::OnRowsRead(std::vector<COLLECTION_ROW>& rows) {
    m_model.UpsertRows(std::move(rows));
    m_ctlProgress->setValue(m_loader.GetRead());
    UpdateStatus();
}

void CCollectionPanel::OnFinished(bool bFolderFound, bool bCancelled, const FOUND_PATHS& found,
                                  const std::vector<std::string>& folders) {
    m_ctlProgress->hide();
    m_ctlCancel->hide();
    m_bCancelled = m_bCancelled || bCancelled;
    m_nFound = static_cast<int>(found->size());
    m_bFolderFound = bFolderFound;
    m_bEverFound = m_bEverFound || bFolderFound;
    if (!bFolderFound) {
        m_model.Clear();
        // The folder above is still watched for the folder's return.
        m_watcher.SetFolders({m_strFolder});
    } else {
        // A folder first watched now may have changed since it was listed.
        for (const std::string& strFolder : folders)
            m_bChangedWhileLoading =
                m_bChangedWhileLoading || !m_watcher.Folders().contains(strFolder);
        m_watcher.SetFolders(folders);
        // The rows of files gone go a stretch per turn, from the next one on: many may go.
        m_pKeep = found;
        m_nKeepBelow = m_model.rowCount();
        m_keep.start();
    }
    if (!m_keep.isActive()) {
        UpdateStatus();
        emit collectionChanged();
    }
    if (m_bChangedWhileLoading)
        m_settle.start();
}

void CCollectionPanel::KeepSome() {
    if (!m_pKeep)
        return;
    m_nKeepBelow = m_model.KeepOnly(*m_pKeep, m_nKeepBelow, QDeadlineTimer(kKeepMsPerTurn));
    if (m_nKeepBelow > 0) {
        m_keep.start();
        return;
    }
    const bool bWasWaiting = m_keep.isActive();
    m_keep.stop();
    m_pKeep.reset();
    if (bWasWaiting) {
        UpdateStatus();
        emit collectionChanged();
    }
}

void CCollectionPanel::OnFolderChanged() {
    if (m_strFolder.empty())
        return;
    if (IsLoading()) {
        m_bChangedWhileLoading = true;
        return;
    }
    // Each change waits for the next to be over, but not for ever.
    if (!m_settle.isActive())
        m_sinceFirstChange.start();
    if (!m_settle.isActive() || m_sinceFirstChange.elapsed() + kSettleMs <= kMostSettleMs)
        m_settle.start();
}

void CCollectionPanel::OnSettled() {
    if (m_strFolder.empty())
        return;
    if (IsLoading()) {
        m_bChangedWhileLoading = true;
        return;
    }
    // A folder that has come back is shown afresh.
    const bool bWasGone = !m_bFolderFound;
    std::error_code ec;
    if (bWasGone && !std::filesystem::is_directory(NativePath(m_strFolder), ec))
        return;
    m_bFolderFound = true;
    // The folder back is watched again before it is listed.
    if (bWasGone)
        m_watcher.SetFolders({m_strFolder});
    StartLoad(!bWasGone);
}

void CCollectionPanel::UpdateStatus() {
    QString strStatus;
    if (m_strFolder.empty()) {
        strStatus.clear();
    } else if (!m_bFolderFound) {
        strStatus =
            LoadString(m_bEverFound ? IDS_COLLECTION_FOLDER_GONE : IDS_COLLECTION_NOT_FOLDER)
                .arg(FromPath(m_strFolder));
    } else if (m_bCancelled && !IsLoading()) {
        const int nRead = m_model.rowCount();
        strStatus = LoadString(IDS_COLLECTION_CANCELLED, nRead).arg(nRead).arg(m_nFound);
    } else if (!IsLoading()) {
        // Designs are the files that were read; the others are counted apart.
        int nDesigns = 0;
        for (const std::shared_ptr<const COLLECTION_ROW>& pRow : m_model.Rows())
            nDesigns += pRow->bRead ? 1 : 0;
        const int nUnread = m_model.rowCount() - nDesigns;
        const bool bFiltered = m_filter.rowCount() != m_model.rowCount();
        const QLocale locale = PersonsLocale();
        if (bFiltered) {
            int nShown = 0;
            for (const COLLECTION_ROW* pRow : m_filter.ShownRows())
                nShown += pRow->bRead ? 1 : 0;
            strStatus = LoadString(IDS_COLLECTION_FILTERED, nShown)
                            .arg(locale.toString(nShown), locale.toString(nDesigns));
        } else if (nDesigns == 1) {
            strStatus = LoadString(IDS_COLLECTION_COUNT_ONE);
        } else {
            strStatus = LoadString(IDS_COLLECTION_COUNT, nDesigns).arg(locale.toString(nDesigns));
        }
        if (nUnread > 0) {
            const QString strUnread =
                nUnread == 1
                    ? LoadString(IDS_COLLECTION_UNREADABLE_ONE)
                    : LoadString(IDS_COLLECTION_UNREADABLE, nUnread).arg(locale.toString(nUnread));
            strStatus = LoadString(IDS_COLLECTION_COUNT_AND_UNREADABLE).arg(strStatus, strUnread);
        }
    }
    m_ctlStatus->setText(strStatus);
}
