#include "ui/CollectionModel.h"

#include "bridge/CoreMessage.h"
#include "bridge/PathText.h"
#include "listing/TrackListing.h"
#include "platform/Messages.h"
#include "ui/StringTable.h"
#include "ui/Translation.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QLocale>
#include <QPalette>
#include <QThreadPool>

#include <algorithm>
#include <optional>

namespace {

// In the order of the columns.
constexpr int kHeaders[] = {
    IDS_COLLECTION_COL_NAME,        IDS_COLLECTION_COL_PROFILE,  IDS_COLLECTION_COL_FOLDER,
    IDS_COLLECTION_COL_RIDE_TYPE,   IDS_COLLECTION_COL_VEHICLE,  IDS_COLLECTION_COL_MODE,
    IDS_COLLECTION_COL_SEGMENTS,    IDS_COLLECTION_COL_LOWEST,   IDS_COLLECTION_COL_HIGHEST,
    IDS_COLLECTION_COL_BELOW_START, IDS_COLLECTION_COL_DROPS,    IDS_COLLECTION_COL_LARGEST_DROP,
    IDS_COLLECTION_COL_CHAIN_LIFT,  IDS_COLLECTION_COL_TOO_HIGH, IDS_COLLECTION_COL_TOO_LOW,
    IDS_COLLECTION_COL_CHECKSUM,
};
static_assert(std::size(kHeaders) == CCollectionModel::kColumns);

// A figure of a row, or nothing where the design has no figures.
std::optional<qint64> Figure(const COLLECTION_ROW& row, int nColumn) {
    if (nColumn == CCollectionModel::colSegments && row.bRead)
        return row.nSegments;
    if (!row.bHasFigures)
        return std::nullopt;
    const PROFILE_FIGURES& s = row.figures;
    switch (nColumn) {
    case CCollectionModel::colLowest:
        return s.nLowest;
    case CCollectionModel::colHighest:
        return s.nHighest;
    case CCollectionModel::colBelowStart:
        return s.nBelowStart;
    case CCollectionModel::colDrops:
        return s.nDrops;
    case CCollectionModel::colLargestDrop:
        return s.nLargestDrop;
    case CCollectionModel::colChainLift:
        return s.nChainLiftSegments;
    case CCollectionModel::colTooHigh:
        return s.nTooHighSegments;
    case CCollectionModel::colTooLow:
        return s.nTooLowSegments;
    default:
        return std::nullopt;
    }
}

// The profile's summary as the profile panel reads it out: its parts in the window's
// language, joined as a sentence's.
QString ProfileSummary(const COLLECTION_ROW& row) {
    const PROFILE_FIGURES& f = row.figures;
    return SpokenSummary(ProfileSummaryMessages(f.nLowest, f.nHighest, f.nTooHighSegments,
                                                f.nTooLowSegments, kLowestElevation,
                                                kHighestElevation));
}

} // namespace

int CCollectionModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int CCollectionModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumns;
}

QVariant CCollectionModel::headerData(int nSection, Qt::Orientation orientation, int nRole) const {
    if (orientation != Qt::Horizontal || nSection < 0 || nSection >= kColumns)
        return QAbstractTableModel::headerData(nSection, orientation, nRole);
    if (nRole == Qt::DisplayRole)
        return LoadString(kHeaders[nSection]);
    if (nRole == Qt::ToolTipRole && nSection == colBelowStart)
        return LoadString(IDS_FIGURES_BELOW_START_TIP);
    if (nRole == Qt::ToolTipRole && (nSection == colDrops || nSection == colLargestDrop))
        return LoadString(IDS_FIGURES_DROP_TIP);
    return {};
}

QVariant CCollectionModel::DisplayData(const COLLECTION_ROW& row, int nColumn) const {
    switch (nColumn) {
    case colName:
        return row.texts.strName;
    case colRideType:
        return row.texts.strRideType;
    case colVehicleType:
        return row.texts.strVehicleType;
    case colOpMode:
        return row.texts.strOpMode;
    case colFolder:
        return FolderOf(row);
    case colChecksum:
        return row.bRead && !row.bChecksumMatches ? LoadString(IDS_COLLECTION_CHECKSUM_MARK)
                                                  : QString();
    case colPicture:
        return {};
    default:
        if (const std::optional<qint64> n = Figure(row, nColumn))
            return QString::number(*n);
        return {};
    }
}

