#include "app/MainFrame.h"

#include "app/LockKeys.h"
#include "app/RecentFileList.h"
#include "app/Resource.h"
#include "app/StringTable.h"
#include "app/View.h"
#include "ui/ProfileDock.h"

#include <QAction>
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QPixmap>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QUrl>

namespace {

// Commands this program never carries out: it only reads track designs. Save and Save As
// are the view's to refuse.
constexpr int kAlwaysDisabled[] = {
    ID_FILE_NEW,  ID_FILE_PRINT, ID_FILE_PRINT_PREVIEW, ID_FILE_PRINT_SETUP, ID_EDIT_CUT,
    ID_EDIT_COPY, ID_EDIT_PASTE, ID_EDIT_UNDO,          ID_NEXT_PANE,        ID_PREV_PANE,
};

constexpr int kIndicators[] = {ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL};

// The toolbar strip holds the button images side by side, in button order.
constexpr int kButtonWidth = 16;
constexpr int kButtonHeight = 15;
enum ButtonImage { imgNew, imgOpen, imgSave, imgCut, imgCopy, imgPaste, imgPrint, imgHelp };

QString ObjectName(int nID) {
    switch (nID) {
    case ID_FILE_NEW:
        return QStringLiteral("ID_FILE_NEW");
    case ID_FILE_OPEN:
        return QStringLiteral("ID_FILE_OPEN");
    case ID_FILE_SAVE:
        return QStringLiteral("ID_FILE_SAVE");
    case ID_FILE_SAVE_AS:
        return QStringLiteral("ID_FILE_SAVE_AS");
    case ID_FILE_EXPORT:
        return QStringLiteral("ID_FILE_EXPORT");
    case ID_FILE_PRINT:
        return QStringLiteral("ID_FILE_PRINT");
    case ID_FILE_PRINT_PREVIEW:
        return QStringLiteral("ID_FILE_PRINT_PREVIEW");
    case ID_FILE_PRINT_SETUP:
        return QStringLiteral("ID_FILE_PRINT_SETUP");
    case ID_APP_EXIT:
        return QStringLiteral("ID_APP_EXIT");
    case ID_EDIT_SETELEVATION:
        return QStringLiteral("ID_EDIT_SETELEVATION");
    case ID_EDIT_CUT:
        return QStringLiteral("ID_EDIT_CUT");
    case ID_EDIT_COPY:
        return QStringLiteral("ID_EDIT_COPY");
    case ID_EDIT_PASTE:
        return QStringLiteral("ID_EDIT_PASTE");
    case ID_EDIT_UNDO:
        return QStringLiteral("ID_EDIT_UNDO");
    case ID_NEXT_PANE:
        return QStringLiteral("ID_NEXT_PANE");
    case ID_PREV_PANE:
        return QStringLiteral("ID_PREV_PANE");
    case ID_VIEW_TOOLBAR:
        return QStringLiteral("ID_VIEW_TOOLBAR");
    case ID_VIEW_STATUS_BAR:
        return QStringLiteral("ID_VIEW_STATUS_BAR");
    case ID_APP_ABOUT:
        return QStringLiteral("ID_APP_ABOUT");
    case ID_INDICATOR_CAPS:
        return QStringLiteral("ID_INDICATOR_CAPS");
    case ID_INDICATOR_NUM:
        return QStringLiteral("ID_INDICATOR_NUM");
    case ID_INDICATOR_SCRL:
        return QStringLiteral("ID_INDICATOR_SCRL");
    default:
        break;
    }
    if (nID >= ID_FILE_MRU_FILE1 && nID <= ID_FILE_MRU_LAST)
        return QStringLiteral("ID_FILE_MRU_FILE%1").arg(nID - ID_FILE_MRU_FILE1 + 1);
    return QString::number(nID);
}

// The button images, with the strip's light gray showing the toolbar's own face colour
// instead.
QList<QIcon> ToolBarImages() {
    QImage strip =
        QImage(QStringLiteral(":/res/Toolbar.png")).convertToFormat(QImage::Format_ARGB32);
    const QRgb face = qRgb(192, 192, 192);
    for (int y = 0; y < strip.height(); ++y) {
        for (int x = 0; x < strip.width(); ++x) {
            if (strip.pixel(x, y) == face)
                strip.setPixel(x, y, qRgba(0, 0, 0, 0));
        }
    }
    QList<QIcon> icons;
    for (int i = 0; i * kButtonWidth < strip.width(); ++i)
        icons << QIcon(
            QPixmap::fromImage(strip.copy(i * kButtonWidth, 0, kButtonWidth, kButtonHeight)));
    return icons;
}

} // namespace

