/*
 * Stores the list's lines end to end in large byte blocks and finds each by a packed 64-bit start.
 * Changes run between BeginFill and EndFill, which wrap them in one model reset; the view then
 * reads back through rowCount, index and data, which decodes the bytes GetText finds.
 */
#include "ui/TrackListModel.h"

#include <algorithm>

CTrackListModel::CTrackListModel(QObject* pParent) : QAbstractListModel(pParent) {}

void CTrackListModel::BeginFill() {
    if (!m_bFilling) {
        beginResetModel();
        m_bFilling = true;
    }
}

void CTrackListModel::ResetContent() {
    // A call outside a refill opens and closes one of its own; inside a refill the reset is left
    // for the caller's EndFill.
    const bool bOwnFill = !m_bFilling;
    BeginFill();
    // Given back, not only emptied: a list that ran out of memory must free what it held.
    std::vector<std::string>().swap(m_blocks);
    std::vector<std::uint64_t>().swap(m_lineStarts);
    if (bOwnFill)
        EndFill();
}

void CTrackListModel::AddString(std::string_view line) {
    const bool bOwnFill = !m_bFilling;
    BeginFill();
    // A line never spans two blocks, and the append below always fits the reserved room. A line
    // longer than kBlockSize gets a block of its own length.
    if (m_blocks.empty() || m_blocks.back().size() + line.size() > m_blocks.back().capacity()) {
        m_blocks.emplace_back();
        m_blocks.back().reserve(std::max(kBlockSize, line.size()));
    }
    std::string& block = m_blocks.back();
    // Recorded before the append, while the block's size is still the line's offset. Offset 10 in
    // the third block (number 2) is stored as 2 * 2^32 + 10 = 8589934602.
    m_lineStarts.push_back((static_cast<std::uint64_t>(m_blocks.size() - 1) << 32) | block.size());
    block.append(line);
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
    // A line ends where the next begins in the same block, or else where its block ends.
    const auto i = static_cast<std::size_t>(nIndex);
    const std::uint64_t nStart = m_lineStarts[i];
    const std::string& block = m_blocks[nStart >> 32];
    const std::size_t nOffset = static_cast<std::size_t>(nStart & 0xFFFFFFFFu);
    std::size_t nEnd = block.size();
    // With starts 0 and 40 in one block, the first line is bytes 0 to 39. A next start in another
    // block says nothing about this end.
    if (i + 1 < m_lineStarts.size() && (m_lineStarts[i + 1] >> 32) == (nStart >> 32))
        nEnd = static_cast<std::size_t>(m_lineStarts[i + 1] & 0xFFFFFFFFu);
    return std::string_view(block.data() + nOffset, nEnd - nOffset);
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
