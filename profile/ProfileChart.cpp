#include "profile/ProfileChart.h"

#include "platform/Messages.h"

#include <algorithm>
#include <cmath>

namespace {

// A step of 1, 2 or 5 times a power of ten that divides dRange into at most nMaxTicks.
std::int64_t NiceStep(double dRange, double dMaxTicks) {
    // At least one tick is assumed and the smallest step is 1, so a loop that advances by the
    // result moves on and its labels are whole numbers. A range of 66 with room for 10 ticks gives
    // 6.6; 1, 2 and 5 fall short, so the next power returns 10.
    const double dRaw = dRange / std::max(1.0, dMaxTicks);
    std::int64_t nPower = 1;
    while (true) {
        for (std::int64_t nFactor : {1, 2, 5}) {
            if (static_cast<double>(nFactor * nPower) >= dRaw)
                return nFactor * nPower;
        }
        // Stops while the next round still fits: up to this limit, 5 times the next power stays
        // within 64 bits.
        if (nPower > INT64_MAX / 100)
            return nPower;
        nPower *= 10;
    }
}

// The step of 1, 2 or 5 times a power of ten just below nStep (above 1).
std::int64_t SmallerNiceStep(std::int64_t nStep) {
    std::int64_t nPower = 1;
    while (nPower * 10 <= nStep)
        nPower *= 10;
    const std::int64_t nFactor = nStep / nPower; // 1, 2 or 5
    if (nFactor >= 5)
        return 2 * nPower;
    if (nFactor >= 2)
        return nPower;
    return std::max<std::int64_t>(1, nPower / 2);
}

CMessage Legend(MessageId id, std::int32_t n) {
    return {id, {std::to_string(n)}};
}

} // namespace

CMessage ProfileNote(const CElevationProfile& profile) {
    switch (profile.GetContent()) {
    case CElevationProfile::Content::noDesign:
        return CMessage(MessageId::profileNoDesign);
    case CElevationProfile::Content::noSegmentLines:
        return CMessage(MessageId::profileNoSegmentLines);
    case CElevationProfile::Content::segments:
        break;
    }
    return {};
}

std::uint32_t LightInkColour(ChartInk ink) {
    switch (ink) {
    case ChartInk::background:
        return 0xffffff;
    case ChartInk::text:
    case ChartInk::track:
        return 0x222222;
    case ChartInk::axis:
        return 0x666666;
    case ChartInk::grid:
        return 0xdcdcdc;
    case ChartInk::band:
        return 0xe3ecf8;
    case ChartInk::outside:
        return 0xd62828;
    case ChartInk::station:
        return 0x2f6fd0;
    case ChartInk::chainLift:
        return 0x2e9a4c;
    case ChartInk::marked:
        return 0xf0c040;
    }
    return 0x000000;
}

std::uint32_t DarkInkColour(ChartInk ink) {
    switch (ink) {
    case ChartInk::background:
        return 0x202220;
    case ChartInk::text:
    case ChartInk::track:
        return 0xe7e7e2;
    case ChartInk::axis:
        return 0xa6a6a0;
    case ChartInk::grid:
        return 0x3d403c;
    case ChartInk::band:
        return 0x243a56;
    case ChartInk::station:
        return 0x6fa3f0;
    case ChartInk::chainLift:
        return 0x4cc46e;
    case ChartInk::outside:
    case ChartInk::marked:
        return LightInkColour(ink);
    }
    return 0xffffff;
}

