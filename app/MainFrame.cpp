#include "app/MainFrame.h"

#include "app/CommandTable.h"
#include "app/RecentFileList.h"
#include "app/Resource.h"
#include "app/StatusBar.h"
#include "app/UserFile.h"
#include "app/View.h"
#include "ui/CollectionDock.h"
#include "ui/ProfileDock.h"
#include "ui/StringTable.h"

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QIconEngine>
#include <QImage>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMimeData>
#include <QPainter>
#include <QPixmap>
#include <QProxyStyle>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>

#include <map>

namespace {

// The menus' style: grayed items highlight as the others do, so that their prompts show in
// the status bar. They still never run: a disabled action ignores every trigger.
class CMenuStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    int styleHint(StyleHint hint, const QStyleOption* pOption, const QWidget* pWidget,
                  QStyleHintReturn* pReturn) const override {
        if (hint == SH_Menu_AllowActiveAndDisabled)
            return 1;
        return QProxyStyle::styleHint(hint, pOption, pWidget, pReturn);
    }
    // Some styles draw no highlight under a grayed item: a paler one shows where it is,
    // with the item's gray text still readable on it.
    void drawControl(ControlElement element, const QStyleOption* pOption, QPainter* pPainter,
                     const QWidget* pWidget) const override {
        const bool bGrayedActive = element == CE_MenuItem && pOption != nullptr &&
                                   (pOption->state & State_Selected) &&
                                   !(pOption->state & State_Enabled);
        if (bGrayedActive) {
            QColor highlight = pOption->palette.color(QPalette::Active, QPalette::Highlight);
            highlight.setAlphaF(0.3f);
            pPainter->fillRect(pOption->rect, highlight);
        }
        QProxyStyle::drawControl(element, pOption, pPainter, pWidget);
    }
};

// The toolbar strip holds the button images side by side, in button order.
constexpr int kButtonWidth = 16;
constexpr int kButtonHeight = 15;

// A toolbar picture that looks grayed on a dark face too. The style's grayed picture is
// made for light faces: on a dark one it keeps the light parts of a picture as bright as
// ever and sinks only the dark ones into the face, so that a grayed button looks as
// enabled as its neighbours. There the picture is grayed as it is on a light face: its
// grays are kept, their distance to the face cut to less than half. Light faces keep the
// style's own.
class CToolBarIconEngine : public QIconEngine {
public:
    explicit CToolBarIconEngine(QIcon icon) : m_icon(std::move(icon)) {}

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        const QColor face = QGuiApplication::palette().color(QPalette::Disabled, QPalette::Window);
        if (mode != QIcon::Disabled || face.lightness() >= 128)
            return m_icon.pixmap(size, mode, state);
        QImage image = m_icon.pixmap(size, QIcon::Normal, state)
                           .toImage()
                           .convertToFormat(QImage::Format_ARGB32);
        const int nFace = qGray(face.rgb());
        for (int y = 0; y < image.height(); ++y) {
            auto* pLine = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                const int nGray = nFace + (qGray(pLine[x]) - nFace) * 45 / 100;
                pLine[x] = qRgba(nGray, nGray, nGray, qAlpha(pLine[x]));
            }
        }
        return QPixmap::fromImage(image);
    }

    void paint(QPainter* pPainter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        const qreal dScale = pPainter->device() ? pPainter->device()->devicePixelRatio() : 1.0;
        QPixmap picture = pixmap((QSizeF(rect.size()) * dScale).toSize(), mode, state);
        picture.setDevicePixelRatio(dScale);
        pPainter->drawPixmap(rect, picture);
    }

    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return m_icon.actualSize(size, mode, state);
    }

    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return m_icon.availableSizes(mode, state);
    }

    QIconEngine* clone() const override { return new CToolBarIconEngine(m_icon); }

private:
    QIcon m_icon; // the pictures as drawn, for the toolbar's size and twice that
};