CMainFrame::CMainFrame(QWidget* pParent) : QMainWindow(pParent) {
    setObjectName(QStringLiteral("IDR_MAINFRAME"));
    OnCreate();
}

CMainFrame::~CMainFrame() = default;

QIcon CMainFrame::AppIcon() {
    QIcon icon;
    for (int nSize : {16, 32, 64})
        icon.addFile(QStringLiteral(":/res/korvane-%1.png").arg(nSize));
    return icon;
}

void CMainFrame::OnCreate() {
    setWindowIcon(AppIcon());
    setMinimumSize(kMinTrackWidth, kMinTrackHeight);
    // The system's default size for a new window; the form shrinks it to fit.
    if (const QScreen* pScreen = QGuiApplication::primaryScreen())
        resize(pScreen->availableSize() * 3 / 4);

    CreateMenus();
    CreateToolBar();
    CreateStatusBar();
    OnUpdateFrameTitle(QString());
    UpdateCommandUI();
    qApp->installEventFilter(this);
}

QAction* CMainFrame::CreateAction(int nID, const QString& strText,
                                  const QList<QKeySequence>& keys) {
    auto* pAction = new QAction(strText, this);
    pAction->setObjectName(ObjectName(nID));
    pAction->setStatusTip(CommandPrompt(nID));
    const QString strTip = CommandTip(nID);
    if (!strTip.isEmpty())
        pAction->setToolTip(strTip);
    if (!keys.isEmpty()) {
        pAction->setShortcuts(keys);
        addAction(pAction); // its keys work while the bar that shows it is hidden
        m_accelerators.push_back(pAction);
    }
    m_actions.insert(nID, pAction);
    return pAction;
}