CProfileChart::CProfileChart(const CElevationProfile& profile, CProfileCanvas& canvas, double cx,
                             double cy, std::string_view strHeading, double dColumnScale,
                             const CHART_OPTIONS& options)
    : m_profile(profile), m_cx(cx), m_cy(cy), m_strHeading(strHeading) {
    m_dLineHeight = canvas.FontHeight();
    m_dAscent = canvas.FontAscent();
    const double dPad = std::round(m_dLineHeight * 0.5);
    double y = dPad;
    if (!m_strHeading.empty()) {
        m_yHeading = y + m_dAscent;
        y += m_dLineHeight;
    }
    if (!profile.HasSegments()) {
        m_strNote = canvas.Text(ProfileNote(profile));
        m_ySummary = std::max(y + m_dAscent, (cy + m_dAscent) / 2);
        return;
    }

    m_strSummary = JoinSummary(profile.SummaryMessages(),
                               [&canvas](const CMessage& part) { return canvas.Text(part); });
    m_ySummary = y + m_dAscent;
    y += m_dLineHeight;

    // The legend follows the summary on its line where there is room, else on a line below.
    const PROFILE_SUMMARY& summary = profile.GetSummary();
    const double dSwatch = std::round(m_dLineHeight * 0.8);
    const double dGap = std::round(m_dLineHeight * 0.4);
    struct ITEM {
        std::string strText;
        ChartInk ink;
    };
    const ITEM items[] = {
        {canvas.Text(Legend(MessageId::stationLegend, summary.nStationSegments)),
         ChartInk::station},
        {canvas.Text(Legend(MessageId::chainLiftLegend, summary.nChainLiftSegments)),
         ChartInk::chainLift}};
    double dLegendWidth = 0;
    for (const ITEM& item : items)
        dLegendWidth += dSwatch + dGap + canvas.TextWidth(item.strText) + 2 * dGap;
    double xLegend = cx - dPad - dLegendWidth + 2 * dGap;
    double yLegend = m_ySummary;
    if (xLegend < dPad + canvas.TextWidth(m_strSummary) + 2 * m_dLineHeight) {
        xLegend = dPad;
        yLegend = y + m_dAscent;
        y += m_dLineHeight;
    }
    for (const ITEM& item : items) {
        const double cySwatch = std::round(m_dAscent * 0.6);
        m_legend.push_back({{xLegend, yLegend - cySwatch, dSwatch, cySwatch},
                            {xLegend + dSwatch + dGap, yLegend},
                            item.strText,
                            item.ink});
        xLegend += dSwatch + dGap + canvas.TextWidth(item.strText) + 2 * dGap;
    }

    // The elevation axis's title stands above its numbers, on a line of its own.
    if (options.bAxisTitles) {
        m_yElevationTitle = y + m_dAscent;
        y += m_dLineHeight;
    }

    // Below the plot: the two strips, then the segment numbers and their title.
    const double cyStrip = std::max(3.0, std::round(m_dLineHeight * 0.3));
    const double cyStripGap = 2;
    const double cyBelowNumbers = options.bAxisTitles ? m_dLineHeight : 0;
    const double yPlotTop = y + std::round(dPad * 0.5) + m_dTrackWidth;
    const double yPlotBottom = std::max(yPlotTop + 1, cy - dPad - m_dLineHeight - cyBelowNumbers -
                                                          2 * cyStrip - 3 * cyStripGap);

    ScaleTo(summary, options.bFitDesign);
    m_rcPlot.y = yPlotTop;
    m_rcPlot.cy = yPlotBottom - yPlotTop;

    // Elevation numbers: left of the plot, as wide as the widest needs.
    std::int64_t nYStep =
        NiceStep(m_dHigh - m_dLow, m_rcPlot.cy / std::max(1.0, m_dLineHeight * 1.6));
    std::vector<std::int64_t> yValues;
    while (true) {
        yValues.clear();
        const double dYStep = static_cast<double>(nYStep);
        for (std::int64_t v = static_cast<std::int64_t>(std::ceil(m_dLow / dYStep)) * nYStep;
             static_cast<double>(v) <= m_dHigh; v += nYStep)
            yValues.push_back(v);
        // A scale fitted to a low plot still gets two numbers to read it by, however close.
        if (!options.bFitDesign || yValues.size() >= 2 || nYStep <= 1)
            break;
        nYStep = SmallerNiceStep(nYStep);
    }
    double dLabelWidth = 0;
    for (std::int64_t v : yValues)
        dLabelWidth = std::max(dLabelWidth, canvas.TextWidth(std::to_string(v)));
    const std::string strLastSegment = std::to_string(profile.GetSegmentCount());
    const double dLastLabel = canvas.TextWidth(strLastSegment);
    m_rcPlot.x = dPad + dLabelWidth + std::round(dPad * 0.6);
    m_rcPlot.cx = std::max(1.0, cx - m_rcPlot.x - std::max(dPad, dLastLabel / 2 + 2));
    for (std::int64_t v : yValues)
        m_yTicks.push_back({Y(static_cast<double>(v)), std::to_string(v)});

    m_rcStations = {m_rcPlot.x, yPlotBottom + cyStripGap, m_rcPlot.cx, cyStrip};
    m_rcChainLifts = {m_rcPlot.x, m_rcStations.Bottom() + cyStripGap, m_rcPlot.cx, cyStrip};
    m_yTickLabels = m_rcChainLifts.Bottom() + cyStripGap + m_dAscent;
    if (options.bAxisTitles)
        m_ySegmentTitle = m_yTickLabels + m_dLineHeight;

    // Segment numbers, centred below their segments.
    const std::int32_t nSegments = profile.GetSegmentCount();
    const std::int64_t nXStep =
        NiceStep(nSegments, m_rcPlot.cx / (dLastLabel + 1.5 * m_dLineHeight));
    for (std::int64_t n = nXStep; n <= nSegments; n += nXStep)
        m_xTicks.push_back({X(static_cast<double>(n) - 0.5), std::to_string(n)});

    LayOutTrack(dColumnScale);
}

