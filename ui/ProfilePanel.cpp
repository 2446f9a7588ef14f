#include "ui/ProfilePanel.h"

#include "bridge/CoreMessage.h"
#include "bridge/PainterCanvas.h"
#include "bridge/PathText.h"
#include "ui/StringTable.h"
#include "ui/TrackListModel.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QToolTip>

#include <algorithm>
#include <vector>

namespace {

// The chart's inks in the widget's palette: text and lines in the palette's own colours, the
// band and the marked span tinted with its highlight, and the three signal colours a shade
// lighter on a dark palette. Its texts are in the widget's font and language.
class CPaletteCanvas : public CPainterCanvas {
public:
    CPaletteCanvas(QPainter* pPainter, const QWidget& widget)
        : CPainterCanvas(pPainter), m_palette(widget.palette()) {
        m_bDark = m_palette.color(QPalette::Base).lightness() < 128;
        SetFont(widget.font(), pPainter ? pPainter->device() : nullptr, true);
    }

private:
    // Transparency lets what was drawn before show through, and keeps the tint fitting to both
    // light and dark palettes.
    QColor Tinted(QPalette::ColorRole role, int nAlpha) const {
        QColor colour = m_palette.color(role);
        colour.setAlpha(nAlpha);
        return colour;
    }

    QColor Colour(ChartInk ink) const override {
        switch (ink) {
        case ChartInk::background:
            return m_palette.color(QPalette::Base);
        case ChartInk::text:
        case ChartInk::track:
            return m_palette.color(QPalette::Text);
        case ChartInk::axis:
            return Tinted(QPalette::Text, 150);
        case ChartInk::grid:
            return Tinted(QPalette::Text, 35);
        case ChartInk::band:
            return Tinted(QPalette::Highlight, m_bDark ? 70 : 40);
        case ChartInk::marked:
            return Tinted(QPalette::Highlight, m_bDark ? 110 : 80);
        case ChartInk::outside:
            return CProfilePanel::OutsideColour();
        case ChartInk::station:
            return m_bDark ? QColor(96, 150, 240) : QColor(47, 111, 208);
        case ChartInk::chainLift:
            return m_bDark ? QColor(80, 190, 110) : QColor(46, 154, 76);
        }
        return m_palette.color(QPalette::Text);
    }

    QPalette m_palette;
    bool m_bDark = false;
};

} // namespace