// The button pictures, each for the toolbar's size and for twice that size, with the
// strips' light gray showing the toolbar's own face colour instead.
QList<QIcon> ToolBarImages() {
    QList<QIcon> icons;
    for (int nScale : {1, 2}) {
        const QString strStrip = nScale == 1 ? QStringLiteral(":/res/Toolbar.png")
                                             : QStringLiteral(":/res/Toolbar-2x.png");
        QImage strip = QImage(strStrip).convertToFormat(QImage::Format_ARGB32);
        const QRgb face = qRgb(192, 192, 192);
        for (int y = 0; y < strip.height(); ++y) {
            for (int x = 0; x < strip.width(); ++x) {
                if (strip.pixel(x, y) == face)
                    strip.setPixel(x, y, qRgba(0, 0, 0, 0));
            }
        }
        const int cx = kButtonWidth * nScale;
        for (int i = 0; (i + 1) * cx <= strip.width(); ++i) {
            if (icons.size() <= i)
                icons.append(QIcon());
            icons[i].addPixmap(
                QPixmap::fromImage(strip.copy(i * cx, 0, cx, kButtonHeight * nScale)));
        }
    }
    for (QIcon& icon : icons)
        icon = QIcon(new CToolBarIconEngine(icon));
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

    CreateActions();
    CreateMenus();
    CreateToolBar();
    CreateStatusBar();
    AttachBar(ID_VIEW_TOOLBAR, m_pToolBar);
    AttachBar(ID_VIEW_STATUS_BAR, statusBar());
    m_pCollectionDock = new CCollectionDock(this, CanUseSettingsFiles());
    AttachBar(ID_VIEW_COLLECTION, m_pCollectionDock);
    connect(m_pCollectionDock->GetPanel(), &CCollectionPanel::collectionChanged, this,
            &CMainFrame::UpdateCommandUI);
    connect(GetAction(ID_FILE_EXPORT_TABLE), &QAction::triggered, m_pCollectionDock, [this] {
        if (m_pCollectionDock->CanExportTable())
            m_pCollectionDock->OnExportTable();
    });
    OnUpdateFrameTitle(QString());
    UpdateCommandUI();
    qApp->installEventFilter(this);
}

void CMainFrame::CreateActions() {
    const QList<QIcon> images = ToolBarImages();
    m_pProfileDock = new CProfileDock(this, CanUseSettingsFiles());
    for (const COMMAND_ENTRY& entry : CommandTable()) {
        // The profile's item is its panel's own, so that it follows the panel, which shows
        // as the settings left it; its row gives it its texts.
        const bool bPanelItem = entry.nID == ID_VIEW_PROFILE;
        QAction* pAction = bPanelItem ? m_pProfileDock->toggleViewAction() : new QAction(this);
        pAction->setText(CommandText(entry.pszText));
        pAction->setObjectName(QString::fromLatin1(entry.pszObjectName));
        pAction->setStatusTip(CommandText(entry.pszPrompt));
        if (entry.pszTip != nullptr)
            pAction->setToolTip(CommandText(entry.pszTip));
        QList<QKeySequence> keys;
        for (QKeyCombination key : entry.keys) {
            if (key.key() != Qt::Key_unknown)
                keys << QKeySequence(key);
        }
        if (!keys.isEmpty()) {
            pAction->setShortcuts(keys);
            addAction(pAction); // its keys work while the bar that shows it is hidden
            m_accelerators.push_back(pAction);
        }
        const auto nPicture = static_cast<qsizetype>(entry.picture);
        if (nPicture >= 0 && nPicture < images.size())
            pAction->setIcon(images[nPicture]);
        // The pictures are the toolbar's; the menus show none.
        pAction->setIconVisibleInMenu(false);
        if (entry.bCheckable && !bPanelItem) {
            pAction->setCheckable(true);
            pAction->setChecked(true);
        }
        if (entry.bAlwaysDisabled)
            OnUpdateDisable(pAction);
        m_actions.insert(entry.nID, pAction);
    }

    QAction* pExit = GetAction(ID_APP_EXIT);
    pExit->setMenuRole(QAction::QuitRole);
    connect(pExit, &QAction::triggered, this, &QWidget::close);
    GetAction(ID_APP_ABOUT)->setMenuRole(QAction::AboutRole);
}

