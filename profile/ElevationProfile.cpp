#include "profile/ElevationProfile.h"

#include "platform/Messages.h"

#include <algorithm>

CElevationProfile::CElevationProfile(const CKorvaneDoc& doc, std::int32_t nStartElevation)
    : m_nStartElevation(nStartElevation) {
    if (!doc.HasHeader())
        return;
    const std::uint8_t* pImage = doc.m_pTrackData;
    m_content = Content::noSegmentLines;
    const std::int32_t nSegments = doc.m_nSegments;
    if (pImage[CKorvaneDoc::kRideTypeByte] == kRideTypeHedgeMaze || nSegments <= 0)
        return;

    // The listing's walk: a line is one segment, or a run of segments that continue each
    // other, and every segment of a run changes the elevation by the run's first type.
    const TRACK_SEGMENT* pSeg = doc.m_pSegments;
    m_boundaries.resize(static_cast<std::size_t>(nSegments) + 1);
    m_marks.resize(static_cast<std::size_t>(nSegments));
    std::int32_t* e = m_boundaries.data();
    e[0] = nStartElevation;
    for (std::int32_t i = 0; i < nSegments; ++i) {
        const std::int32_t nFirst = i;
        const std::int32_t d = g_segmentElevationChange[pSeg[i].bType];
        while (i < nSegments - 1 && CTrackListBuilder::IsSameSegment(pSeg[i], pSeg[i + 1])) {
            e[i + 1] = AddElevation(e[i], d);
            ++i;
        }
        e[i + 1] = AddElevation(e[i], d);
        m_lineStarts.push_back(nFirst);
        const ElevationMark mark = MarkOfElevations(e[nFirst], e[i + 1]);
        if (mark == ElevationMark::tooHigh)
            m_summary.nTooHighSegments += i - nFirst + 1;
        else if (mark == ElevationMark::tooLow)
            m_summary.nTooLowSegments += i - nFirst + 1;
    }

    std::uint8_t* pMarks = m_marks.data();
    for (std::int32_t i = 0; i < nSegments; ++i) {
        const bool bStation = IsStationSegment(pSeg[i].bType);
        const bool bChainLift = HasChainLift(pSeg[i]);
        pMarks[i] = static_cast<std::uint8_t>((bStation ? PROFILE_STATION : 0) |
                                              (bChainLift ? PROFILE_CHAIN_LIFT : 0));
        m_summary.nStationSegments += bStation;
        m_summary.nChainLiftSegments += bChainLift;
    }
    const auto [itLow, itHigh] = std::minmax_element(m_boundaries.begin(), m_boundaries.end());
    m_summary.nLowest = *itLow;
    m_summary.nHighest = *itHigh;
    m_content = Content::segments;
    ComputeFigures(pSeg);
}

void CElevationProfile::ComputeFigures(const TRACK_SEGMENT* pSeg) {
    PROFILE_FIGURES& f = m_figures;
    f.nLines = GetLineCount();
    f.nLowest = m_summary.nLowest;
    f.nHighest = m_summary.nHighest;
    f.nAboveStart = std::int64_t{f.nHighest} - m_nStartElevation;
    f.nBelowStart = std::int64_t{m_nStartElevation} - f.nLowest;
    f.nTooHighSegments = m_summary.nTooHighSegments;
    f.nTooLowSegments = m_summary.nTooLowSegments;
    f.nStationSegments = m_summary.nStationSegments;
    f.nChainLiftSegments = m_summary.nChainLiftSegments;

    const std::int32_t* e = m_boundaries.data();
    const std::int32_t nSegments = GetSegmentCount();
    std::int64_t nDropFrom = 0; // where the drop under way began
    bool bInDrop = false;
    for (std::int32_t i = 0; i < nSegments; ++i) {
        const std::int64_t nChange = std::int64_t{e[i + 1]} - e[i];
        if (nChange > 0)
            f.nClimb += nChange;
        else
            f.nDescent -= nChange;
        if (nChange < 0 && !bInDrop) {
            bInDrop = true;
            nDropFrom = e[i];
            ++f.nDrops;
        } else if (nChange >= 0) {
            bInDrop = false;
        }
        if (bInDrop)
            f.nLargestDrop = std::max(f.nLargestDrop, nDropFrom - e[i + 1]);
        f.nBrakeSegments += pSeg[i].bType == SEGMENT_BRAKES;
        f.nBoosterSegments += pSeg[i].bType == SEGMENT_BOOSTER;
    }
    f.bEndsAtStart = e[nSegments] == m_nStartElevation;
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

std::string CElevationProfile::SummaryText() const {
    if (!HasSegments())
        return {};
    return ProfileSummaryText(m_summary.nLowest, m_summary.nHighest, m_summary.nTooHighSegments,
                              m_summary.nTooLowSegments, kLowestElevation, kHighestElevation);
}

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
        const std::int64_t bTo = (nTo + w - 1) / w; // one past the last
        if (bFrom < bTo) {
            const auto [itLow, itHigh] = std::minmax_element(e + bFrom, e + bTo);
            dMin = std::min(dMin, static_cast<double>(*itLow));
            dMax = std::max(dMax, static_cast<double>(*itHigh));
        }
        const std::int64_t nFirst = nFrom / w;
        const std::int64_t nLast = std::clamp(bTo - 1, nFirst, n - 1);
        std::uint8_t bMarks = 0;
        for (const std::uint8_t* p = m_marks.data() + nFirst; p <= m_marks.data() + nLast; ++p)
            bMarks |= *p;
        columns.push_back({dMin, dMax, static_cast<std::int32_t>(nFirst),
                           static_cast<std::int32_t>(nLast), bMarks});
    }
    return columns;
}
