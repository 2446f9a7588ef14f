#include "thumbnailer/ProfileThumbnail.h"

#include "profile/ProfileChart.h"

#include <QList>
#include <QPainter>
#include <QRegion>

#include <algorithm>
#include <cmath>

namespace {

// The chart's calls on a painter over an image. The picture carries no text, so the canvas
// has no font: it measures every text as nothing and draws none.
class CImageCanvas : public CProfileCanvas {
public:
    explicit CImageCanvas(QPainter& painter) : m_painter(painter) {}

    double TextWidth(std::string_view) override { return 0; }
    double FontAscent() override { return 0; }
    double FontHeight() override { return 0; }
    void DrawText(CHART_POINT, std::string_view, ChartInk, TextAlign) override {}

    void FillRect(const CHART_RECT& rc, ChartInk ink) override {
        m_painter.fillRect(QRectF(rc.x, rc.y, rc.cx, rc.cy), Colour(ink));
    }

    void DrawLine(CHART_POINT from, CHART_POINT to, ChartInk ink, double dWidth) override {
        m_painter.setRenderHint(QPainter::Antialiasing, false);
        m_painter.setPen(QPen(Colour(ink), dWidth));
        m_painter.drawLine(QPointF(from.x, from.y), QPointF(to.x, to.y));
    }

    void DrawPolyline(const std::vector<CHART_POINT>& points, ChartInk ink, double dWidth,
                      const std::vector<CHART_RECT>& clip) override {
        QList<QPointF> line;
        line.reserve(static_cast<qsizetype>(points.size()));
        for (const CHART_POINT& point : points)
            line.append(QPointF(point.x, point.y));
        m_painter.save();
        Clip(clip);
        m_painter.setRenderHint(QPainter::Antialiasing);
        m_painter.setPen(QPen(Colour(ink), dWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        m_painter.drawPolyline(line.constData(), static_cast<int>(line.size()));
        m_painter.restore();
    }

    void DrawSpans(const std::vector<CHART_SPAN>& spans, ChartInk ink, double dWidth,
                   const std::vector<CHART_RECT>& clip) override {
        QList<QRectF> rects;
        rects.reserve(static_cast<qsizetype>(spans.size()));
        for (const CHART_SPAN& span : spans)
            rects.append(QRectF(span.x - dWidth / 2, span.yTop - dWidth / 2, dWidth,
                                span.yBottom - span.yTop + dWidth));
        m_painter.save();
        Clip(clip);
        m_painter.setRenderHint(QPainter::Antialiasing);
        m_painter.setPen(Qt::NoPen);
        m_painter.setBrush(Colour(ink));
        m_painter.drawRects(rects.constData(), static_cast<int>(rects.size()));
        m_painter.restore();
    }

private:
    static QColor Colour(ChartInk ink) {
        QColor colour = QColor::fromRgb(LightInkColour(ink));
        if (ink == ChartInk::marked)
            colour.setAlphaF(0.35f);
        return colour;
    }

    // Each edge at the pixel boundary nearest to it, so that a clip that keeps clear of the
    // band by a fraction of a pixel does not reach into it.
    void Clip(const std::vector<CHART_RECT>& clip) {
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
        m_painter.setClipRegion(region);
    }

    QPainter& m_painter;
};

} // namespace

QImage ProfileThumbnail(const CElevationProfile& profile, int nSize) {
    nSize = std::clamp(nSize, kMinThumbnailSize, kMaxThumbnailSize);
    const int cy = (nSize * 3 + 3) / 4;
    // About a fiftieth of the width: 3 pixels at 128, 5 at 256.
    const double dTrackWidth = std::max(2.5, std::round(nSize / 50.0));
    const CProfileChart chart(profile, nSize, cy, dTrackWidth);

    QImage image(nSize, cy, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    CImageCanvas canvas(painter);
    chart.Draw(canvas);
    painter.end();
    return image;
}
