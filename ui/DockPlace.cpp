#include "ui/DockPlace.h"

#include "ui/KorvaneView.h"

#include <QAction>
#include <QEvent>
#include <QLayout>
#include <QMainWindow>
#include <QScreen>
#include <QSettings>
#include <QStyle>

#include <algorithm>
#include <cmath>

namespace {

bool IsDockArea(int nArea) {
    return nArea == Qt::LeftDockWidgetArea || nArea == Qt::RightDockWidgetArea ||
           nArea == Qt::TopDockWidgetArea || nArea == Qt::BottomDockWidgetArea;
}

} // namespace

CDockPlace::CDockPlace(QDockWidget* pDock, QMainWindow* pFrame, const QString& strGroup,
                       Qt::DockWidgetArea defaultArea, bool bUseSettings)
    : QObject(pDock), m_pDock(pDock), m_pFrame(pFrame), m_strGroup(strGroup), m_area(defaultArea),
      m_bUseSettings(bUseSettings) {
    pFrame->addDockWidget(defaultArea, pDock);
    pDock->hide();
    RestoreSettings();

    // The item follows the panel, also when the panel first shows with the frame: only a
    // change from the state last settled is the person's.
    connect(pDock->toggleViewAction(), &QAction::toggled, this, [this](bool bShown) {
        if (m_bRestoring || bShown == m_bSettledVisible)
            return;
        m_bSettledVisible = bShown;
        if (bShown)
            OnShownByUser();
        SaveSettings();
    });
    connect(pDock, &QDockWidget::dockLocationChanged, this, [this](Qt::DockWidgetArea area) {
        if (IsDockArea(area))
            m_area = area;
        if (!m_bRestoring)
            SaveSettings();
    });
    connect(pDock, &QDockWidget::topLevelChanged, this, [this] {
        if (!m_bRestoring)
            SaveSettings();
    });
    // A drag of the edge between panel and form resizes the panel many times a second.
    m_shareSaving.setSingleShot(true);
    m_shareSaving.setInterval(500);
    connect(&m_shareSaving, &QTimer::timeout, this, &CDockPlace::SaveShare);
    pFrame->installEventFilter(this);
    pDock->installEventFilter(this);
}