CProfileChart::CProfileChart(const CElevationProfile& profile, double cx, double cy,
                             double dTrackWidth)
    : m_profile(profile), m_cx(cx), m_cy(cy), m_bWithText(false), m_dTrackWidth(dTrackWidth) {
    // Margins and strips of at least a pixel; the track may reach a stroke's width past the
    // plot without leaving the picture.
    const double dPad = std::max(1.0, std::round(cy * 0.04));
    const double cyStrip = std::max(1.0, std::round(cy * 0.04));
    const double cyStripGap = std::max(1.0, std::round(cy * 0.015));
    m_rcPlot.x = dPad + dTrackWidth / 2;
    m_rcPlot.cx = std::max(1.0, cx - 2 * m_rcPlot.x);
    m_rcPlot.y = dPad + dTrackWidth;
    m_rcPlot.cy = std::max(1.0, cy - dPad - 2 * cyStrip - 2 * cyStripGap - m_rcPlot.y);
    m_rcStations = {m_rcPlot.x, m_rcPlot.Bottom() + cyStripGap, m_rcPlot.cx, cyStrip};
    m_rcChainLifts = {m_rcPlot.x, m_rcStations.Bottom() + cyStripGap, m_rcPlot.cx, cyStrip};
    ScaleTo(profile.GetSummary());

    // A few grid lines, far enough apart to tell from the track.
    const std::int64_t nYStep = NiceStep(m_dHigh - m_dLow, 4);
    const double dYStep = static_cast<double>(nYStep);
    for (std::int64_t v = static_cast<std::int64_t>(std::ceil(m_dLow / dYStep)) * nYStep;
         static_cast<double>(v) <= m_dHigh; v += nYStep)
        m_yTicks.push_back({Y(static_cast<double>(v)), {}});
    if (profile.HasSegments())
        LayOutTrack(1.0);
}

// The band is in view, with a little room above and below the track; fitted to the design,
// the scale spans only the track's elevations and their room. Without segments the
// summary's figures are 0 and the band alone sets the scale.
void CProfileChart::ScaleTo(const PROFILE_SUMMARY& summary, bool bFitDesign) {
    const bool bTrack = m_profile.HasSegments();
    const bool bFit = bFitDesign && bTrack;
    const double dLowest =
        bFit ? static_cast<double>(summary.nLowest)
             : std::min<double>(bTrack ? summary.nLowest : kLowestElevation, kLowestElevation);
    const double dHighest =
        bFit ? static_cast<double>(summary.nHighest)
             : std::max<double>(bTrack ? summary.nHighest : kHighestElevation, kHighestElevation);
    const double dMargin = std::max(1.0, (dHighest - dLowest) * (bFit ? 0.08 : 0.05));
    m_dLow = dLowest - dMargin;
    m_dHigh = dHighest + dMargin;
}

// Boundaries are spread evenly over the plot's width, and fractions are allowed: 0.5 is the middle
// of the first segment. The lower limit of 1 avoids a division by zero in a profile without
// segments.
double CProfileChart::X(double dBoundary) const {
    const double n = std::max(1, m_profile.GetSegmentCount());
    return m_rcPlot.x + dBoundary / n * m_rcPlot.cx;
}

// Canvas y grows downwards, so the elevation is measured up from the plot's bottom. This needs the
// range that the constructor sets only for a profile with segments.
double CProfileChart::Y(double dElevation) const {
    return m_rcPlot.Bottom() - (dElevation - m_dLow) / (m_dHigh - m_dLow) * m_rcPlot.cy;
}

