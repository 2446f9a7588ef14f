#include "ui/TrackListModel.h"

#include "bridge/PathText.h"
#include "ui/StringTable.h"

#include <QStringList>

#include <algorithm>
#include <functional>
#include <utility>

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
    if ((role != Qt::DisplayRole && role != Qt::AccessibleTextRole) || !index.isValid() ||
        index.column() != 0)
        return {};
    const std::string_view line = GetText(index.row());
    const QString strLine = QStringFromCoreText(line);
    return role == Qt::AccessibleTextRole ? SpokenText(strLine) : strLine;
}

QString CTrackListModel::AllLinesText() const {
    QString strAll;
    for (int i = 0; i < GetCount(); ++i) {
        const std::string_view line = GetText(i);
        strAll += QStringFromCoreText(line);
        strAll += QLatin1Char('\n');
    }
    return strAll;
}

// A line is its numbers, a tab, the run's length (empty for one segment), a tab, and the
// name with its markers in brackets and the elevations in parentheses at the end.
QString CTrackListModel::SpokenText(const QString& strLine) {
    const QStringList fields = strLine.split(QLatin1Char('\t'), Qt::SkipEmptyParts);
    if (fields.size() < 2)
        return strLine;
    const auto number = [](const QString& strDigits) {
        bool bOk = false;
        const qulonglong n = strDigits.trimmed().toULongLong(&bOk);
        return bOk ? QString::number(n) : strDigits.trimmed();
    };
    QStringList words;
    const QStringList range = fields.constFirst().split(QStringLiteral(" - "));
    if (range.size() == 2)
        words << LoadString(IDS_SPOKEN_SEGMENTS).arg(number(range[0]), number(range[1]));
    else
        words << LoadString(IDS_SPOKEN_SEGMENT).arg(number(range[0]));
    if (fields.size() >= 3)
        words << LoadString(IDS_SPOKEN_RUN, fields[1].trimmed().toInt()).arg(number(fields[1]));

    QString strName = fields.constLast();
    QString strElevation;
    const qsizetype nOpen = strName.lastIndexOf(QStringLiteral(" ("));
    if (nOpen >= 0 && strName.endsWith(QLatin1Char(')'))) {
        const QString strInside = strName.mid(nOpen + 2, strName.size() - nOpen - 3);
        strName.truncate(nOpen);
        if (strInside == QLatin1String("TOO HIGH!"))
            strElevation = LoadString(IDS_SPOKEN_TOO_HIGH);
        else if (strInside == QLatin1String("TOO LOW!"))
            strElevation = LoadString(IDS_SPOKEN_TOO_LOW);
        else if (const QStringList ends = strInside.split(QLatin1Char('-')); ends.size() == 2)
            strElevation = LoadString(IDS_SPOKEN_ELEVATIONS).arg(ends[0], ends[1]);
        else
            strElevation = LoadString(IDS_SPOKEN_ELEVATION).arg(strInside);
    }
    // Markers read as words of their own: "Level [chain lift]" is "Level, chain lift".
    strName.replace(QStringLiteral(" ["), QStringLiteral(", ")).remove(QLatin1Char(']'));
    strName = strName.trimmed();
    if (!strName.isEmpty())
        words << strName;
    if (!strElevation.isEmpty())
        words << strElevation;
    return words.join(QStringLiteral(", "));
}

std::vector<int> CTrackListModel::WidestLines(std::size_t nCount, int nTabColumns) const {
    // (columns, line), the widest first once sorted.
    std::vector<std::pair<std::size_t, int>> widest;
    const int nLines = GetCount();
    for (int i = 0; i < nLines; ++i) {
        std::size_t nColumns = 0;
        for (const char c : GetText(i)) {
            if (c == '\t')
                nColumns = (nColumns / static_cast<std::size_t>(nTabColumns) + 1) *
                           static_cast<std::size_t>(nTabColumns);
            else if ((static_cast<unsigned char>(c) & 0xc0) != 0x80) // a character's first byte
                ++nColumns;
        }
        if (widest.size() < nCount) {
            widest.emplace_back(nColumns, i);
            std::push_heap(widest.begin(), widest.end(), std::greater<>());
        } else if (nCount > 0 && nColumns > widest.front().first) {
            std::pop_heap(widest.begin(), widest.end(), std::greater<>());
            widest.back() = {nColumns, i};
            std::push_heap(widest.begin(), widest.end(), std::greater<>());
        }
    }
    std::vector<int> lines;
    for (const auto& [nColumns, nLine] : widest)
        lines.push_back(nLine);
    return lines;
}
