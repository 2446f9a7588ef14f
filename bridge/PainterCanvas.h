// The chart's calls on a QPainter: the one canvas of every picture of a profile that Qt
// draws (the window's panel, the collection's small pictures, the saved PNG, the file
// manager's thumbnail).
#pragma once

#include "profile/ProfileChart.h"

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QPainter;
class QPaintDevice;

class CPainterCanvas : public CProfileCanvas {
public:
    // Draws with pPainter; with none it only measures, for a chart laid out before it is
    // painted. Until SetFont it measures every text as nothing and writes none: a picture
    // without texts.
    explicit CPainterCanvas(QPainter* pPainter) : m_pPainter(pPainter) {}

    // Texts in font, measured as on pDevice (null: the screen); the chart's messages in the
    // window's language when bTranslated, else in English.
    void SetFont(const QFont& font, const QPaintDevice* pDevice, bool bTranslated = false);

    // Spans drawn smooth at their ends: for a small picture drawn once, where a climb of
    // columns would otherwise show as stairs. The window's are sharp, and the fastest.
    void SetSmoothSpans(bool bSmooth) { m_bSmoothSpans = bSmooth; }

    std::string Text(const CMessage& message) override;
    double TextWidth(std::string_view strText) override;
    double FontAscent() override;
    double FontHeight() override;
    void FillRect(const CHART_RECT& rc, ChartInk ink) override;
    void DrawLine(CHART_POINT from, CHART_POINT to, ChartInk ink, double dWidth) override;
    void DrawPolyline(const std::vector<CHART_POINT>& points, ChartInk ink, double dWidth,
                      const std::vector<CHART_RECT>& clip) override;
    void DrawSpans(const std::vector<CHART_SPAN>& spans, ChartInk ink, double dWidth,
                   const std::vector<CHART_RECT>& clip) override;
    void DrawText(CHART_POINT at, std::string_view strText, ChartInk ink, TextAlign align) override;

protected:
    // The colour of each ink: by default the light colours of the SVG document, the marked
    // span see-through.
    virtual QColor Colour(ChartInk ink) const;

private:
    QString Shown(std::string_view strText) const;
    // Within the clip rectangles (and within any clip the painter already has).
    void Clip(const std::vector<CHART_RECT>& clip);

    QPainter* m_pPainter;
    std::optional<QFontMetricsF> m_metrics;
    bool m_bTranslated = false;
    bool m_bSmoothSpans = false;
    QList<QPointF> m_points; // kept from one call to the next, so that a repaint allocates
    QList<QRectF> m_rects;   // nothing
};
