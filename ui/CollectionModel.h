// The collection's table: one row per design file of the folder shown, with its names,
// figures and small picture; the filter on name and ride type and the sort by value sit in
// a proxy in front of it.
#pragma once

#include "ui/CollectionRow.h"

#include <QAbstractTableModel>
#include <QCollator>
#include <QDeadlineTimer>
#include <QSortFilterProxyModel>

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class CCollectionModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column {
        colName,
        colPicture, // the profile, drawn small
        colFolder,  // the design's folder below the one shown
        colRideType,
        colVehicleType,
        colOpMode,
        colSegments,
        colLowest,
        colHighest,
        colBelowStart,
        colDrops,
        colLargestDrop,
        colChainLift,
        colTooHigh,
        colTooLow,
        colChecksum,
        kColumns
    };
    // The value a column sorts by: a number for the figures, the text for names.
    static constexpr int kSortRole = Qt::UserRole;
    // True on every cell of the open design's row.
    static constexpr int kMarkedRole = Qt::UserRole + 1;
    // The row's error, or an empty string.
    static constexpr int kErrorRole = Qt::UserRole + 2;

    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int nRole) const override;
    QVariant headerData(int nSection, Qt::Orientation orientation, int nRole) const override;

    const COLLECTION_ROW& Row(int nRow) const { return *m_rows[static_cast<std::size_t>(nRow)]; }
    // Rows never change once made: a copy of this list is a snapshot any thread may read.
    const std::vector<std::shared_ptr<const COLLECTION_ROW>>& Rows() const { return m_rows; }
    // The row of a path, or -1.
    int RowOfPath(const std::string& strPath) const;

    // Rows read: each takes the place of the row with its path, or is added; one signal for
    // each run of neighbouring rows.
    void UpsertRows(std::vector<COLLECTION_ROW>&& rows);
    // Removes every row whose path is not among found (sorted), one signal for each run of
    // neighbouring rows, from the end; stops when deadline has passed. nBelow: the rows
    // from it on have been looked at already. Returns the row below which rows are still to
    // be looked at, 0 when every row has been.
    int KeepOnly(const std::vector<std::string>& found, int nBelow,
                 const QDeadlineTimer& deadline = QDeadlineTimer::Forever);
    void Clear();

    // The folder shown, which the folder column names the rows' folders from.
    void SetRoot(const std::string& strRoot);
    // A row's folder below the one shown, or an empty text for the folder itself.
    QString FolderOf(const COLLECTION_ROW& row) const;

    // The open design's path; its row is marked. Empty for none.
    void SetMarkedPath(const std::string& strPath);
    const std::string& GetMarkedPath() const { return m_strMarked; }

private:
    QVariant DisplayData(const COLLECTION_ROW& row, int nColumn) const;
    QVariant SortData(const COLLECTION_ROW& row, int nColumn) const;
    void Reindex() const;

    std::vector<std::shared_ptr<const COLLECTION_ROW>> m_rows;
    // Keyed by the rows' own paths: a row never changes while it is in the table.
    mutable std::unordered_map<std::string_view, int> m_rowOfPath;
    mutable bool m_bIndexStale = false; // m_rowOfPath is made again when next asked
    std::string m_strMarked;
    std::string m_strRoot;
};

// Sorts as a file manager does: names and other texts by the person's language, numbers in
// them by value, figures by value; rows that tie in the sorted column go in name order.
// Shows the rows whose name, ride type, vehicle type or operating mode holds the filter
// text, in any letter case; and, when asked, only the designs that stay within 1 to 61.
class CCollectionFilter : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit CCollectionFilter(QObject* pParent = nullptr);
    void SetFilterText(const QString& strText);
    void SetOnlyWithinBand(bool bOnly);
    bool IsOnlyWithinBand() const { return m_bOnlyWithinBand; }
    // The rows shown, top to bottom.
    std::vector<const COLLECTION_ROW*> ShownRows() const;

protected:
    bool filterAcceptsRow(int nSourceRow, const QModelIndex& sourceParent) const override;
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    const CCollectionModel& Model() const;
    int CompareNames(const COLLECTION_ROW& a, const COLLECTION_ROW& b) const;

    QString m_strFilter;
    bool m_bOnlyWithinBand = false;
    QCollator m_collator;
};
