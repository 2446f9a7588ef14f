#include "ui/ProfileFigures.h"

#include "bridge/CoreMessage.h"
#include "bridge/PathText.h"
#include "ui/StringTable.h"

#include <QEvent>
#include <QLabel>

#include <algorithm>

namespace {

// What a figure means where its name alone does not say it.
QString ExplanationOf(std::string_view key) {
    if (key == "drops" || key == "largest_drop")
        return LoadString(IDS_FIGURES_DROP_TIP);
    if (key == "below_start")
        return LoadString(IDS_FIGURES_BELOW_START_TIP);
    if (key == "above_start")
        return LoadString(IDS_FIGURES_ABOVE_START_TIP);
    return {};
}

constexpr int kMargin = 4;

} // namespace

CProfileFigures::CProfileFigures(QWidget* pParent) : QWidget(pParent) {
    setObjectName(QStringLiteral("IDC_PROFILE_FIGURES"));
    int k = 0;
    for (const FIGURE_VALUE& figure : FigureValues(PROFILE_FIGURES{})) {
        QLabel* pLabel = new QLabel(this);
        pLabel->setObjectName(QStringLiteral("IDC_FIGURE_") +
                              QStringFromCoreText(figure.key).toUpper());
        pLabel->setTextFormat(Qt::RichText);
        pLabel->setToolTip(ExplanationOf(figure.key));
        m_pLabels[k++] = pLabel;
    }
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    hide();
}

void CProfileFigures::SetProfile(const CElevationProfile& profile) {
    if (!profile.HasSegments()) {
        for (int k = 0; k < static_cast<int>(kFigureCount); ++k) {
            m_strValues[k].clear();
            m_pLabels[k]->clear();
            m_pLabels[k]->setAccessibleName({});
        }
        hide();
        return;
    }
    int k = 0;
    for (const FIGURE_VALUE& figure : FigureValues(profile.GetFigures())) {
        const QString strName = TranslatedCoreText(figure.label);
        m_strValues[k] = figure.bYesNo
                             ? LoadString(figure.nValue ? IDS_FIGURES_YES : IDS_FIGURES_NO)
                             : QString::number(figure.nValue);
        // The value in bold, so that a row reads as a table of numbers at a glance.
        m_pLabels[k]->setText(strName.toHtmlEscaped() + QStringLiteral("&nbsp;<b>") +
                              m_strValues[k] + QStringLiteral("</b>"));
        m_pLabels[k]->setAccessibleName(strName + QLatin1Char(' ') + m_strValues[k]);
        ++k;
    }
    updateGeometry();
    Flow(width(), true);
    show();
}

QLabel* CProfileFigures::LabelOf(const QString& strKey) const {
    return findChild<QLabel*>(QStringLiteral("IDC_FIGURE_") + strKey.toUpper());
}

QString CProfileFigures::ValueText(const QString& strKey) const {
    for (int k = 0; k < static_cast<int>(kFigureCount); ++k) {
        if (m_pLabels[k] == LabelOf(strKey))
            return m_strValues[k];
    }
    return {};
}

QString CProfileFigures::ShownText(const QString& strKey) const {
    const QLabel* pLabel = LabelOf(strKey);
    return pLabel ? pLabel->accessibleName() : QString();
}

int CProfileFigures::Flow(int cx, bool bMove) const {
    const int nGap = 2 * fontMetrics().averageCharWidth();
    const int cyRow = fontMetrics().height() + 1;
    int x = kMargin;
    int y = kMargin / 2;
    for (QLabel* pLabel : m_pLabels) {
        const int cxLabel = pLabel->sizeHint().width();
        if (x > kMargin && x + cxLabel > cx - kMargin) {
            x = kMargin;
            y += cyRow;
        }
        if (bMove)
            pLabel->setGeometry(x, y, cxLabel, cyRow);
        x += cxLabel + nGap;
    }
    return y + cyRow + kMargin / 2;
}

int CProfileFigures::heightForWidth(int cx) const {
    return Flow(cx, false);
}

// Four rows of figures, about, at the width the chart would like.
QSize CProfileFigures::sizeHint() const {
    const int cx = fontMetrics().height() * 30;
    return {cx, heightForWidth(cx)};
}

// As narrow as the widest figure; as tall as the rows at the width it has, so that the
// figures never ask the window for more height than they take where they stand.
QSize CProfileFigures::minimumSizeHint() const {
    int cx = 0;
    for (const QLabel* pLabel : m_pLabels)
        cx = std::max(cx, pLabel->sizeHint().width());
    return {cx + 2 * kMargin, heightForWidth(std::max(width(), sizeHint().width()))};
}

void CProfileFigures::resizeEvent(QResizeEvent* pEvent) {
    QWidget::resizeEvent(pEvent);
    Flow(width(), true);
}

void CProfileFigures::changeEvent(QEvent* pEvent) {
    QWidget::changeEvent(pEvent);
    if (pEvent->type() == QEvent::FontChange || pEvent->type() == QEvent::StyleChange) {
        updateGeometry();
        Flow(width(), true);
    }
}