CProfilePanel::CProfilePanel(QWidget* pParent)
    : QWidget(pParent), m_pProfile(std::make_unique<CElevationProfile>()) {
    setObjectName(QStringLiteral("IDC_PROFILE"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    UpdateAccessibleText();
}

CProfilePanel::~CProfilePanel() = default;

QColor CProfilePanel::OutsideColour() {
    return QColor(220, 38, 38);
}

void CProfilePanel::SetProfile(CElevationProfile profile) {
    m_pChart.reset();
    *m_pProfile = std::move(profile);
    m_nMarkedLine = -1;
    UpdateAccessibleText();
    update();
}

void CProfilePanel::SetMarkedLine(int nLine) {
    if (nLine == m_nMarkedLine)
        return;
    m_nMarkedLine = nLine;
    UpdateAccessibleText();
    update();
}

// Named after the panel and, once a line is chosen, that line as words; its description
// is the summary, read without its dots.
void CProfilePanel::UpdateAccessibleText() {
    QString strName = LoadString(IDS_PROFILE_TITLE);
    if (m_nMarkedLine >= 0 && m_fnLineText)
        strName += QStringLiteral(": ") + CTrackListModel::SpokenText(m_fnLineText(m_nMarkedLine));
    const QString strDescription = m_pProfile->HasSegments()
                                       ? SpokenSummary(m_pProfile->SummaryMessages())
                                       : TranslatedMessage(ProfileNote(*m_pProfile));
    if (strName != accessibleName())
        setAccessibleName(strName);
    if (strDescription != accessibleDescription())
        setAccessibleDescription(strDescription);
}

// Sizes follow the font: with a line height of 16 the panel asks for 480 by 192 and accepts no
// less than 192 by 112.
QSize CProfilePanel::sizeHint() const {
    const int nLine = fontMetrics().height();
    return {nLine * 30, nLine * 12};
}

QSize CProfilePanel::minimumSizeHint() const {
    const int nLine = fontMetrics().height();
    return {nLine * 12, nLine * 7};
}

const CProfileChart& CProfilePanel::Chart() {
    if (!m_pChart) {
        CPaletteCanvas metrics(nullptr, *this);
        m_pChart = std::make_unique<CProfileChart>(
            *m_pProfile, metrics, width(), height(), std::string_view(), devicePixelRatioF(),
            CHART_OPTIONS{.bFitDesign = true, .bAxisTitles = true});
    }
    return *m_pChart;
}

void CProfilePanel::Paint(QPainter& painter) {
    CPaletteCanvas canvas(&painter, *this);
    Chart().Draw(canvas, m_nMarkedLine);
}

void CProfilePanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    Paint(painter);
    if (hasFocus()) {
        QStyleOptionFocusRect option;
        option.initFrom(this);
        option.rect = rect().adjusted(1, 1, -1, -1);
        option.backgroundColor = palette().color(QPalette::Base);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }
}

void CProfilePanel::focusInEvent(QFocusEvent* pEvent) {
    update();
    QWidget::focusInEvent(pEvent);
}

void CProfilePanel::focusOutEvent(QFocusEvent* pEvent) {
    update();
    QWidget::focusOutEvent(pEvent);
}

// The arrows move the chosen line back and forth, Home and End to the first and the last;
// the Menu key and Shift+F10 open the context menu at the chosen line.
void CProfilePanel::keyPressEvent(QKeyEvent* pEvent) {
    const int nLines = m_pProfile->GetLineCount();
    const Qt::KeyboardModifiers modifiers = pEvent->modifiers() & ~Qt::KeypadModifier;
    const bool bMenu = (pEvent->key() == Qt::Key_Menu && modifiers == Qt::NoModifier) ||
                       (pEvent->key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier);
    if (bMenu) {
        QPoint pt = rect().center();
        if (m_nMarkedLine >= 0 && m_nMarkedLine < nLines) {
            const PROFILE_LINE line = m_pProfile->GetLine(m_nMarkedLine);
            const double x =
                (Chart().X(line.nFirstSegment) + Chart().X(line.nLastSegment + 1.0)) / 2;
            pt = QPoint(static_cast<int>(x), static_cast<int>(Chart().PlotRect().Bottom()));
        }
        QContextMenuEvent menuEvent(QContextMenuEvent::Keyboard, pt, mapToGlobal(pt),
                                    pEvent->modifiers());
        QCoreApplication::sendEvent(this, &menuEvent);
        return;
    }
    int nLine = -1;
    switch (modifiers == Qt::NoModifier ? pEvent->key() : 0) {
    case Qt::Key_Left:
    case Qt::Key_Up:
        nLine = m_nMarkedLine < 0 ? 0 : m_nMarkedLine - 1;
        break;
    case Qt::Key_Right:
    case Qt::Key_Down:
        nLine = m_nMarkedLine < 0 ? 0 : m_nMarkedLine + 1;
        break;
    case Qt::Key_Home:
        nLine = 0;
        break;
    case Qt::Key_End:
        nLine = nLines - 1;
        break;
    default:
        QWidget::keyPressEvent(pEvent);
        return;
    }
    if (nLines > 0)
        emit lineClicked(std::clamp(nLine, 0, nLines - 1));
    pEvent->accept();
}

// The picture goes through the same Paint as the screen, the marked line included. At a ratio of
// 2, a panel of 400 by 200 gives 800 by 400 pixels; the ratio is set before the painter starts, so
// that the chart's coordinates are still those of the widget.
QImage CProfilePanel::RenderImage() {
    const qreal dRatio = devicePixelRatioF();
    QImage image(size() * dRatio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dRatio);
    QPainter painter(&image);
    Paint(painter);
    return image;
}

// The half added to each coordinate tests the centre of the pixel: 12, 7 becomes 12.5, 7.5.
// Segments and list lines are numbered separately, hence the lookup in the profile.
int CProfilePanel::LineAt(const QPoint& pt) {
    const std::int32_t nSegment = Chart().SegmentAt({pt.x() + 0.5, pt.y() + 0.5});
    return nSegment < 0 ? -1 : m_pProfile->LineOfSegment(nSegment);
}

bool CProfilePanel::event(QEvent* pEvent) {
    if (pEvent->type() == QEvent::ToolTip) {
        auto* pHelp = static_cast<QHelpEvent*>(pEvent);
        const int nLine = LineAt(pHelp->pos());
        // m_fnLineText is empty until the dock is given its view; until then no tooltip appears.
        if (nLine >= 0 && m_fnLineText) {
            QString strLine = m_fnLineText(nLine);
            // The list's tab stops mean nothing in a tooltip: a run of tabs becomes a gap.
            static const QRegularExpression tabs(QStringLiteral("\t+"));
            strLine.replace(tabs, QStringLiteral("  "));
            QToolTip::showText(pHelp->globalPos(), strLine, this);
        } else {
            QToolTip::hideText();
            // An ignored tooltip event may still be offered to the parent widget, though this
            // method reports it as handled.
            pEvent->ignore();
        }
        return true;
    }
    return QWidget::event(pEvent);
}

// The panel only announces the line. The mark comes back through the list's selection and
// SetMarkedLine.
void CProfilePanel::mousePressEvent(QMouseEvent* pEvent) {
    if (pEvent->button() == Qt::LeftButton) {
        const int nLine = LineAt(pEvent->position().toPoint());
        if (nLine >= 0)
            emit lineClicked(nLine);
    }
    QWidget::mousePressEvent(pEvent);
}

void CProfilePanel::resizeEvent(QResizeEvent* pEvent) {
    // The layout is made for one width and height. Building it is left to the next paint or mouse
    // query, so several resizes in a row cost one layout.
    m_pChart.reset();
    QWidget::resizeEvent(pEvent);
}

void CProfilePanel::changeEvent(QEvent* pEvent) {
    // The chart's text was measured with the old font, so a layout kept over such a change would
    // no longer fit. The base class asks for the repaint.
    if (pEvent->type() == QEvent::FontChange || pEvent->type() == QEvent::PaletteChange ||
        pEvent->type() == QEvent::StyleChange)
        m_pChart.reset();
    QWidget::changeEvent(pEvent);
}

std::unique_ptr<CProfileCanvas> MakeProfilePainterCanvas(QPainter& painter, const QWidget& widget) {
    return std::make_unique<CPaletteCanvas>(&painter, widget);
}