QVariant CCollectionModel::SortData(const COLLECTION_ROW& row, int nColumn) const {
    switch (nColumn) {
    case colName:
    case colRideType:
    case colVehicleType:
    case colOpMode:
    case colFolder:
        return DisplayData(row, nColumn);
    case colChecksum:
        return row.bRead && !row.bChecksumMatches ? 1 : 0;
    case colPicture:
        return row.bHasFigures ? QVariant(qint64{row.figures.nHighest}) : QVariant();
    default:
        if (const std::optional<qint64> n = Figure(row, nColumn))
            return *n;
        return {};
    }
}

QVariant CCollectionModel::data(const QModelIndex& index, int nRole) const {
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= kColumns)
        return {};
    const COLLECTION_ROW& row = Row(index.row());
    const int nColumn = index.column();
    switch (nRole) {
    case Qt::DisplayRole:
        return DisplayData(row, nColumn);
    case kSortRole:
        return SortData(row, nColumn);
    case kMarkedRole:
        return !m_strMarked.empty() && row.strPath == m_strMarked;
    case kErrorRole:
        return row.bRead ? QString() : TranslatedMessageLine(row.error);
    case Qt::TextAlignmentRole:
        if (nColumn >= colSegments && nColumn < colChecksum)
            return QVariant(Qt::AlignRight | Qt::AlignVCenter);
        if (nColumn == colChecksum)
            return QVariant(Qt::AlignCenter);
        return {};
    case Qt::FontRole:
        if (!m_strMarked.empty() && row.strPath == m_strMarked) {
            QFont font = QApplication::font();
            font.setBold(true);
            return font;
        }
        if (!row.bRead && nColumn == colRideType) {
            QFont font = QApplication::font();
            font.setItalic(true);
            return font;
        }
        return {};
    case Qt::BackgroundRole:
        if (!m_strMarked.empty() && row.strPath == m_strMarked) {
            QColor colour = QApplication::palette().color(QPalette::Highlight);
            colour.setAlpha(60);
            return colour;
        }
        return {};
    case Qt::ToolTipRole:
        if (!row.bRead)
            return TranslatedMessageLine(row.error);
        if (nColumn == colChecksum && !row.bChecksumMatches)
            return LoadString(IDS_COLLECTION_CHECKSUM_TIP);
        if (nColumn == colName)
            return ShownPath(row.strPath);
        return {};
    case Qt::AccessibleTextRole:
        if (nColumn == colChecksum)
            return row.bRead && !row.bChecksumMatches ? LoadString(IDS_COLLECTION_CHECKSUM_TIP)
                                                      : QString();
        // A picture says nothing to a screen reader: its name, and its summary as words.
        if (nColumn == colPicture && row.bHasFigures)
            return LoadString(IDS_COLLECTION_PROFILE_OF).arg(row.texts.strName);
        return {};
    case Qt::AccessibleDescriptionRole:
        if (nColumn == colPicture && row.bHasFigures)
            return ProfileSummary(row);
        return {};
    default:
        return {};
    }
}

int CCollectionModel::RowOfPath(const std::string& strPath) const {
    if (m_bIndexStale)
        Reindex();
    const auto it = m_rowOfPath.find(strPath);
    return it == m_rowOfPath.end() ? -1 : it->second;
}