void CMainFrame::CreateMenus() {
    QMenuBar* pMenuBar = menuBar();
    pMenuBar->setObjectName(QStringLiteral("IDR_MAINFRAME_MENU"));
    auto* pMenuStyle = new CMenuStyle(QApplication::style()->name());
    pMenuStyle->setParent(this);
    for (const MENU_ENTRY& menu : MenuTable()) {
        QMenu* pMenu = pMenuBar->addMenu(CommandText(menu.pszTitle));
        pMenu->setObjectName(QString::fromLatin1(menu.pszObjectName));
        pMenu->setStyle(pMenuStyle);
        for (const COMMAND_ENTRY& entry : CommandTable()) {
            if (entry.menu != menu.menu)
                continue;
            if (entry.bSeparatorBefore)
                pMenu->addSeparator();
            pMenu->addAction(GetAction(entry.nID));
        }
        connect(pMenu, &QMenu::aboutToShow, this, &CMainFrame::UpdateCommandUI);
        connect(pMenu, &QMenu::aboutToHide, this, [this] { m_pStatusBar->ShowPrompt(QString()); });
    }
}

void CMainFrame::CreateToolBar() {
    m_pToolBar = new QToolBar(LoadString(IDS_TOOLBAR_TITLE), this);
    m_pToolBar->setObjectName(QStringLiteral("AFX_IDW_TOOLBAR"));
    m_pToolBar->setIconSize(QSize(kButtonWidth, kButtonHeight));
    m_pToolBar->setMovable(true);
    m_pToolBar->setFloatable(true);
    m_pToolBar->setAllowedAreas(Qt::AllToolBarAreas);
    setDockOptions(dockOptions() | QMainWindow::AnimatedDocks);

    std::map<int, const COMMAND_ENTRY*> buttons; // by place
    for (const COMMAND_ENTRY& entry : CommandTable()) {
        if (entry.nToolBarSlot >= 0)
            buttons[entry.nToolBarSlot] = &entry;
    }
    int nNextSlot = 0;
    for (const auto& [nSlot, pEntry] : buttons) {
        for (; nNextSlot < nSlot; ++nNextSlot)
            m_pToolBar->addSeparator();
        QAction* pAction = GetAction(pEntry->nID);
        m_pToolBar->addAction(pAction);
        if (QWidget* pButton = m_pToolBar->widgetForAction(pAction)) {
            pButton->setObjectName(QString::fromLatin1(pEntry->pszObjectName) +
                                   QStringLiteral("_BUTTON"));
            // A picture alone says nothing to a screen reader: the button reads as its tip,
            // with its prompt as the description.
            pButton->setAccessibleName(pAction->toolTip());
            pButton->setAccessibleDescription(pAction->statusTip());
        }
        nNextSlot = nSlot + 1;
    }
    addToolBar(Qt::TopToolBarArea, m_pToolBar);
}

void CMainFrame::CreateStatusBar() {
    m_pStatusBar = new CStatusBar(this);
    setStatusBar(m_pStatusBar);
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
    });
    connect(GetAction(ID_EDIT_SETELEVATION), &QAction::triggered, pView, [this] {
        if (m_pView)
            m_pView->OnSetElevation();
    });
    // Every refill of the form is a change of what the commands may do.
    connect(pView, &CKorvaneView::documentChanged, this, &CMainFrame::UpdateCommandUI);
    m_pProfileDock->SetView(pView);
    m_pCollectionDock->SetView(pView);
    // Once a panel has shared the frame with the form, the frame keeps its size.
    for (QDockWidget* pDock : {static_cast<QDockWidget*>(m_pProfileDock),
                               static_cast<QDockWidget*>(m_pCollectionDock)}) {
        connect(pDock, &QDockWidget::visibilityChanged, pView, [pView, pDock](bool bVisible) {
            if (bVisible && !pDock->isFloating())
                pView->KeepFrameSize();
        });
    }
    UpdateCommandUI();
}

