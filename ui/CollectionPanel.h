// The collection: every design of a folder in one table, read on worker threads while the
// window goes on answering, kept in step with the folder, sorted by any column and filtered
// by name, ride type, vehicle type or operating mode. Choosing a row asks for that design
// to be opened.
#pragma once

#include "ui/CollectionLoader.h"
#include "ui/CollectionModel.h"
#include "ui/FolderWatcher.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include <string>
#include <vector>

class CCollectionMenus;
class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableView;

class CCollectionPanel : public QWidget {
    Q_OBJECT
public:
    // How long the folder must have been left alone before it is listed again: a copy of
    // many files comes as many changes.
    static constexpr int kSettleMs = 250;
    // A folder that never rests is listed again this long after its first change at most.
    static constexpr int kMostSettleMs = 2000;
    // How long taking out the rows of files gone may hold the window in one turn.
    static constexpr int kKeepMsPerTurn = 15;

    explicit CCollectionPanel(QWidget* pParent = nullptr);
    ~CCollectionPanel() override;

    // Shows the designs of strFolder (a path in the system's encoding), read from
    // nStartElevation.
    void ShowFolder(const std::string& strFolder, std::int32_t nStartElevation);
    const std::string& GetFolder() const { return m_strFolder; }
    // A folder's designs are shown (while loading too); false before any, and once the
    // folder has gone.
    bool IsShown() const { return !m_strFolder.empty() && m_bFolderFound; }
    // Every design of the folder is in the table: it is shown, not loading, and not stopped.
    bool IsComplete() const { return IsShown() && !IsLoading() && !m_bCancelled; }
    // The designs the last listing of the folder found.
    int GetFoundCount() const { return m_nFound; }
    // Rows are still being read, or the rows of files gone are still being taken out.
    bool IsLoading() const { return m_loader.IsLoading() || m_pKeep != nullptr; }
    // The table's figures follow a new starting elevation.
    void SetStartElevation(std::int32_t nStartElevation);
    std::int32_t GetStartElevation() const { return m_nStartElevation; }
    // The open design, whose row is marked; empty for none.
    void SetOpenDesign(const std::string& strPath);
    void Cancel();

    CCollectionModel& GetModel() { return m_model; }
    CCollectionFilter& GetFilter() { return m_filter; }
    CCollectionLoader& GetLoader() { return m_loader; }
    QTableView* GetTable() const { return m_ctlTable; }
    CCollectionMenus* GetMenus() const { return m_pMenus; }
    // The columns' widths, order and hidden ones and the sort, to keep in the settings.
    QByteArray SaveTableState() const;
    // False, and nothing changes, for a state not of this table's columns.
    bool RestoreTableState(const QByteArray& state);
    // Room for the names, the first figures and the picture.
    QSize sizeHint() const override;

    // The rows shown, in the order shown, for the table's export.
    std::vector<const COLLECTION_ROW*> ShownRows() const { return m_filter.ShownRows(); }

signals:
    // Enter or a double click on the row of strPath.
    void designActivated(const std::string& strPath);
    // A folder was shown or has gone, or a load began or ended.
    void collectionChanged();

private:
    void StartLoad(bool bKeepUnchanged);
    void StartLoad(KNOWN_ROWS known);
    void KeepSome();
    void OnListed(int nToRead);
    void OnRowsRead(std::vector<COLLECTION_ROW>& rows);
    void OnFinished(bool bFolderFound, bool bCancelled, const FOUND_PATHS& found,
                    const std::vector<std::string>& folders);
    void OnFolderChanged();
    void OnSettled();
    void UpdateStatus();
    void ShowFolderColumn();

    CCollectionModel m_model;
    CCollectionFilter m_filter;
    CCollectionLoader m_loader;
    CFolderWatcher m_watcher;
    QTimer m_settle;
    QElapsedTimer m_sinceFirstChange; // since the first change the settle waits on
    QTimer m_keep;                    // takes the rows of files gone out, a stretch a turn
    FOUND_PATHS m_pKeep;              // the designs found, while rows are taken out
    int m_nKeepBelow = 0;             // rows below it are still to be looked at
    int m_nFound = 0;                 // designs the last listing found

    QLabel* m_ctlFolder;
    QCheckBox* m_ctlSubfolders;
    QLineEdit* m_ctlFilter;
    QCheckBox* m_ctlWithinBand;
    QTableView* m_ctlTable;
    QProgressBar* m_ctlProgress;
    QPushButton* m_ctlCancel;
    QLabel* m_ctlStatus;
    CCollectionMenus* m_pMenus; // a child of the table

    std::string m_strFolder;
    bool m_bFolderFound = false;
    bool m_bEverFound = false; // the folder has been listed once at least
    bool m_bCancelled = false; // stopped by Cancel, until the folder is shown again
    bool m_bChangedWhileLoading = false;
    std::int32_t m_nStartElevation = 1;
};
