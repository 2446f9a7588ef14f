// The dockable panel around the collection: beside the form at the first start, where it
// stands and whether it shows kept in the settings; it follows the view's open design and
// starting elevation, and asks for a chosen row's design to be opened.
#pragma once

#include "ui/CollectionPanel.h"

#include <QDockWidget>
#include <QTimer>

class CDockPlace;
class CKorvaneView;
class QMainWindow;

class CCollectionDock : public QDockWidget {
    Q_OBJECT
public:
    // Docks itself left of the form, hidden, unless the settings say otherwise.
    // bUseSettings false: its place is neither read from the settings nor saved.
    CCollectionDock(QMainWindow* pFrame, bool bUseSettings);
    ~CCollectionDock() override;

    // The view whose open design is marked and whose starting elevation the figures take.
    void SetView(CKorvaneView* pView);
    CCollectionPanel* GetPanel() const { return m_pPanel; }

    // Shows the panel with the designs of strFolder.
    void ShowFolder(const std::string& strFolder);

    // A collection is shown and read: its table can be written.
    bool CanExportTable() const;
    // Asks for a file name and writes the table there.
    void OnExportTable();
    // The table as CSV, each row as the lister writes it at the table's starting elevation,
    // in the order the table shows them. Never over a design (the open one, one of the
    // table's, or any file named as a design); on failure strError says why.
    bool ExportTable(const std::string& strPath, QString& strError);

private:
    void OnViewChanged();
    void TakeTheFreeRoom();
    void SaveTableState();

    QMainWindow* m_pFrame;
    CDockPlace* m_pPlace; // a child of the panel
    CKorvaneView* m_pView = nullptr;
    CCollectionPanel* m_pPanel;
    QTimer* m_pSaveTable = nullptr; // gathers a drag's many changes into one write
};