// Fills exactly one of m_track and m_spans, and m_strips in either case. Needs the finished plot
// rectangle and elevation range.
void CProfileChart::LayOutTrack(double dColumnScale) {
    const std::int32_t nSegments = m_profile.GetSegmentCount();
    const std::int32_t nColumns =
        std::max(1, static_cast<std::int32_t>(m_rcPlot.cx * std::max(dColumnScale, 0.1)));
    // Strips of both marks share one list, so the last entry may be of the other mark. Calls come
    // from left to right, so only the latest strip of the same mark can touch the new one, and the
    // search ends there. The 0.01 absorbs rounding where two edges should meet.
    const auto addStrip = [this](double x0, double x1, std::uint8_t bMark) {
        // Marks of neighbouring columns or segments make one strip.
        for (auto it = m_strips.rbegin(); it != m_strips.rend(); ++it) {
            if (it->bMark == bMark) {
                if (x0 <= it->x1 + 0.01) {
                    it->x1 = std::max(it->x1, x1);
                    return;
                }
                break;
            }
        }
        m_strips.push_back({x0, x1, bMark});
    };

    // Widened to 64 bits so that the product cannot overflow. With 1800 columns, up to 450
    // segments are drawn boundary by boundary.
    if (static_cast<std::int64_t>(nSegments) * 4 <= nColumns) {
        // Segments at least four pixels wide: a line through every boundary.
        const std::vector<std::int32_t>& e = m_profile.GetBoundaries();
        m_track.reserve(e.size());
        for (std::size_t b = 0; b < e.size(); ++b)
            m_track.push_back({X(static_cast<double>(b)), Y(e[b])});
        for (std::int32_t i = 0; i < nSegments; ++i) {
            for (std::uint8_t bMark : {PROFILE_STATION, PROFILE_CHAIN_LIFT}) {
                if (m_profile.GetMarks(i) & bMark)
                    addStrip(X(i), X(i + 1.0), bMark);
            }
        }
        return;
    }

    // One column per pixel: an upright stroke over what the track covers there. Columns
    // share the elevation at their common edge, so the strokes join into one line.
    const std::vector<PROFILE_COLUMN> columns = m_profile.Reduce(nColumns);
    const double cxColumn = m_rcPlot.cx / nColumns;
    m_spans.reserve(columns.size());
    for (std::size_t c = 0; c < columns.size(); ++c) {
        const PROFILE_COLUMN& col = columns[c];
        const double x0 = m_rcPlot.x + static_cast<double>(c) * cxColumn;
        // The highest elevation gives the upper end, because Y turns the scale over. The stroke
        // stands in the middle of its column.
        m_spans.push_back({x0 + cxColumn / 2, Y(col.dMax), Y(col.dMin)});
        for (std::uint8_t bMark : {PROFILE_STATION, PROFILE_CHAIN_LIFT}) {
            if (col.bMarks & bMark)
                addStrip(x0, x0 + cxColumn, bMark);
        }
    }
}