void CMainFrame::OnUpdateFrameTitle(const QString& strDocTitle) {
    const QString strTitle = strDocTitle.isEmpty() ? LoadString(IDS_UNTITLED) : strDocTitle;
    setWindowTitle(strTitle + LoadString(IDS_TITLE_SEPARATOR) +
                   GetDocString(DocStringIndex::windowTitle));
}

void CMainFrame::OnUpdateDisable(QAction* pAction) {
    pAction->setEnabled(false);
}

void CMainFrame::AttachBar(int nID, QWidget* pBar) {
    connect(GetAction(nID), &QAction::toggled, pBar, &QWidget::setVisible);
    m_bars.emplace_back(nID, pBar);
}

void CMainFrame::UpdateCommandUI() {
    GetAction(ID_FILE_EXPORT)->setEnabled(m_pView != nullptr && m_pView->OnUpdateFileExport());
    GetAction(ID_FILE_EXPORT_TABLE)->setEnabled(m_pCollectionDock->CanExportTable());
    if (m_pRecentFileList != nullptr)
        m_pRecentFileList->UpdateMenu(GetRecentFileActions());
    else
        CRecentFileList(kMaxRecentFiles, QString(), QString()).UpdateMenu(GetRecentFileActions());
    for (const auto& [nID, pBar] : m_bars)
        GetAction(nID)->setChecked(!pBar->isHidden());
    emit commandsUpdated();
}

void CMainFrame::UpdateIndicators() {
    m_pStatusBar->UpdateIndicators();
}

bool CMainFrame::event(QEvent* pEvent) {
    // Prompts of menu items and buttons; QMainWindow would show them cut off mid-word.
    if (pEvent->type() == QEvent::StatusTip) {
        m_pStatusBar->ShowPrompt(static_cast<QStatusTipEvent*>(pEvent)->tip());
        return true;
    }
    return QMainWindow::event(pEvent);
}

void CMainFrame::showEvent(QShowEvent* pEvent) {
    m_bShownOnce = true;
    QMainWindow::showEvent(pEvent);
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

void CMainFrame::FollowButtonPrompt(QObject* pWatched, QEvent* pEvent) {
    if (pEvent->type() == QEvent::StatusTip) {
        // Seen first at the widget that sent it: a toolbar button, or the menu bar for the
        // prompt of a menu item.
        auto* pButton = qobject_cast<QToolButton*>(pWatched);
        if (pButton != nullptr && pButton->parentWidget() == m_pToolBar)
            m_pPromptButton =
                static_cast<QStatusTipEvent*>(pEvent)->tip().isEmpty() ? nullptr : pButton;
        else if (pWatched == menuBar())
            m_pPromptButton = nullptr;
        return;
    }
    // A button's prompt goes once the pointer is off the button. The button hears of that
    // by a leave event, but not always: after a modal dialog has closed over it, a grayed
    // button is left without one.
    if (m_pPromptButton.isNull())
        return;
    const QPoint pt = static_cast<QMouseEvent*>(pEvent)->globalPosition().toPoint();
    if (!m_pPromptButton->rect().contains(m_pPromptButton->mapFromGlobal(pt))) {
        m_pPromptButton = nullptr;
        m_pStatusBar->ShowPrompt(QString());
    }
}

bool CMainFrame::eventFilter(QObject* pWatched, QEvent* pEvent) {
    const QEvent::Type type = pEvent->type();
    auto* pWidget = qobject_cast<QWidget*>(pWatched);
    if (pWidget == nullptr || pWidget->window() != this)
        return false;
    if (type == QEvent::StatusTip || type == QEvent::MouseMove) {
        FollowButtonPrompt(pWatched, pEvent);
        return false;
    }
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease)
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