void CMainFrame::CreateMenus() {
    const QList<QIcon> images = ToolBarImages();
    auto image = [&](ButtonImage n) { return n < images.size() ? images[n] : QIcon(); };

    QMenuBar* pMenuBar = menuBar();
    pMenuBar->setObjectName(QStringLiteral("IDR_MAINFRAME_MENU"));

    QMenu* pFile = pMenuBar->addMenu(QStringLiteral("&File"));
    pFile->setObjectName(QStringLiteral("menuFile"));
    pFile->addAction(
        CreateAction(ID_FILE_NEW, QStringLiteral("&New"), {QKeySequence(Qt::CTRL | Qt::Key_N)}));
    pFile->addAction(CreateAction(ID_FILE_OPEN, QStringLiteral("&Open..."),
                                  {QKeySequence(Qt::CTRL | Qt::Key_O)}));
    pFile->addAction(
        CreateAction(ID_FILE_SAVE, QStringLiteral("&Save"), {QKeySequence(Qt::CTRL | Qt::Key_S)}));
    pFile->addAction(CreateAction(ID_FILE_SAVE_AS, QStringLiteral("Save &As...")));
    pFile->addAction(CreateAction(ID_FILE_EXPORT, QStringLiteral("&Export ....")));
    pFile->addSeparator();
    pFile->addAction(CreateAction(ID_FILE_PRINT, QStringLiteral("&Print..."),
                                  {QKeySequence(Qt::CTRL | Qt::Key_P)}));
    pFile->addAction(CreateAction(ID_FILE_PRINT_PREVIEW, QStringLiteral("Print Pre&view")));
    pFile->addAction(CreateAction(ID_FILE_PRINT_SETUP, QStringLiteral("P&rint Setup...")));
    pFile->addSeparator();
    for (int i = 0; i < kMaxRecentFiles; ++i)
        pFile->addAction(CreateAction(ID_FILE_MRU_FILE1 + i, QStringLiteral("Recent File")));
    pFile->addSeparator();
    QAction* pExit = CreateAction(ID_APP_EXIT, QStringLiteral("E&xit"));
    pFile->addAction(pExit);
    pExit->setMenuRole(QAction::QuitRole);
    connect(pExit, &QAction::triggered, this, &QWidget::close);

    QMenu* pEdit = pMenuBar->addMenu(QStringLiteral("&Edit"));
    pEdit->setObjectName(QStringLiteral("menuEdit"));
    pEdit->addAction(CreateAction(ID_EDIT_SETELEVATION,
                                  QStringLiteral("Set starting &elevation...."),
                                  {QKeySequence(Qt::CTRL | Qt::Key_E)}));

    // Keys of the standard editing and pane commands, which this program does not have.
    CreateAction(ID_EDIT_COPY, QStringLiteral("&Copy"),
                 {QKeySequence(Qt::CTRL | Qt::Key_C), QKeySequence(Qt::CTRL | Qt::Key_Insert)});
    CreateAction(ID_EDIT_CUT, QStringLiteral("Cu&t"),
                 {QKeySequence(Qt::SHIFT | Qt::Key_Delete), QKeySequence(Qt::CTRL | Qt::Key_X)});
    CreateAction(ID_EDIT_PASTE, QStringLiteral("&Paste"),
                 {QKeySequence(Qt::CTRL | Qt::Key_V), QKeySequence(Qt::SHIFT | Qt::Key_Insert)});
    CreateAction(ID_EDIT_UNDO, QStringLiteral("&Undo"),
                 {QKeySequence(Qt::ALT | Qt::Key_Backspace), QKeySequence(Qt::CTRL | Qt::Key_Z)});
    CreateAction(ID_NEXT_PANE, QStringLiteral("Next Pane"), {QKeySequence(Qt::Key_F6)});
    CreateAction(ID_PREV_PANE, QStringLiteral("Previous Pane"),
                 {QKeySequence(Qt::SHIFT | Qt::Key_F6)});

    GetAction(ID_FILE_NEW)->setIcon(image(imgNew));
    GetAction(ID_FILE_OPEN)->setIcon(image(imgOpen));
    GetAction(ID_FILE_SAVE)->setIcon(image(imgSave));
    GetAction(ID_EDIT_CUT)->setIcon(image(imgCut));
    GetAction(ID_EDIT_COPY)->setIcon(image(imgCopy));
    GetAction(ID_EDIT_PASTE)->setIcon(image(imgPaste));
    GetAction(ID_FILE_PRINT)->setIcon(image(imgPrint));

    QMenu* pView = pMenuBar->addMenu(QStringLiteral("&View"));
    pView->setObjectName(QStringLiteral("menuView"));
    m_pToolBar = new QToolBar(QStringLiteral("Toolbar"), this);
    QAction* pToolBarAction = m_pToolBar->toggleViewAction();
    pToolBarAction->setText(QStringLiteral("&Toolbar"));
    pToolBarAction->setObjectName(ObjectName(ID_VIEW_TOOLBAR));
    pToolBarAction->setStatusTip(CommandPrompt(ID_VIEW_TOOLBAR));
    pToolBarAction->setToolTip(CommandTip(ID_VIEW_TOOLBAR));
    m_actions.insert(ID_VIEW_TOOLBAR, pToolBarAction);
    pView->addAction(pToolBarAction);
    QAction* pStatusBarAction = CreateAction(ID_VIEW_STATUS_BAR, QStringLiteral("&Status Bar"));
    pStatusBarAction->setCheckable(true);
    pStatusBarAction->setChecked(true);
    connect(pStatusBarAction, &QAction::toggled, this,
            [this](bool bShow) { statusBar()->setVisible(bShow); });
    pView->addAction(pStatusBarAction);
    m_pProfileDock = new CProfileDock(this);
    pView->addAction(m_pProfileDock->toggleViewAction());

    QMenu* pHelp = pMenuBar->addMenu(QStringLiteral("&Help"));
    pHelp->setObjectName(QStringLiteral("menuHelp"));
    QAction* pAbout = CreateAction(ID_APP_ABOUT, QStringLiteral("&About Vyx Track Korvane..."));
    pAbout->setIcon(image(imgHelp));
    pAbout->setMenuRole(QAction::AboutRole);
    pHelp->addAction(pAbout);

    for (QMenu* pMenu : {pFile, pEdit, pView, pHelp}) {
        connect(pMenu, &QMenu::aboutToShow, this, &CMainFrame::UpdateCommandUI);
        // Menu items show their pictures only in the toolbar, as the menu resource has none.
        for (QAction* pAction : pMenu->actions())
            pAction->setIconVisibleInMenu(false);
    }
}

