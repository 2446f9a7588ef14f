// The picture of an elevation profile, laid out once and drawn on any canvas: the window
// paints it with its painter, the SVG writer turns the same calls into elements. Segment
// numbers run across, elevation up; the band of allowed elevations is shaded, the track is
// a line that turns red where it leaves the band, and strips below it mark the station
// pieces and the chain lifts.
#pragma once

#include "profile/ElevationProfile.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct CHART_POINT {
    double x;
    double y;
};

// A stretch of track drawn upright at x, from yTop down to yBottom: what a column of a long
// track covers.
struct CHART_SPAN {
    double x;
    double yTop;
    double yBottom;
};

struct CHART_RECT {
    double x;
    double y;
    double cx;
    double cy;
    double Right() const { return x + cx; }
    double Bottom() const { return y + cy; }
};

// What a part of the picture is; each canvas gives every ink its colour.
enum class ChartInk {
    background,
    text,
    axis,
    grid,
    band,    // the allowed elevations
    track,   // the track within the band
    outside, // the track above or below the band: the one red of the picture
    station,
    chainLift,
    marked, // the span of the line chosen in the list
};

enum class TextAlign { left, center, right };

class CProfileCanvas {
public:
    virtual ~CProfileCanvas() = default;
    // A message in the picture's language, as UTF-8: English unless the canvas speaks
    // another.
    virtual std::string Text(const CMessage& message) { return MessageText(message); }
    // Texts are UTF-8, in the one font of the picture.
    virtual double TextWidth(std::string_view strText) = 0;
    virtual double FontAscent() = 0;
    virtual double FontHeight() = 0;

    virtual void FillRect(const CHART_RECT& rc, ChartInk ink) = 0;
    virtual void DrawLine(CHART_POINT from, CHART_POINT to, ChartInk ink, double dWidth) = 0;
    // Only the parts of the line that lie within one of the clip rectangles, or all of it
    // when there are none.
    virtual void DrawPolyline(const std::vector<CHART_POINT>& points, ChartInk ink, double dWidth,
                              const std::vector<CHART_RECT>& clip) = 0;
    // Each span as a stroke of dWidth, square at its ends, so that flat spans still show and
    // neighbouring ones join; clipped as polylines are.
    virtual void DrawSpans(const std::vector<CHART_SPAN>& spans, ChartInk ink, double dWidth,
                           const std::vector<CHART_RECT>& clip) = 0;
    // At its baseline, which begins, centres or ends at x.
    virtual void DrawText(CHART_POINT at, std::string_view strText, ChartInk ink,
                          TextAlign align) = 0;
};

// How a chart is laid out beyond its size. The window asks for both; a picture on its own,
// always of one size, shows the whole band and lets its numbers speak for themselves.
struct CHART_OPTIONS {
    bool bFitDesign = false;  // the scale spans the design's elevations, with a little room;
                              // the band is drawn as far as it falls within them
    bool bAxisTitles = false; // "Elevation" above the elevation numbers, "Segment" below
                              // the segment numbers
};

// What a picture says when there is no track to draw.
CMessage ProfileNote(const CElevationProfile& profile);

// The picture's colours on a light ground, as 0xRRGGBB: those of the SVG document and of the
// file manager's thumbnail.
std::uint32_t LightInkColour(ChartInk ink);
// The same on a dark ground, for a screen in dark mode; the track leaving the band keeps its
// red.
std::uint32_t DarkInkColour(ChartInk ink);

class CProfileChart {
public:
    // Lays out a picture of cx by cy canvas units, measuring text on the canvas. A heading,
    // if any, comes first; dColumnScale is how many drawing columns one unit holds (the
    // screen's pixel ratio), so that a reduction has one column per real pixel. The profile
    // must outlive the chart.
    CProfileChart(const CElevationProfile& profile, CProfileCanvas& canvas, double cx, double cy,
                  std::string_view strHeading = {}, double dColumnScale = 1.0,
                  const CHART_OPTIONS& options = {});
    // The picture alone, for a size too small for its texts to be read: the band, the grid,
    // the track in a stroke of dTrackWidth and the strips fill cx by cy, and nothing is
    // written. Without segments the band is drawn with no track across it. The picture
    // stays within cx by cy from 32 by 24 units with a stroke of 2.5 on.
    CProfileChart(const CElevationProfile& profile, double cx, double cy, double dTrackWidth);

    // nMarkedLine, an index in the profile's lines, gets its span shaded; -1 for none.
    void Draw(CProfileCanvas& canvas, std::int32_t nMarkedLine = -1) const;

    // The segment (0-based) under a point of the plot or of its strips, or -1.
    std::int32_t SegmentAt(CHART_POINT at) const;
    // The rectangle the track is drawn in.
    const CHART_RECT& PlotRect() const { return m_rcPlot; }
    // Where a boundary (0 to the segment count) and an elevation lie on the canvas.
    double X(double dBoundary) const;
    double Y(double dElevation) const;

    // The track's stroke in the chart with texts.
    static constexpr double kTrackWidth = 2.0;

private:
    struct TICK {
        double dAt; // x or y on the canvas
        std::string strLabel;
    };
    struct STRIP {
        double x0;
        double x1;
        std::uint8_t bMark;
    };

    void ScaleTo(const PROFILE_SUMMARY& summary, bool bFitDesign = false);
    void LayOutTrack(double dColumnScale);

    const CElevationProfile& m_profile;
    double m_cx;
    double m_cy;
    bool m_bWithText = true;
    double m_dTrackWidth = kTrackWidth;
    std::string m_strHeading;
    std::string m_strNote; // instead of a chart, when there is no track
    std::string m_strSummary;
    double m_dLineHeight = 0;
    double m_dAscent = 0;
    double m_yHeading = 0; // baselines
    double m_ySummary = 0;
    double m_yTickLabels = 0;
    double m_yElevationTitle = 0; // baselines of the axis titles; 0 for none
    double m_ySegmentTitle = 0;
    CHART_RECT m_rcPlot{};
    CHART_RECT m_rcStations{};
    CHART_RECT m_rcChainLifts{};
    double m_dLow = 0; // the elevations at the bottom and top of the plot
    double m_dHigh = 0;
    std::vector<TICK> m_xTicks;
    std::vector<TICK> m_yTicks;
    std::vector<CHART_POINT> m_track; // every boundary, for a track of few segments
    std::vector<CHART_SPAN> m_spans;  // one per column, for a longer one
    std::vector<STRIP> m_strips;
    struct LEGEND {
        CHART_RECT rcSwatch;
        CHART_POINT at;
        std::string strText;
        ChartInk ink;
    };
    std::vector<LEGEND> m_legend;
};
