/*
 * Shows the lock-key states and cuts the current prompt so that it ends before the first visible
 * pane. ShowPrompt stores the prompt in m_strPrompt, hides or shows the panes, then has
 * FittedPrompt shorten the text for showMessage. UpdateIndicators and resizeEvent repeat the
 * fitting while a prompt is stored, because both can move its right limit.
 */
#include "app/StatusBar.h"

#include "app/LockKeys.h"
#include "app/Resource.h"
#include "ui/StringTable.h"

#include <QLabel>
#include <QLayout>
#include <QSizeGrip>

#include <algorithm>
#include <iterator>

namespace {

struct INDICATOR_ENTRY {
    int nID;
    const char* pszObjectName;
};
// The order here must match bOn in UpdateIndicators, and the count must match m_pIndicators, since
// one index runs through all three.
constexpr INDICATOR_ENTRY kIndicators[] = {
    {ID_INDICATOR_CAPS, "ID_INDICATOR_CAPS"},
    {ID_INDICATOR_NUM, "ID_INDICATOR_NUM"},
    {ID_INDICATOR_SCRL, "ID_INDICATOR_SCRL"},
};

// QStatusBar draws a message from 6 pixels in to 2 pixels short of the first pane it
// shows on the right, or of the size grip, or to 12 pixels short of its right edge.
constexpr int kMessageLeft = 6;
constexpr int kMessageRightMargin = 12;
constexpr int kPaneGap = 2;

} // namespace

CStatusBar::CStatusBar(QWidget* pParent)
    : QStatusBar(pParent), m_pMessagePane(new QLabel(LoadString(AFX_IDS_IDLEMESSAGE), this)) {
    setObjectName(QStringLiteral("AFX_IDW_STATUS_BAR"));
    // The message pane shows "Ready" until a prompt covers it.
    m_pMessagePane->setObjectName(QStringLiteral("ID_SEPARATOR"));
    addWidget(m_pMessagePane, 1);
    for (std::size_t i = 0; i < std::size(kIndicators); ++i) {
        auto* pPane = new QLabel(this);
        pPane->setObjectName(QString::fromLatin1(kIndicators[i].pszObjectName));
        pPane->setAlignment(Qt::AlignCenter);
        // Room for the lit text plus 8 pixels, so the pane keeps its width when its text goes
        // blank.
        pPane->setMinimumWidth(
            pPane->fontMetrics().horizontalAdvance(LoadString(kIndicators[i].nID)) + 8);
        addPermanentWidget(pPane);
        m_pIndicators[i] = pPane;
    }
    UpdateIndicators();
}

void CStatusBar::UpdateIndicators() {
    const LOCK_KEY_STATE state = QueryLockKeyState();
    const bool bOn[] = {state.bCaps, state.bNum, state.bScroll};
    for (std::size_t i = 0; i < std::size(kIndicators); ++i)
        m_pIndicators[i]->setText(state.bKnown && bOn[i] ? LoadString(kIndicators[i].nID)
                                                         : QString());
    // A pane may have just become blank or lit, so its visibility and the prompt's room are worked
    // out again.
    if (!m_strPrompt.isEmpty())
        ShowPrompt(m_strPrompt);
}

void CStatusBar::ShowPrompt(const QString& strPrompt) {
    m_strPrompt = strPrompt;
    for (QLabel* pPane : m_pIndicators)
        pPane->setVisible(m_strPrompt.isEmpty() || !pPane->text().isEmpty());
    if (m_strPrompt.isEmpty())
        clearMessage();
    else
        showMessage(FittedPrompt());
}

void CStatusBar::resizeEvent(QResizeEvent* pEvent) {
    QStatusBar::resizeEvent(pEvent);
    if (!m_strPrompt.isEmpty())
        showMessage(FittedPrompt());
}

QString CStatusBar::FittedPrompt() {
    // Panes just shown or hidden take their places first.
    if (QLayout* pLayout = layout())
        pLayout->activate();
    int nRight = width() - kMessageRightMargin;
    if (const auto* pGrip = findChild<QSizeGrip*>(); pGrip != nullptr && pGrip->isVisible())
        nRight = std::min(nRight, pGrip->x());
    // Panes were added from left to right, so the first visible one sets the limit. In a bar 400
    // wide with no grip showing and that pane at x = 300, nRight is min(388, 298) = 298, which
    // leaves 292 pixels for the text.
    for (const QLabel* pPane : m_pIndicators) {
        if (pPane->isVisible()) {
            nRight = std::min(nRight, pPane->x() - kPaneGap);
            break;
        }
    }
    return fontMetrics().elidedText(m_strPrompt, Qt::ElideRight,
                                    std::max(0, nRight - kMessageLeft));
}
