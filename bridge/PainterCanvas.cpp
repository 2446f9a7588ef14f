#include "bridge/PainterCanvas.h"

#include "bridge/CoreMessage.h"
#include "bridge/PathText.h"

#include <QPainter>
#include <QRegion>

#include <cmath>

void CPainterCanvas::SetFont(const QFont& font, const QPaintDevice* pDevice, bool bTranslated) {
    m_metrics.emplace(font, pDevice);
    m_bTranslated = bTranslated;
}

std::string CPainterCanvas::Text(const CMessage& message) {
    return m_bTranslated ? CoreTextFromQString(TranslatedMessage(message)) : MessageText(message);
}

QString CPainterCanvas::Shown(std::string_view strText) const {
    return QStringFromCoreText(strText);
}

double CPainterCanvas::TextWidth(std::string_view strText) {
    return m_metrics ? m_metrics->horizontalAdvance(Shown(strText)) : 0;
}

double CPainterCanvas::FontAscent() {
    return m_metrics ? m_metrics->ascent() : 0;
}

double CPainterCanvas::FontHeight() {
    return m_metrics ? m_metrics->height() + 2 : 0;
}

void CPainterCanvas::FillRect(const CHART_RECT& rc, ChartInk ink) {
    m_pPainter->fillRect(QRectF(rc.x, rc.y, rc.cx, rc.cy), Colour(ink));
}

// Axes and grid lines stay sharp.
void CPainterCanvas::DrawLine(CHART_POINT from, CHART_POINT to, ChartInk ink, double dWidth) {
    m_pPainter->setRenderHint(QPainter::Antialiasing, false);
    m_pPainter->setPen(QPen(Colour(ink), dWidth));
    m_pPainter->drawLine(QPointF(from.x, from.y), QPointF(to.x, to.y));
}

void CPainterCanvas::DrawPolyline(const std::vector<CHART_POINT>& points, ChartInk ink,
                                  double dWidth, const std::vector<CHART_RECT>& clip) {
    m_points.resize(static_cast<qsizetype>(points.size()));
    for (std::size_t i = 0; i < points.size(); ++i)
        m_points[static_cast<qsizetype>(i)] = QPointF(points[i].x, points[i].y);
    m_pPainter->save();
    Clip(clip);
    m_pPainter->setRenderHint(QPainter::Antialiasing);
    m_pPainter->setPen(QPen(Colour(ink), dWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    m_pPainter->drawPolyline(m_points.constData(), static_cast<int>(m_points.size()));
    m_pPainter->restore();
}

// Rectangles without a pen: the fastest thing a painter fills, one column each.
void CPainterCanvas::DrawSpans(const std::vector<CHART_SPAN>& spans, ChartInk ink, double dWidth,
                               const std::vector<CHART_RECT>& clip) {
    m_rects.resize(static_cast<qsizetype>(spans.size()));
    for (std::size_t i = 0; i < spans.size(); ++i) {
        const CHART_SPAN& span = spans[i];
        m_rects[static_cast<qsizetype>(i)] = QRectF(span.x - dWidth / 2, span.yTop - dWidth / 2,
                                                    dWidth, span.yBottom - span.yTop + dWidth);
    }
    m_pPainter->save();
    Clip(clip);
    m_pPainter->setRenderHint(QPainter::Antialiasing, m_bSmoothSpans);
    m_pPainter->setPen(Qt::NoPen);
    m_pPainter->setBrush(Colour(ink));
    m_pPainter->drawRects(m_rects.constData(), static_cast<int>(m_rects.size()));
    m_pPainter->restore();
}

void CPainterCanvas::DrawText(CHART_POINT at, std::string_view strText, ChartInk ink,
                              TextAlign align) {
    if (!m_metrics)
        return;
    const QString str = Shown(strText);
    double x = at.x;
    if (align != TextAlign::left) {
        const double cx = m_metrics->horizontalAdvance(str);
        x -= align == TextAlign::center ? cx / 2 : cx;
    }
    m_pPainter->setPen(Colour(ink));
    m_pPainter->drawText(QPointF(x, at.y), str);
}

QColor CPainterCanvas::Colour(ChartInk ink) const {
    QColor colour = QColor::fromRgb(LightInkColour(ink));
    if (ink == ChartInk::marked)
        colour.setAlphaF(0.35f);
    return colour;
}

// Each edge at the pixel boundary nearest to it: the rectangles of the track outside the band
// and the band itself then share their edges, and a clip that keeps clear of the band by a
// fraction of a pixel does not reach into it.
void CPainterCanvas::Clip(const std::vector<CHART_RECT>& clip) {
    if (clip.empty())
        return;
    QRegion region;
    for (const CHART_RECT& rc : clip) {
        const int x0 = static_cast<int>(std::lround(rc.x));
        const int y0 = static_cast<int>(std::lround(rc.y));
        const int x1 = static_cast<int>(std::lround(rc.Right()));
        const int y1 = static_cast<int>(std::lround(rc.Bottom()));
        if (x1 > x0 && y1 > y0)
            region += QRect(x0, y0, x1 - x0, y1 - y0);
    }
    m_pPainter->setClipRegion(region,
                              m_pPainter->hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
}