void CCollectionModel::UpsertRows(std::vector<COLLECTION_ROW>&& rows) {
    std::vector<std::shared_ptr<const COLLECTION_ROW>> added;
    std::vector<int> replaced;
    for (COLLECTION_ROW& row : rows) {
        auto pRow = std::make_shared<const COLLECTION_ROW>(std::move(row));
        const int nRow = RowOfPath(pRow->strPath);
        if (nRow < 0) {
            added.push_back(std::move(pRow));
            continue;
        }
        // The key is a view of the path of the row it names.
        m_rowOfPath.erase(pRow->strPath);
        m_rowOfPath.emplace(pRow->strPath, nRow);
        m_rows[static_cast<std::size_t>(nRow)] = std::move(pRow);
        replaced.push_back(nRow);
    }
    std::sort(replaced.begin(), replaced.end());
    for (std::size_t i = 0; i < replaced.size();) {
        std::size_t nEnd = i + 1;
        while (nEnd < replaced.size() && replaced[nEnd] == replaced[nEnd - 1] + 1)
            ++nEnd;
        emit dataChanged(index(replaced[i], 0), index(replaced[nEnd - 1], kColumns - 1));
        i = nEnd;
    }
    if (added.empty())
        return;
    const int nFirst = rowCount();
    beginInsertRows({}, nFirst, nFirst + static_cast<int>(added.size()) - 1);
    for (std::shared_ptr<const COLLECTION_ROW>& pRow : added) {
        if (!m_bIndexStale)
            m_rowOfPath.emplace(pRow->strPath, static_cast<int>(m_rows.size()));
        m_rows.push_back(std::move(pRow));
    }
    endInsertRows();
}

int CCollectionModel::KeepOnly(const std::vector<std::string>& found, int nBelow,
                               const QDeadlineTimer& deadline) {
    const auto kept = [&found, this](int nRow) {
        return std::binary_search(found.begin(), found.end(), Row(nRow).strPath);
    };
    int nRow = std::min(nBelow, rowCount());
    for (int nLooked = 1; nRow > 0; ++nLooked) {
        // Looking costs little, but 100,000 rows of it is a stall too.
        if (nLooked % 1024 == 0 && deadline.hasExpired())
            break;
        if (kept(nRow - 1)) {
            --nRow;
            continue;
        }
        int nStart = nRow - 1;
        while (nStart > 0 && !kept(nStart - 1))
            --nStart;
        beginRemoveRows({}, nStart, nRow - 1);
        m_rows.erase(m_rows.begin() + nStart, m_rows.begin() + nRow);
        // The rows after the run have moved: the index is made again once asked.
        m_bIndexStale = true;
        endRemoveRows();
        nRow = nStart;
        if (deadline.hasExpired())
            break;
    }
    return nRow;
}

void CCollectionModel::Clear() {
    beginResetModel();
    // Freeing 50,000 rows takes longer than a frame: a worker frees them.
    auto pOld =
        std::make_shared<std::vector<std::shared_ptr<const COLLECTION_ROW>>>(std::move(m_rows));
    m_rows.clear();
    m_rowOfPath.clear();
    m_bIndexStale = false;
    endResetModel();
    if (!pOld->empty())
        QThreadPool::globalInstance()->start([pOld]() mutable { pOld.reset(); });
}

void CCollectionModel::SetMarkedPath(const std::string& strPath) {
    if (strPath == m_strMarked)
        return;
    const int nOld = RowOfPath(m_strMarked);
    m_strMarked = strPath;
    for (int nRow : {nOld, RowOfPath(m_strMarked)}) {
        if (nRow >= 0)
            emit dataChanged(index(nRow, 0), index(nRow, kColumns - 1));
    }
}

void CCollectionModel::Reindex() const {
    m_bIndexStale = false;
    m_rowOfPath.clear();
    m_rowOfPath.reserve(m_rows.size());
    for (std::size_t i = 0; i < m_rows.size(); ++i)
        m_rowOfPath.emplace(m_rows[i]->strPath, static_cast<int>(i));
}

void CCollectionModel::SetRoot(const std::string& strRoot) {
    m_strRoot = strRoot;
    while (m_strRoot.size() > 1 && (m_strRoot.back() == '/' || m_strRoot.back() == '\\'))
        m_strRoot.pop_back();
    if (!m_rows.empty())
        emit dataChanged(index(0, colFolder), index(rowCount() - 1, colFolder));
}

