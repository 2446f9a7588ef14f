// The lines of the segment list: blocks of bytes with the start of every line, so a design
// with a million segments costs little more than its text. The blocks are of a fixed size
// and never move, so that a growing list is never copied (which would, for a moment, take
// twice its room). A line becomes a QString only when the view asks for it.
#pragma once

#include <QAbstractListModel>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CTrackListModel : public QAbstractListModel {
    Q_OBJECT
public:
    explicit CTrackListModel(QObject* pParent = nullptr);

    // A refill: BeginFill, any number of ResetContent and AddString, then EndFill. Views
    // hear of the change once, at EndFill.
    void BeginFill();
    void ResetContent();
    void AddString(std::string_view line);
    void EndFill();

    int GetCount() const { return static_cast<int>(m_lineStarts.size()); }
    std::string_view GetText(int nIndex) const;

    // The view asks for every row's index when it lays the list out; a flat list needs no
    // checks beyond the row.
    QModelIndex index(int nRow, int nColumn,
                      const QModelIndex& parent = QModelIndex()) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    // The line's text; for assistive technology, the line read as words.
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // A listing line as words, for a screen reader: "0002 - 0003\t2\tMiddle station (1)"
    // reads "Segments 2 to 3, 2 segments, Middle station, elevation 1".
    static QString SpokenText(const QString& strLine);
    // The nCount lines that reach furthest when each character takes one column and a tab
    // goes on to the next multiple of nTabColumns: those to measure for the list's width.
    std::vector<int> WidestLines(std::size_t nCount, int nTabColumns) const;
    // Every line as the list shows it, each ended by a line feed.
    QString AllLinesText() const;

private:
    static constexpr std::size_t kBlockSize = 4 * 1024 * 1024;

    std::vector<std::string> m_blocks;       // the lines, one after the other in each block
    std::vector<std::uint64_t> m_lineStarts; // each line's block (high half) and offset in it
    bool m_bFilling = false;
};
