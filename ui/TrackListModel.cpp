#include "ui/TrackListModel.h"

CTrackListModel::CTrackListModel(QObject* pParent) : QAbstractListModel(pParent) {}

void CTrackListModel::BeginFill() {
    if (!m_bFilling) {
        beginResetModel();
        m_bFilling = true;
    }
}

void CTrackListModel::ResetContent() {
    const bool bOwnFill = !m_bFilling;
    BeginFill();
    // Given back, not only emptied: a list that ran out of memory must free what it held.
    std::vector<char>().swap(m_text);
    std::vector<std::uint64_t>().swap(m_lineStarts);
    if (bOwnFill)
        EndFill();
}

void CTrackListModel::AddString(std::string_view line) {
    const bool bOwnFill = !m_bFilling;
    BeginFill();
    m_lineStarts.push_back(m_text.size());
    m_text.insert(m_text.end(), line.begin(), line.end());
    if (bOwnFill)
        EndFill();
}

void CTrackListModel::EndFill() {
    if (m_bFilling) {
        m_bFilling = false;
        endResetModel();
    }
}

std::string_view CTrackListModel::GetText(int nIndex) const {
    if (nIndex < 0 || nIndex >= GetCount())
        return {};
    const auto i = static_cast<std::size_t>(nIndex);
    const std::uint64_t nStart = m_lineStarts[i];
    const std::uint64_t nEnd = i + 1 < m_lineStarts.size() ? m_lineStarts[i + 1] : m_text.size();
    return std::string_view(m_text.data() + nStart, nEnd - nStart);
}

QModelIndex CTrackListModel::index(int nRow, int nColumn, const QModelIndex& parent) const {
    if (nRow < 0 || nRow >= GetCount() || nColumn != 0 || parent.isValid())
        return {};
    return createIndex(nRow, 0);
}

int CTrackListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : GetCount();
}

QVariant CTrackListModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid() || index.column() != 0)
        return {};
    const std::string_view line = GetText(index.row());
    return QString::fromLocal8Bit(line.data(), static_cast<qsizetype>(line.size()));
}