QString CCollectionModel::FolderOf(const COLLECTION_ROW& row) const {
    std::string_view path = row.strPath;
    const std::size_t nSlash = path.find_last_of("/\\");
    if (nSlash == std::string_view::npos)
        return {};
    path = path.substr(0, nSlash);
    if (path.size() <= m_strRoot.size() || path.substr(0, m_strRoot.size()) != m_strRoot)
        return {};
    path.remove_prefix(m_strRoot.size());
    while (!path.empty() && (path.front() == '/' || path.front() == '\\'))
        path.remove_prefix(1);
    return QDir::toNativeSeparators(ShownPath(path));
}

CCollectionFilter::CCollectionFilter(QObject* pParent)
    : QSortFilterProxyModel(pParent), m_collator(PersonsLocale()) {
    setSortRole(CCollectionModel::kSortRole);
    setSortCaseSensitivity(Qt::CaseInsensitive);
    setDynamicSortFilter(true);
    m_collator.setNumericMode(true);
    m_collator.setCaseSensitivity(Qt::CaseInsensitive);
}

void CCollectionFilter::SetFilterText(const QString& strText) {
    m_strFilter = strText.trimmed();
    invalidateRowsFilter();
}

void CCollectionFilter::SetOnlyWithinBand(bool bOnly) {
    if (bOnly == m_bOnlyWithinBand)
        return;
    m_bOnlyWithinBand = bOnly;
    invalidateRowsFilter();
}

const CCollectionModel& CCollectionFilter::Model() const {
    return *static_cast<const CCollectionModel*>(sourceModel());
}

std::vector<const COLLECTION_ROW*> CCollectionFilter::ShownRows() const {
    std::vector<const COLLECTION_ROW*> rows;
    const int nRows = rowCount();
    rows.reserve(static_cast<std::size_t>(nRows));
    for (int i = 0; i < nRows; ++i)
        rows.push_back(&Model().Row(mapToSource(index(i, 0)).row()));
    return rows;
}

bool CCollectionFilter::filterAcceptsRow(int nSourceRow, const QModelIndex&) const {
    const COLLECTION_ROW& row = Model().Row(nSourceRow);
    if (m_bOnlyWithinBand &&
        (!row.bRead || (row.bHasFigures &&
                        (row.figures.nTooHighSegments != 0 || row.figures.nTooLowSegments != 0))))
        return false;
    if (m_strFilter.isEmpty())
        return true;
    for (const QString* pText : {&row.texts.strName, &row.texts.strRideType,
                                 &row.texts.strVehicleType, &row.texts.strOpMode}) {
        if (pText->contains(m_strFilter, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

int CCollectionFilter::CompareNames(const COLLECTION_ROW& a, const COLLECTION_ROW& b) const {
    if (const int n = m_collator.compare(a.texts.strName, b.texts.strName); n != 0)
        return n;
    return a.strPath < b.strPath ? -1 : a.strPath == b.strPath ? 0 : 1;
}

bool CCollectionFilter::lessThan(const QModelIndex& left, const QModelIndex& right) const {
    const COLLECTION_ROW& a = Model().Row(left.row());
    const COLLECTION_ROW& b = Model().Row(right.row());
    const int nColumn = left.column();
    int nOrder = 0;
    if (nColumn != CCollectionModel::colName) {
        const QVariant va = left.data(CCollectionModel::kSortRole);
        const QVariant vb = right.data(CCollectionModel::kSortRole);
        // A row without the value (no figures) comes after those with one.
        if (!va.isValid() || !vb.isValid())
            nOrder = va.isValid() ? -1 : vb.isValid() ? 1 : 0;
        else if (va.typeId() == QMetaType::QString)
            nOrder = m_collator.compare(va.toString(), vb.toString());
        else
            nOrder = va.toLongLong() < vb.toLongLong() ? -1 : va.toLongLong() > vb.toLongLong();
        if (nOrder != 0)
            return nOrder < 0;
        // Ties read in name order, whichever way the column goes.
        nOrder = CompareNames(a, b);
        return sortOrder() == Qt::DescendingOrder ? nOrder > 0 : nOrder < 0;
    }
    return CompareNames(a, b) < 0;
}
