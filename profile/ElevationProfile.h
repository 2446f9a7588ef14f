// The elevation profile of a listed design: where the track stands at every segment boundary,
// which listing line every segment belongs to, a few summary figures, and a reduction to one
// (min, max) pair per drawing column. The window, the SVG picture and the lister all draw
// from this one computation.
#pragma once

#include "document/KorvaneDoc.h"
#include "listing/TrackListing.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

// One listing line: a single segment or a run of like segments.
struct PROFILE_LINE {
    std::int32_t nFirstSegment;   // 0-based index of the line's first segment
    std::int32_t nLastSegment;    // 0-based index of its last segment
    std::int32_t nStartElevation; // where the first segment starts
    std::int32_t nEndElevation;   // where the last segment ends
    ElevationMark mark;           // what the line shows instead of numbers, if anything
};

struct PROFILE_SUMMARY {
    std::int32_t nLowest = 0;          // lowest elevation at any segment boundary
    std::int32_t nHighest = 0;         // highest elevation at any segment boundary
    std::int32_t nTooHighSegments = 0; // segments in lines marked too high
    std::int32_t nTooLowSegments = 0;  // segments in lines marked too low
    std::int32_t nChainLiftSegments = 0;
    std::int32_t nStationSegments = 0;
};

// The figures players compare designs by, all from the boundary elevations. Elevations are
// the listing's 32-bit sums, wrap-around included; every difference of two of them is taken
// in 64 bits, so that no figure wraps a second time.
struct PROFILE_FIGURES {
    std::int32_t nLines = 0;      // the listing's lines
    std::int32_t nLowest = 0;     // lowest elevation at any boundary
    std::int32_t nHighest = 0;    // highest elevation at any boundary
    std::int64_t nAboveStart = 0; // highest - starting elevation
    std::int64_t nBelowStart = 0; // starting elevation - lowest
    std::int64_t nClimb = 0;      // the sum of every segment's rise
    std::int64_t nDescent = 0;    // the sum of every segment's fall
    // A drop is a longest run of consecutive segments each of which ends lower than it
    // starts, whatever lines they belong to.
    std::int32_t nDrops = 0;
    std::int64_t nLargestDrop = 0; // the most elevation lost in one drop; 0 without drops
    bool bEndsAtStart = false;     // the last boundary is the starting elevation
    std::int32_t nTooHighSegments = 0;
    std::int32_t nTooLowSegments = 0;
    std::int32_t nStationSegments = 0;
    std::int32_t nChainLiftSegments = 0;
    std::int32_t nBrakeSegments = 0;   // segments of the brakes' type
    std::int32_t nBoosterSegments = 0; // segments of the booster's type

    bool operator==(const PROFILE_FIGURES&) const = default;
};

// One figure as every front end shows it: its key (JSON, CSV, the page), its name in words
// and its value; a yes-or-no figure holds 0 or 1.
struct FIGURE_VALUE {
    std::string_view key;
    std::string_view label;
    std::int64_t nValue;
    bool bYesNo;
};
constexpr std::size_t kFigureCount = 16;

// The figures in their one order: the order of the CSV columns and of the window's table.
std::array<FIGURE_VALUE, kFigureCount> FigureValues(const PROFILE_FIGURES& figures);

// The figures counted as the listing's walk goes, one line after the other, without keeping
// the elevations: what the JSON lines and the table take, and the profile too.
class CFigureCounter {
public:
    CFigureCounter(const CKorvaneDoc& doc, std::int32_t nStartElevation);
    // The next line of the walk. onSegment(i, nFrom, nTo) sees every segment of it with the
    // elevations where it starts and ends, for a reader that keeps them.
    void AddRun(const TRACK_RUN& run) {
        AddRun(run, [](std::int32_t, std::int32_t, std::int32_t) {});
    }
    template <typename OnSegment> void AddRun(const TRACK_RUN& run, OnSegment&& onSegment);
    // Whether any line was added: a design without segment lines has no figures.
    bool HasFigures() const { return m_figures.nLines > 0; }
    const PROFILE_FIGURES& GetFigures() const { return m_figures; }

private:
    const TRACK_SEGMENT* m_pSegments;
    std::int32_t m_nStartElevation;
    std::int64_t m_nDropFrom = 0; // where the drop under way began
    bool m_bInDrop = false;
    PROFILE_FIGURES m_figures;
};

