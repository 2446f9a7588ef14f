#include "profile/ElevationProfile.h"

#include "platform/Messages.h"

#include <algorithm>

CFigureCounter::CFigureCounter(const CKorvaneDoc& doc, std::int32_t nStartElevation)
    : m_pSegments(doc.m_pSegments), m_nStartElevation(nStartElevation) {
    m_figures.nLowest = m_figures.nHighest = nStartElevation;
    m_figures.bEndsAtStart = true;
}

PROFILE_FIGURES DesignFigures(const CKorvaneDoc& doc, std::int32_t nStartElevation) {
    CFigureCounter counter(doc, nStartElevation);
    WalkTrackRuns(doc, nStartElevation, [&](const TRACK_RUN& run) { counter.AddRun(run); });
    return counter.HasFigures() ? counter.GetFigures() : PROFILE_FIGURES{};
}

CElevationProfile::CElevationProfile(const CKorvaneDoc& doc, std::int32_t nStartElevation)
    : m_nStartElevation(nStartElevation) {
    if (!doc.HasHeader())
        return;
    m_content = Content::noSegmentLines;
    if (!HasSegmentLines(doc))
        return;

    const TRACK_SEGMENT* pSeg = doc.m_pSegments;
    const std::int32_t nSegments = doc.m_nSegments;
    m_boundaries.resize(static_cast<std::size_t>(nSegments) + 1);
    m_marks.resize(static_cast<std::size_t>(nSegments));
    std::int32_t* e = m_boundaries.data();
    std::uint8_t* pMarks = m_marks.data();
    e[0] = nStartElevation;
    CFigureCounter counter(doc, nStartElevation);
    WalkTrackRuns(doc, nStartElevation, [&](const TRACK_RUN& run) {
        m_lineStarts.push_back(run.nFirst);
        counter.AddRun(run, [&](std::int32_t i, std::int32_t, std::int32_t nTo) {
            e[i + 1] = nTo;
            pMarks[i] =
                static_cast<std::uint8_t>((IsStationSegment(pSeg[i].bType) ? PROFILE_STATION : 0) |
                                          (HasChainLift(pSeg[i]) ? PROFILE_CHAIN_LIFT : 0));
        });
    });

    m_figures = counter.GetFigures();
    m_summary = {
        m_figures.nLowest,         m_figures.nHighest,           m_figures.nTooHighSegments,
        m_figures.nTooLowSegments, m_figures.nChainLiftSegments, m_figures.nStationSegments};
    m_content = Content::segments;
}

std::array<FIGURE_VALUE, kFigureCount> FigureValues(const PROFILE_FIGURES& f) {
    return {{
        {"lines", kFigureLinesLabel, f.nLines, false},
        {"lowest", kFigureLowestLabel, f.nLowest, false},
        {"highest", kFigureHighestLabel, f.nHighest, false},
        {"above_start", kFigureAboveStartLabel, f.nAboveStart, false},
        {"below_start", kFigureBelowStartLabel, f.nBelowStart, false},
        {"climb", kFigureClimbLabel, f.nClimb, false},
        {"descent", kFigureDescentLabel, f.nDescent, false},
        {"drops", kFigureDropsLabel, f.nDrops, false},
        {"largest_drop", kFigureLargestDropLabel, f.nLargestDrop, false},
        {"ends_at_start", kFigureEndsAtStartLabel, f.bEndsAtStart ? 1 : 0, true},
        {"too_high_segments", kFigureTooHighLabel, f.nTooHighSegments, false},
        {"too_low_segments", kFigureTooLowLabel, f.nTooLowSegments, false},
        {"station_segments", kFigureStationLabel, f.nStationSegments, false},
        {"chain_lift_segments", kFigureChainLiftLabel, f.nChainLiftSegments, false},
        {"brake_segments", kFigureBrakeLabel, f.nBrakeSegments, false},
        {"booster_segments", kFigureBoosterLabel, f.nBoosterSegments, false},
    }};
}