// Turned on while docked, the panel takes its room from the form; where the form would get
// less than its own size, the frame grows by the panel instead, as far as the screen allows.
void CDockPlace::OnShownByUser() {
    if (m_pDock->isFloating() || m_pView == nullptr ||
        (m_pFrame->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
        return;
    const QSize form = m_pView->FormSize();
    const QSize view = m_pView->size();
    const int nSeparator =
        m_pDock->style()->pixelMetric(QStyle::PM_DockWidgetSeparatorExtent, nullptr, m_pDock);
    const QSize panel = m_pDock->sizeHint() + QSize(nSeparator, nSeparator);
    QSize grow;
    if (m_area == Qt::TopDockWidgetArea || m_area == Qt::BottomDockWidgetArea)
        grow.setHeight(std::max(0, form.height() - (view.height() - panel.height())));
    else
        grow.setWidth(std::max(0, form.width() - (view.width() - panel.width())));
    if (grow.isNull())
        return;
    QSize size = m_pFrame->size() + grow;
    if (const QScreen* pScreen = m_pFrame->screen())
        size = size.boundedTo(pScreen->availableSize());
    m_pFrame->resize(size.expandedTo(m_pFrame->size()));
}

void CDockPlace::RestoreSettings() {
    if (!m_bUseSettings)
        return;
    m_bRestoring = true;
    const QSettings settings;
    const int nArea = settings.value(m_strGroup + QStringLiteral("/Area"), int(m_area)).toInt();
    if (IsDockArea(nArea) && nArea != m_area) {
        m_area = static_cast<Qt::DockWidgetArea>(nArea);
        m_pFrame->addDockWidget(m_area, m_pDock);
    }
    const double dShare = settings.value(m_strGroup + QStringLiteral("/Share"), -1.0).toDouble();
    if (dShare > 0 && dShare < 1)
        m_dSavedShare = dShare;
    const bool bVisible = settings.value(m_strGroup + QStringLiteral("/Visible"), false).toBool();
    m_bSettledVisible = bVisible;
    if (settings.value(m_strGroup + QStringLiteral("/Floating"), false).toBool()) {
        m_pDock->setFloating(true);
        m_pDock->restoreGeometry(
            settings.value(m_strGroup + QStringLiteral("/Geometry")).toByteArray());
        // A floating panel is a window of its own: it shows once the frame does.
        m_bShowWithFrame = bVisible;
    } else {
        m_pDock->setVisible(bVisible);
    }
    m_bRestoring = false;
}

void CDockPlace::SaveSettings() {
    if (!m_bUseSettings)
        return;
    QSettings settings;
    settings.setValue(m_strGroup + QStringLiteral("/Visible"), !m_pDock->isHidden());
    settings.setValue(m_strGroup + QStringLiteral("/Area"), int(m_area));
    settings.setValue(m_strGroup + QStringLiteral("/Floating"), m_pDock->isFloating());
    if (m_pDock->isFloating())
        settings.setValue(m_strGroup + QStringLiteral("/Geometry"), m_pDock->saveGeometry());
}

// Docked, the panel keeps its share of the room it shares with the form as the person
// changes the frame's size, rather than its height (or width): a larger window shows a
// larger panel. The share is what the panel had when the frame last had its size: as it
// first showed, or as the person dragged the edge between panel and form. The program's own
// resizes of the frame (the form's fit) keep the panel as the layout sets it.
bool CDockPlace::IsAcross() const {
    return m_area == Qt::TopDockWidgetArea || m_area == Qt::BottomDockWidgetArea;
}

int CDockPlace::Along(const QSize& size) const {
    return IsAcross() ? size.height() : size.width();
}

double CDockPlace::CurrentShare() const {
    const int nShared = Along(m_pDock->size()) + Along(m_pView->size());
    return nShared > 0 ? double(Along(m_pDock->size())) / nShared : -1;
}

void CDockPlace::OnPanelResized() {
    if (m_pView == nullptr || m_pDock->isFloating() || !m_pDock->isVisible())
        return;
    if (m_dShare < 0 || m_pFrame->size() == m_frameSize) {
        m_dShare = CurrentShare();
        m_frameSize = m_pFrame->size();
        // Until the frame has shown and given back the share kept, that one stands.
        if (m_bUseSettings && (m_dSavedShare < 0 || m_bSavedShareGiven))
            m_shareSaving.start();
    }
}

void CDockPlace::SaveShare() {
    if (!m_bUseSettings || m_pView == nullptr || m_pDock->isFloating() || m_pDock->isHidden())
        return;
    if (const double dShare = CurrentShare(); dShare > 0 && dShare < 1)
        QSettings().setValue(m_strGroup + QStringLiteral("/Share"), dShare);
}

// Once the frame's layout has given out the new room.
void CDockPlace::OnFrameResized(bool bByThePerson) {
    if (m_pView == nullptr || m_pDock->isFloating() || !m_pDock->isVisible() || m_dShare < 0) {
        m_frameSize = m_pFrame->size();
        return;
    }
    // The layout's sizes, brought up to the frame's new one first.
    if (QLayout* pLayout = m_pFrame->layout())
        pLayout->activate();
    const int nShared = Along(m_pDock->size()) + Along(m_pView->size());
    m_frameSize = m_pFrame->size();
    if (!bByThePerson) {
        m_dShare = CurrentShare();
        return;
    }
    // Beside the form, the panel gives way first where the frame has no room for both: the
    // form keeps its own width while the panel has more than its least.
    int nShare = static_cast<int>(std::lround(m_dShare * nShared));
    if (!IsAcross())
        nShare = std::min(nShare, nShared - m_pView->FormSize().width());
    const int nWanted = std::max(Along(m_pDock->minimumSizeHint()), nShare);
    if (nWanted != Along(m_pDock->size()))
        m_pFrame->resizeDocks({m_pDock}, {nWanted}, IsAcross() ? Qt::Vertical : Qt::Horizontal);
}

// Once the frame has shown and laid itself out, the panel beside the form takes the share it
// had; the frame's later resizes keep it.
void CDockPlace::ApplySavedShare() {
    if (m_bSavedShareGiven)
        return;
    // Given back or not, from now on the share the panel has is the one to keep.
    m_bSavedShareGiven = true;
    if (m_pView == nullptr || m_pDock->isFloating() || m_pDock->isHidden())
        return;
    if (QLayout* pLayout = m_pFrame->layout())
        pLayout->activate();
    const int nShared = Along(m_pDock->size()) + Along(m_pView->size());
    const int nWanted = std::max(Along(m_pDock->minimumSizeHint()),
                                 static_cast<int>(std::lround(m_dSavedShare * nShared)));
    m_pFrame->resizeDocks({m_pDock}, {nWanted}, IsAcross() ? Qt::Vertical : Qt::Horizontal);
    m_dShare = m_dSavedShare;
    m_frameSize = m_pFrame->size();
}

bool CDockPlace::eventFilter(QObject* pWatched, QEvent* pEvent) {
    if (pWatched == m_pDock && pEvent->type() == QEvent::Resize)
        OnPanelResized();
    if (pWatched == m_pFrame && pEvent->type() == QEvent::Resize) {
        const bool bByThePerson = pEvent->spontaneous();
        QMetaObject::invokeMethod(
            this, [this, bByThePerson] { OnFrameResized(bByThePerson); }, Qt::QueuedConnection);
    }
    if (pWatched == m_pFrame) {
        if (pEvent->type() == QEvent::Show && m_bShowWithFrame) {
            m_bShowWithFrame = false;
            m_bRestoring = true;
            m_pDock->show();
            m_bRestoring = false;
        } else if (pEvent->type() == QEvent::Close && m_pDock->isFloating()) {
            SaveSettings(); // where the floating panel was moved to
        } else if (pEvent->type() == QEvent::Close) {
            // Its share of the room beside the form, as the person last left it.
            m_shareSaving.stop();
            SaveShare();
        }
        if (pEvent->type() == QEvent::Show && m_dSavedShare > 0 && !m_bSavedShareGiven)
            QMetaObject::invokeMethod(this, &CDockPlace::ApplySavedShare, Qt::QueuedConnection);
    }
    return QObject::eventFilter(pWatched, pEvent);
}