template <typename OnSegment>
void CFigureCounter::AddRun(const TRACK_RUN& run, OnSegment&& onSegment) {
    PROFILE_FIGURES& f = m_figures;
    ++f.nLines;
    const std::int32_t nCount = run.nLast - run.nFirst + 1;
    if (run.mark == ElevationMark::tooHigh)
        f.nTooHighSegments += nCount;
    else if (run.mark == ElevationMark::tooLow)
        f.nTooLowSegments += nCount;
    // Every segment of a line is of its kind: a run keeps one type, or wide-turn partners.
    const TRACK_SEGMENT* pSeg = m_pSegments;
    f.nStationSegments += IsStationSegment(run.bType) ? nCount : 0;
    f.nBrakeSegments += run.bType == SEGMENT_BRAKES ? nCount : 0;
    f.nBoosterSegments += run.bType == SEGMENT_BOOSTER ? nCount : 0;

    // Differences of two elevations are taken in 64 bits: a step that wraps around shows as
    // the rise or fall the listing shows, and no figure wraps a second time.
    std::int32_t e = run.nStartElevation;
    for (std::int32_t i = run.nFirst; i <= run.nLast; ++i) {
        f.nChainLiftSegments += HasChainLift(pSeg[i]);
        const std::int32_t eNext = AddElevation(e, run.nChange);
        const std::int64_t nChange = std::int64_t{eNext} - e;
        if (nChange > 0) {
            f.nClimb += nChange;
            m_bInDrop = false;
        } else if (nChange < 0) {
            f.nDescent -= nChange;
            if (!m_bInDrop) {
                m_bInDrop = true;
                m_nDropFrom = e;
                ++f.nDrops;
            }
            f.nLargestDrop = std::max(f.nLargestDrop, m_nDropFrom - eNext);
        } else {
            m_bInDrop = false;
        }
        onSegment(i, e, eNext);
        f.nLowest = std::min(f.nLowest, eNext);
        f.nHighest = std::max(f.nHighest, eNext);
        e = eNext;
    }
    f.nAboveStart = std::int64_t{f.nHighest} - m_nStartElevation;
    f.nBelowStart = std::int64_t{m_nStartElevation} - f.nLowest;
    f.bEndsAtStart = e == m_nStartElevation;
}

// The figures of doc listed from nStartElevation, by the listing's walk; all zero for a
// design without segment lines (HasSegmentLines says which).
PROFILE_FIGURES DesignFigures(const CKorvaneDoc& doc, std::int32_t nStartElevation);

// Marks of a segment, or of the segments a column covers.
constexpr std::uint8_t PROFILE_STATION = 0x01;
constexpr std::uint8_t PROFILE_CHAIN_LIFT = 0x02;

// What the track does within one drawing column. Between two boundaries the track is taken
// to climb or fall evenly, so a column narrower than a segment gets the part it covers.
struct PROFILE_COLUMN {
    double dMin;                // lowest elevation within the column
    double dMax;                // highest elevation within the column
    std::int32_t nFirstSegment; // the segments the column touches, 0-based
    std::int32_t nLastSegment;
    std::uint8_t bMarks; // PROFILE_STATION and PROFILE_CHAIN_LIFT of those segments
};

class CElevationProfile {
public:
    enum class Content {
        noDesign,       // nothing to show: no image, or one too short for its header
        noSegmentLines, // a design whose listing has no segment lines
        segments,
    };

    // The profile of no design.
    CElevationProfile() = default;
    // The elevations exactly as the listing computes them for nStartElevation. Raises
    // std::bad_alloc when there is no room for them.
    CElevationProfile(const CKorvaneDoc& doc, std::int32_t nStartElevation);

    Content GetContent() const { return m_content; }
    bool HasSegments() const { return m_content == Content::segments; }
    std::int32_t GetSegmentCount() const { return static_cast<std::int32_t>(m_marks.size()); }
    std::int32_t GetStartElevation() const { return m_nStartElevation; }

    // Elevations at the boundaries: [0] where segment 0 starts, [i + 1] where segment i
    // ends; GetSegmentCount() + 1 values, or none without segments.
    const std::vector<std::int32_t>& GetBoundaries() const { return m_boundaries; }
    // The listing's lines in order, one for every line the list shows.
    std::int32_t GetLineCount() const { return static_cast<std::int32_t>(m_lineStarts.size()); }
    PROFILE_LINE GetLine(std::int32_t nLine) const;
    // The line (0 to GetLineCount() - 1) that segment nSegment (0-based) belongs to.
    std::int32_t LineOfSegment(std::int32_t nSegment) const;
    std::uint8_t GetMarks(std::int32_t nSegment) const { return m_marks[nSegment]; }
    const PROFILE_SUMMARY& GetSummary() const { return m_summary; }
    // The design's figures; all zero without segments (a design without segment lines
    // has none).
    const PROFILE_FIGURES& GetFigures() const { return m_figures; }

    // The summary's parts: "Lowest 1", "Highest 73", "9 segments too high"; none without
    // segments.
    std::vector<CMessage> SummaryMessages() const;
    // Them in English, joined: "Lowest 1 · Highest 73 · 9 segments too high".
    std::string SummaryText() const { return JoinSummary(SummaryMessages()); }

    // The track in nColumns equal columns from the start of the first segment to the end of
    // the last one; empty without segments or columns.
    std::vector<PROFILE_COLUMN> Reduce(std::int32_t nColumns) const;

private:
    Content m_content = Content::noDesign;
    std::int32_t m_nStartElevation = 0;
    std::vector<std::int32_t> m_boundaries;
    std::vector<std::uint8_t> m_marks;      // one per segment
    std::vector<std::int32_t> m_lineStarts; // each line's first segment
    PROFILE_SUMMARY m_summary;
    PROFILE_FIGURES m_figures;
};