PROFILE_LINE CElevationProfile::GetLine(std::int32_t nLine) const {
    const std::size_t k = static_cast<std::size_t>(nLine);
    const std::int32_t nFirst = m_lineStarts[k];
    const std::int32_t nLast =
        (k + 1 < m_lineStarts.size() ? m_lineStarts[k + 1] : GetSegmentCount()) - 1;
    const std::int32_t nStart = m_boundaries[static_cast<std::size_t>(nFirst)];
    const std::int32_t nEnd = m_boundaries[static_cast<std::size_t>(nLast) + 1];
    return {nFirst, nLast, nStart, nEnd, MarkOfElevations(nStart, nEnd)};
}

std::int32_t CElevationProfile::LineOfSegment(std::int32_t nSegment) const {
    // The last line that starts at or before the segment.
    auto it = std::upper_bound(m_lineStarts.begin(), m_lineStarts.end(), nSegment);
    return static_cast<std::int32_t>(it - m_lineStarts.begin()) - 1;
}

std::vector<CMessage> CElevationProfile::SummaryMessages() const {
    if (!HasSegments())
        return {};
    return ProfileSummaryMessages(m_summary.nLowest, m_summary.nHighest, m_summary.nTooHighSegments,
                                  m_summary.nTooLowSegments, kLowestElevation, kHighestElevation);
}

// Spreads the track evenly over nColumns and keeps each column's lowest and highest elevation, so
// a peak narrower than a column still shows.
std::vector<PROFILE_COLUMN> CElevationProfile::Reduce(std::int32_t nColumns) const {
    std::vector<PROFILE_COLUMN> columns;
    if (!HasSegments() || nColumns <= 0)
        return columns;
    const std::int64_t n = GetSegmentCount();
    const std::int64_t w = nColumns;
    const std::int32_t* e = m_boundaries.data();
    // The track at x segments from the start.
    const auto valueAt = [&](std::int64_t nNum) {
        // x = nNum / w, kept as a fraction so that boundaries fall exactly on them.
        const std::int64_t b = nNum / w;
        // The right edge of the last column lands on b == n, where e[b + 1] would lie past the
        // array.
        if (b >= n)
            return static_cast<double>(e[n]);
        const double dFrac = static_cast<double>(nNum % w) / static_cast<double>(w);
        return e[b] + (static_cast<double>(e[b + 1]) - e[b]) * dFrac;
    };

    columns.reserve(static_cast<std::size_t>(nColumns));
    for (std::int64_t c = 0; c < w; ++c) {
        // The column spans x from c * n / w to (c + 1) * n / w.
        const std::int64_t nFrom = c * n;
        const std::int64_t nTo = (c + 1) * n;
        const double dStart = valueAt(nFrom);
        const double dEnd = valueAt(nTo);
        double dMin = std::min(dStart, dEnd);
        double dMax = std::max(dStart, dEnd);
        // The boundaries strictly inside the column.
        const std::int64_t bFrom = nFrom / w + 1;
        // Rounded up, so a boundary on the right edge is left to dEnd. With 10 segments in 4
        // columns, column 1 spans 2.5 to 5: bFrom is 3, bTo is 5, and boundaries 3 and 4 are
        // searched.
        const std::int64_t bTo = (nTo + w - 1) / w; // one past the last
        // The range is empty where a column holds no inner boundary, as when columns outnumber
        // segments; the two edge values then suffice.
        if (bFrom < bTo) {
            const auto [itLow, itHigh] = std::minmax_element(e + bFrom, e + bTo);
            dMin = std::min(dMin, static_cast<double>(*itLow));
            dMax = std::max(dMax, static_cast<double>(*itHigh));
        }
        const std::int64_t nFirst = nFrom / w;
        const std::int64_t nLast = std::clamp(bTo - 1, nFirst, n - 1);
        std::uint8_t bMarks = 0;
        // A column carries a mark if any segment it touches has it, even one it covers only in
        // part.
        for (const std::uint8_t* p = m_marks.data() + nFirst; p <= m_marks.data() + nLast; ++p)
            bMarks |= *p;
        columns.push_back({dMin, dMax, static_cast<std::int32_t>(nFirst),
                           static_cast<std::int32_t>(nLast), bMarks});
    }
    return columns;
}