void CMainFrame::CreateToolBar() {
    m_pToolBar->setObjectName(QStringLiteral("AFX_IDW_TOOLBAR"));
    m_pToolBar->setIconSize(QSize(kButtonWidth, kButtonHeight));
    m_pToolBar->setMovable(true);
    m_pToolBar->setFloatable(true);
    m_pToolBar->setAllowedAreas(Qt::AllToolBarAreas);
    setDockOptions(dockOptions() | QMainWindow::AnimatedDocks);
    // The toolbar resource's items; 0 is a separator.
    constexpr int kButtons[] = {ID_FILE_NEW,   ID_FILE_OPEN,
                                ID_FILE_SAVE,  0,
                                ID_EDIT_CUT,   ID_EDIT_COPY,
                                ID_EDIT_PASTE, 0,
                                ID_FILE_PRINT, 0,
                                ID_APP_ABOUT};
    for (int nID : kButtons) {
        if (nID == 0) {
            m_pToolBar->addSeparator();
            continue;
        }
        QAction* pAction = GetAction(nID);
        m_pToolBar->addAction(pAction);
        if (QWidget* pButton = m_pToolBar->widgetForAction(pAction))
            pButton->setObjectName(ObjectName(nID) + QStringLiteral("_BUTTON"));
    }
    addToolBar(Qt::TopToolBarArea, m_pToolBar);
}

void CMainFrame::CreateStatusBar() {
    QStatusBar* pStatusBar = statusBar();
    pStatusBar->setObjectName(QStringLiteral("AFX_IDW_STATUS_BAR"));
    // The message pane shows "Ready" until a prompt covers it.
    m_pMessagePane = new QLabel(LoadString(AFX_IDS_IDLEMESSAGE), pStatusBar);
    m_pMessagePane->setObjectName(QStringLiteral("ID_SEPARATOR"));
    pStatusBar->addWidget(m_pMessagePane, 1);
    for (std::size_t i = 0; i < std::size(kIndicators); ++i) {
        auto* pPane = new QLabel(pStatusBar);
        pPane->setObjectName(ObjectName(kIndicators[i]));
        pPane->setAlignment(Qt::AlignCenter);
        pPane->setMinimumWidth(pPane->fontMetrics().horizontalAdvance(LoadString(kIndicators[i])) +
                               8);
        pStatusBar->addPermanentWidget(pPane);
        m_pIndicators[i] = pPane;
    }
    UpdateIndicators();
}

QAction* CMainFrame::GetAction(int nID) const {
    return m_actions.value(nID, nullptr);
}

std::vector<QAction*> CMainFrame::GetRecentFileActions() const {
    std::vector<QAction*> actions;
    for (int i = 0; i < kMaxRecentFiles; ++i)
        actions.push_back(GetAction(ID_FILE_MRU_FILE1 + i));
    return actions;
}

void CMainFrame::SetView(CKorvaneView* pView) {
    m_pView = pView;
    setCentralWidget(pView);
    connect(GetAction(ID_FILE_EXPORT), &QAction::triggered, pView, [this] {
        if (m_pView && m_pView->OnUpdateFileExport())
            m_pView->OnFileExport();
        UpdateCommandUI();
    });
    connect(GetAction(ID_EDIT_SETELEVATION), &QAction::triggered, pView, [this] {
        if (m_pView)
            m_pView->OnSetElevation();
        UpdateCommandUI();
    });
    connect(pView, &CKorvaneView::documentChanged, this, &CMainFrame::UpdateCommandUI);
    m_pProfileDock->SetView(pView);
    UpdateCommandUI();
}

