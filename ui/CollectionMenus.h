// The collection table's context menus: a row's, which opens the design's folder in the
// desktop's file manager or copies its path, and the heading's, which hides and shows
// columns. The right button, the Menu key and Shift+F10 open them.
#pragma once

#include <QObject>
#include <QString>

class CCollectionFilter;
class CCollectionModel;
class CMessageBox;
class QAction;
class QMenu;
class QPoint;
class QTableView;
struct COLLECTION_ROW;

class CCollectionMenus : public QObject {
    Q_OBJECT
public:
    CCollectionMenus(QTableView* pTable, const CCollectionModel& model,
                     const CCollectionFilter& filter);

    // Where a folder that cannot be shown is reported; null: nowhere.
    void SetMessages(CMessageBox* pMessages) { m_pMessages = pMessages; }

    QMenu* GetRowMenu() const { return m_pRowMenu; }
    QMenu* GetHeaderMenu() const { return m_pHeaderMenu; }
    // The chosen row's folder in the desktop's file manager; a failure is reported.
    void OnOpenContainingFolder();
    // The chosen row's path onto the clipboard.
    void OnCopyPath();

signals:
    // The file manager took the folder, or the person was told why it did not.
    void folderLaunchEnded();

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    const COLLECTION_ROW* CurrentRow() const;
    void ShowRowMenu(const QPoint& ptGlobal);
    QPoint KeyboardMenuPoint() const;
    void ShowHeaderMenu(const QPoint& ptGlobal);

    QTableView* m_pTable;
    const CCollectionModel& m_model;
    const CCollectionFilter& m_filter;
    CMessageBox* m_pMessages = nullptr;
    QMenu* m_pRowMenu;
    QMenu* m_pHeaderMenu;
    QAction* m_pOpenFolder;
    QAction* m_pCopyPath;
};