void CProfileChart::Draw(CProfileCanvas& canvas, std::int32_t nMarkedLine) const {
    canvas.FillRect({0, 0, m_cx, m_cy}, ChartInk::background);
    const double dPad = std::round(m_dLineHeight * 0.5);
    if (!m_strHeading.empty())
        canvas.DrawText({dPad, m_yHeading}, m_strHeading, ChartInk::text, TextAlign::left);
    if (!m_strNote.empty()) {
        canvas.DrawText({m_cx / 2, m_ySummary}, m_strNote, ChartInk::text, TextAlign::center);
        return;
    }
    const bool bTrack = m_profile.HasSegments();

    const CHART_RECT& rc = m_rcPlot;
    const double yBandTop = std::clamp(Y(kHighestElevation), rc.y, rc.Bottom());
    const double yBandBottom = std::clamp(Y(kLowestElevation), rc.y, rc.Bottom());
    canvas.FillRect({rc.x, yBandTop, rc.cx, yBandBottom - yBandTop}, ChartInk::band);
    for (const TICK& tick : m_yTicks)
        canvas.DrawLine({rc.x, tick.dAt}, {rc.Right(), tick.dAt}, ChartInk::grid, 1);

    if (nMarkedLine >= 0 && nMarkedLine < m_profile.GetLineCount()) {
        const PROFILE_LINE line = m_profile.GetLine(nMarkedLine);
        double x0 = X(line.nFirstSegment);
        double x1 = X(line.nLastSegment + 1.0);
        if (x1 - x0 < 2) { // a line narrower than the pixel still shows
            x0 = (x0 + x1) / 2 - 1;
            x1 = x0 + 2;
        }
        canvas.FillRect({x0, rc.y, x1 - x0, m_rcChainLifts.Bottom() - rc.y}, ChartInk::marked);
    }

    canvas.DrawLine({rc.x, rc.y}, {rc.x, rc.Bottom()}, ChartInk::axis, 1);
    canvas.DrawLine({rc.x, rc.Bottom()}, {rc.Right(), rc.Bottom()}, ChartInk::axis, 1);
    if (m_bWithText) {
        for (const TICK& tick : m_yTicks) {
            canvas.DrawLine({rc.x - 3, tick.dAt}, {rc.x, tick.dAt}, ChartInk::axis, 1);
            canvas.DrawText({rc.x - 5, tick.dAt + m_dAscent * 0.4}, tick.strLabel, ChartInk::text,
                            TextAlign::right);
        }
        for (const TICK& tick : m_xTicks)
            canvas.DrawText({tick.dAt, m_yTickLabels}, tick.strLabel, ChartInk::text,
                            TextAlign::center);
    }
    if (m_yElevationTitle > 0)
        canvas.DrawText({dPad, m_yElevationTitle}, canvas.Text(CMessage(MessageId::elevationAxis)),
                        ChartInk::text, TextAlign::left);
    if (m_ySegmentTitle > 0)
        canvas.DrawText({rc.x + rc.cx / 2, m_ySegmentTitle},
                        canvas.Text(CMessage(MessageId::segmentAxis)), ChartInk::text,
                        TextAlign::center);
    if (!bTrack)
        return;

    const auto drawTrack = [&](ChartInk ink, double dWidth, const std::vector<CHART_RECT>& clip) {
        if (m_spans.empty())
            canvas.DrawPolyline(m_track, ink, dWidth, clip);
        else
            canvas.DrawSpans(m_spans, ink, dWidth, clip);
    };
    drawTrack(ChartInk::track, m_dTrackWidth, {});
    // Red over the parts above and below the band. The clip keeps clear of the band's edge
    // by more than half a stroke, so that a track level at 61 or at 1 shows no red.
    const PROFILE_SUMMARY& summary = m_profile.GetSummary();
    const double dKeepClear = m_dTrackWidth * 0.75;
    const double dOver = 2 * m_dTrackWidth;
    std::vector<CHART_RECT> outside;
    if (summary.nHighest > kHighestElevation) {
        const double yTop = rc.y - dOver;
        outside.push_back(
            {rc.x - dOver, yTop, rc.cx + 2 * dOver, Y(kHighestElevation) - dKeepClear - yTop});
    }
    if (summary.nLowest < kLowestElevation) {
        const double yTop = Y(kLowestElevation) + dKeepClear;
        outside.push_back({rc.x - dOver, yTop, rc.cx + 2 * dOver, rc.Bottom() + dOver - yTop});
    }
    if (!outside.empty())
        drawTrack(ChartInk::outside, m_dTrackWidth * 1.5, outside);

    for (const STRIP& strip : m_strips) {
        const CHART_RECT& rcStrip = strip.bMark == PROFILE_STATION ? m_rcStations : m_rcChainLifts;
        canvas.FillRect({strip.x0, rcStrip.y, std::max(1.0, strip.x1 - strip.x0), rcStrip.cy},
                        strip.bMark == PROFILE_STATION ? ChartInk::station : ChartInk::chainLift);
    }

    if (!m_bWithText)
        return;
    canvas.DrawText({dPad, m_ySummary}, m_strSummary, ChartInk::text, TextAlign::left);
    for (const LEGEND& item : m_legend) {
        canvas.FillRect(item.rcSwatch, item.ink);
        canvas.DrawText(item.at, item.strText, ChartInk::text, TextAlign::left);
    }
}

std::int32_t CProfileChart::SegmentAt(CHART_POINT at) const {
    const std::int32_t nSegments = m_profile.GetSegmentCount();
    if (nSegments == 0 || at.x < m_rcPlot.x || at.x > m_rcPlot.Right() ||
        at.y < m_rcPlot.y - m_dTrackWidth || at.y > m_rcChainLifts.Bottom())
        return -1;
    const double dSegment = (at.x - m_rcPlot.x) / m_rcPlot.cx * nSegments;
    return std::clamp(static_cast<std::int32_t>(dSegment), 0, nSegments - 1);
}
