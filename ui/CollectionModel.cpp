#include "ui/CollectionModel.h"

#include "bridge/PathText.h"
#include "ui/StringTable.h"

#include <QApplication>
#include <QFile>
#include <QFont>
#include <QPalette>

#include <algorithm>
#include <optional>

namespace {

QString FromLocal(const std::string& str) {
    return QStringFromCoreText(str);
}

// In the order of the columns.
constexpr int kHeaders[] = {
    IDS_COLLECTION_COL_NAME,     IDS_COLLECTION_COL_PROFILE,      IDS_COLLECTION_COL_RIDE_TYPE,
    IDS_COLLECTION_COL_VEHICLE,  IDS_COLLECTION_COL_MODE,         IDS_COLLECTION_COL_SEGMENTS,
    IDS_COLLECTION_COL_LOWEST,   IDS_COLLECTION_COL_HIGHEST,      IDS_COLLECTION_COL_BELOW_START,
    IDS_COLLECTION_COL_DROPS,    IDS_COLLECTION_COL_LARGEST_DROP, IDS_COLLECTION_COL_CHAIN_LIFT,
    IDS_COLLECTION_COL_TOO_HIGH, IDS_COLLECTION_COL_TOO_LOW,      IDS_COLLECTION_COL_CHECKSUM,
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
        return row.bRead ? QString() : FromLocal(row.strError);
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
            return FromLocal(row.strError);
        if (nColumn == colChecksum && !row.bChecksumMatches)
            return LoadString(IDS_COLLECTION_CHECKSUM_TIP);
        if (nColumn == colName)
            return ShownPath(row.strPath);
        return {};
    case Qt::AccessibleTextRole:
        if (nColumn == colChecksum)
            return row.bRead && !row.bChecksumMatches ? LoadString(IDS_COLLECTION_CHECKSUM_TIP)
                                                      : QString();
        return {};
    default:
        return {};
    }
}

int CCollectionModel::RowOfPath(const std::string& strPath) const {
    const auto it = m_rowOfPath.find(strPath);
    return it == m_rowOfPath.end() ? -1 : it->second;
}

void CCollectionModel::UpsertRows(std::vector<COLLECTION_ROW>&& rows) {
    std::vector<COLLECTION_ROW> added;
    for (COLLECTION_ROW& row : rows) {
        const int nRow = RowOfPath(row.strPath);
        if (nRow < 0) {
            added.push_back(std::move(row));
            continue;
        }
        m_rows[static_cast<std::size_t>(nRow)] = std::move(row);
        emit dataChanged(index(nRow, 0), index(nRow, kColumns - 1));
    }
    if (added.empty())
        return;
    const int nFirst = rowCount();
    beginInsertRows({}, nFirst, nFirst + static_cast<int>(added.size()) - 1);
    for (COLLECTION_ROW& row : added) {
        m_rowOfPath.emplace(row.strPath, static_cast<int>(m_rows.size()));
        m_rows.push_back(std::move(row));
    }
    endInsertRows();
}

void CCollectionModel::KeepOnly(const std::vector<std::string>& found) {
    // From the end, so that the rows still to look at keep their numbers.
    bool bRemoved = false;
    for (int nRow = rowCount() - 1; nRow >= 0; --nRow) {
        if (std::binary_search(found.begin(), found.end(), Row(nRow).strPath))
            continue;
        beginRemoveRows({}, nRow, nRow);
        m_rows.erase(m_rows.begin() + nRow);
        endRemoveRows();
        bRemoved = true;
    }
    if (bRemoved)
        Reindex();
}

void CCollectionModel::Clear() {
    beginResetModel();
    m_rows.clear();
    m_rowOfPath.clear();
    endResetModel();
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

void CCollectionModel::Reindex() {
    m_rowOfPath.clear();
    for (std::size_t i = 0; i < m_rows.size(); ++i)
        m_rowOfPath.emplace(m_rows[i].strPath, static_cast<int>(i));
}

CCollectionFilter::CCollectionFilter(QObject* pParent) : QSortFilterProxyModel(pParent) {
    setSortRole(CCollectionModel::kSortRole);
    setSortCaseSensitivity(Qt::CaseInsensitive);
    setDynamicSortFilter(true);
}

void CCollectionFilter::SetFilterText(const QString& strText) {
    m_strFilter = strText.trimmed();
    invalidateRowsFilter();
}

bool CCollectionFilter::filterAcceptsRow(int nSourceRow, const QModelIndex& sourceParent) const {
    if (m_strFilter.isEmpty())
        return true;
    const QAbstractItemModel* pModel = sourceModel();
    for (int nColumn : {CCollectionModel::colName, CCollectionModel::colRideType}) {
        const QString str = pModel->index(nSourceRow, nColumn, sourceParent).data().toString();
        if (str.contains(m_strFilter, Qt::CaseInsensitive))
            return true;
    }
    return false;
}