void CMainFrame::OnUpdateFrameTitle(const QString& strDocTitle) {
    const QString strTitle = strDocTitle.isEmpty() ? QStringLiteral("Untitled") : strDocTitle;
    setWindowTitle(strTitle + QStringLiteral(" - ") + GetDocString(DocStringIndex::windowTitle));
}

void CMainFrame::OnUpdateDisable(QAction* pAction) {
    pAction->setEnabled(false);
}

void CMainFrame::UpdateCommandUI() {
    for (int nID : kAlwaysDisabled)
        OnUpdateDisable(GetAction(nID));
    for (int nID : {ID_FILE_SAVE, ID_FILE_SAVE_AS})
        GetAction(nID)->setEnabled(CKorvaneView::OnUpdateDisable());
    GetAction(ID_FILE_EXPORT)->setEnabled(m_pView != nullptr && m_pView->OnUpdateFileExport());
    if (m_pRecentFileList != nullptr)
        m_pRecentFileList->UpdateMenu(GetRecentFileActions());
    else
        CRecentFileList(kMaxRecentFiles, QString(), QString()).UpdateMenu(GetRecentFileActions());
    GetAction(ID_VIEW_STATUS_BAR)->setChecked(!statusBar()->isHidden());
}

void CMainFrame::UpdateIndicators() {
    const LOCK_KEY_STATE state = QueryLockKeyState();
    const bool bOn[] = {state.bCaps, state.bNum, state.bScroll};
    for (std::size_t i = 0; i < std::size(kIndicators); ++i)
        m_pIndicators[i]->setText(state.bKnown && bOn[i] ? LoadString(kIndicators[i]) : QString());
}

QAction* CMainFrame::AcceleratorAction(const QKeyEvent* pEvent) const {
    const QKeyCombination key(pEvent->modifiers() & ~Qt::KeypadModifier, Qt::Key(pEvent->key()));
    for (QAction* pAction : m_accelerators) {
        for (const QKeySequence& seq : pAction->shortcuts()) {
            if (seq.count() == 1 && seq[0] == key)
                return pAction;
        }
    }
    return nullptr;
}

bool CMainFrame::eventFilter(QObject* pWatched, QEvent* pEvent) {
    const QEvent::Type type = pEvent->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease)
        return false;
    auto* pWidget = qobject_cast<QWidget*>(pWatched);
    if (pWidget == nullptr || pWidget->window() != this)
        return false;
    auto* pKey = static_cast<QKeyEvent*>(pEvent);
    if (type == QEvent::KeyRelease) {
        if (pKey->key() == Qt::Key_CapsLock || pKey->key() == Qt::Key_NumLock ||
            pKey->key() == Qt::Key_ScrollLock)
            UpdateIndicators();
        return false;
    }
    // An accelerator's key press arrives here only when no enabled shortcut took it: its
    // command is disabled, or the control with the focus claimed the key. The frame's
    // accelerators come before that control, and a disabled command's key does nothing.
    QAction* pAction = AcceleratorAction(pKey);
    if (pAction == nullptr)
        return false;
    if (pAction->isEnabled())
        pAction->trigger();
    return true;
}

void CMainFrame::changeEvent(QEvent* pEvent) {
    if (pEvent->type() == QEvent::ActivationChange && isActiveWindow())
        UpdateIndicators();
    QMainWindow::changeEvent(pEvent);
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* pEvent) {
    if (pEvent->mimeData()->hasUrls()) {
        for (const QUrl& url : pEvent->mimeData()->urls()) {
            if (url.isLocalFile()) {
                pEvent->acceptProposedAction();
                return;
            }
        }
    }
}

void CMainFrame::dropEvent(QDropEvent* pEvent) {
    QStringList paths;
    for (const QUrl& url : pEvent->mimeData()->urls()) {
        if (url.isLocalFile())
            paths << url.toLocalFile();
    }
    if (paths.isEmpty())
        return;
    pEvent->acceptProposedAction();
    // Opening may show message boxes: the drag's source waits for the drop to end first.
    QTimer::singleShot(0, this, [this, paths] {
        activateWindow();
        emit filesDropped(paths);
    });
}
