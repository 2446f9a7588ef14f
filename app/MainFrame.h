// The main frame: caption, menu, accelerators, toolbar and status bar around the form
// view. Every command is one QAction, shared by its menu item, toolbar button and keys,
// so that a disabled command is disabled everywhere at once.
#pragma once

#include <QHash>
#include <QMainWindow>
#include <QPointer>

#include <utility>
#include <vector>

class CCollectionDock;
class CKorvaneView;
class CProfileDock;
class CRecentFileList;
class CStatusBar;
class QToolBar;

class CMainFrame : public QMainWindow {
    Q_OBJECT

public:
    // The smallest size the frame can be given.
    static constexpr int kMinTrackWidth = 420;
    static constexpr int kMinTrackHeight = 400;

    explicit CMainFrame(QWidget* pParent = nullptr);
    ~CMainFrame() override;

    // The application icon (IDR_MAINFRAME) in its sizes.
    static QIcon AppIcon();

    // The action of a command identifier, or null.
    QAction* GetAction(int nID) const;
    // The actions of the recent-file entries, the first one the placeholder.
    std::vector<QAction*> GetRecentFileActions() const;

    // The form becomes the frame's client; Export and Set Elevation go to it.
    void SetView(CKorvaneView* pView);
    CKorvaneView* GetActiveView() const { return m_pView; }
    CProfileDock* GetProfileDock() const { return m_pProfileDock; }
    CCollectionDock* GetCollectionDock() const { return m_pCollectionDock; }
    void SetRecentFileList(const CRecentFileList* pList) { m_pRecentFileList = pList; }

    // Caption: the document's title ("Untitled" when empty), " - ", the application title.
    void OnUpdateFrameTitle(const QString& strDocTitle);
    // Asks every command for its state again: once after each change of the document, the
    // form or the recent-file list, and before a menu shows.
    void UpdateCommandUI();
    // The checkable command nID shows and hides pBar (a bar or a dock panel) and is checked
    // while it is not hidden.
    void AttachBar(int nID, QWidget* pBar);
    // Shows the lock keys' state in their panes.
    void UpdateIndicators();

    bool m_bShownOnce = false; // the frame has been on the screen

signals:
    // Files dropped on the window, in the order of the drop; sent once the drop is over.
    void filesDropped(const QStringList& paths);
    // The commands' states have just been brought up to date.
    void commandsUpdated();

protected:
    bool event(QEvent* pEvent) override;
    void showEvent(QShowEvent* pEvent) override;
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;
    void changeEvent(QEvent* pEvent) override;
    void dragEnterEvent(QDragEnterEvent* pEvent) override;
    void dropEvent(QDropEvent* pEvent) override;

private:
    void OnCreate();
    void CreateActions();
    void CreateMenus();
    void CreateToolBar();
    void CreateStatusBar();
    // The action whose accelerator the key event is, or null.
    QAction* AcceleratorAction(const QKeyEvent* pEvent) const;
    static void OnUpdateDisable(QAction* pAction);
    // Keeps track of the toolbar button whose prompt shows, and takes the prompt away once
    // the pointer has left that button.
    void FollowButtonPrompt(QObject* pWatched, QEvent* pEvent);

    QHash<int, QAction*> m_actions;
    std::vector<std::pair<int, QWidget*>> m_bars; // checkable commands and what they show
    std::vector<QAction*> m_accelerators;         // the actions that keys reach
    QToolBar* m_pToolBar = nullptr;               // owned by the frame
    CStatusBar* m_pStatusBar = nullptr;           // owned by the frame
    QPointer<QWidget> m_pPromptButton;            // the button whose prompt the status bar shows
    CKorvaneView* m_pView = nullptr;
    CProfileDock* m_pProfileDock = nullptr;       // owned by the frame
    CCollectionDock* m_pCollectionDock = nullptr; // owned by the frame
    const CRecentFileList* m_pRecentFileList = nullptr;
};
