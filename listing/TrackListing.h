// Turns a loaded track design into its header texts and numbered segment lines, for the
// screen or for an export file.
#pragma once

#include "document/KorvaneDoc.h"
#include "listing/VocabularyTables.h"
#include "platform/StdioFile.h"

#include <string>
#include <string_view>

struct TRACK_LINE;

// Where screen mode puts the listing: the four label texts and the list of lines.
class CTrackListScreen {
public:
    virtual ~CTrackListScreen() = default;
    virtual void SetRideTypeText(std::string_view text) = 0;
    virtual void SetVehicleTypeText(std::string_view text) = 0;
    virtual void SetOpModeText(std::string_view text) = 0;
    // "Track segments (N total):", the screen's label above the list.
    virtual void SetSegmentsLabel(const CMessage& label) = 0;
    virtual void ResetContent() = 0;
    virtual void AddString(std::string_view line) = 0;
    // One line as the walk built it; the list shows its text.
    virtual void AddLine(const TRACK_LINE& line);
};

// The elevations a listing shows; outside them a line is marked too high or too low.
constexpr int kLowestElevation = 1;
constexpr int kHighestElevation = 61;

// The ride type whose designs list their header but no segment lines.
constexpr std::uint8_t kRideTypeHedgeMaze = 20;

// What a line shows for the elevations at its start and end: the numbers, or a mark. Too
// high is tested on both ends before too low, so a line from 0 to 62 is too high.
enum class ElevationMark { none, tooHigh, tooLow };
inline ElevationMark MarkOfElevations(std::int32_t nStart, std::int32_t nEnd) {
    if (nStart > kHighestElevation || nEnd > kHighestElevation)
        return ElevationMark::tooHigh;
    if (nStart < kLowestElevation || nEnd < kLowestElevation)
        return ElevationMark::tooLow;
    return ElevationMark::none;
}

// One line of the listing as its walk finds it: a single segment, or a run of segments that
// continue each other. Every segment of a run changes the elevation by nChange, the change
// of the run's first type (the types that can share a run have equal changes).
struct TRACK_RUN {
    std::int32_t nFirst = 0;          // 0-based index of the line's first segment
    std::int32_t nLast = 0;           // 0-based index of its last segment
    std::uint8_t bType = 0;           // the first segment's type
    std::int32_t nChange = 0;         // what each of its segments adds to the elevation
    std::int32_t nStartElevation = 0; // where the first segment starts
    std::int32_t nEndElevation = 0;   // where the last segment ends
    ElevationMark mark = ElevationMark::none;
};

// One line of the listing as the walk builds it, once, before it goes to the list or the
// file: its run, its text and the parts the text is made of.
struct TRACK_LINE : TRACK_RUN {
    std::string strName;     // the name with its markers and heading words
    std::string strText;     // the whole line, without a line end
    std::size_t nNameAt = 0; // where strName stands in strText
};

// Elevations are sums of 32-bit signed steps and wrap around as the game's do.
inline std::int32_t AddElevation(std::int32_t a, std::int32_t d) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(d));
}

// Segment flag bits; which of them count depends on the segment type.
constexpr std::uint8_t SEGMENT_SPEED_MASK = 0x0F;      // brakes and booster
constexpr std::uint8_t SEGMENT_FLAG_TERMINAL = 0x08;   // station pieces
constexpr std::uint8_t SEGMENT_FLAG_CHAIN_LIFT = 0x80; // every other type
constexpr std::uint8_t SEGMENT_FLAG_INVERTED = 0x40;   // every other type

inline bool IsStationSegment(std::uint8_t t) {
    return t >= SEGMENT_END_STATION && t <= SEGMENT_MIDDLE_STATION;
}
inline bool HasSpeedSetting(std::uint8_t t) {
    return t == SEGMENT_BRAKES || t == SEGMENT_BOOSTER;
}
// The chain-lift bit counts only where the flags carry neither a terminal bit nor a speed.
inline bool HasChainLift(const TRACK_SEGMENT& seg) {
    return !IsStationSegment(seg.bType) && !HasSpeedSetting(seg.bType) &&
           (seg.bFlags & SEGMENT_FLAG_CHAIN_LIFT) != 0;
}

// Whether doc's listing has segment lines: a header to name, a ride type that lists its
// segments, and segments.
inline bool HasSegmentLines(const CKorvaneDoc& doc) {
    return doc.HasHeader() && doc.m_pTrackData[CKorvaneDoc::kRideTypeByte] != kRideTypeHedgeMaze &&
           doc.m_nSegments > 0;
}

// How a listing ended.
enum class FillResult {
    filled,      // every line is out (or there was nothing to list)
    writeFailed, // the walk ended early; what was produced before the failure stays
    outOfMemory, // screen mode ran out of memory: the list is left empty
};

// The three names of a design's header as the listing shows them; all empty for a document
// without a header.
struct HEADER_NAMES {
    std::string strRideType;
    std::string strVehicleType;
    std::string strOpMode;
};
HEADER_NAMES HeaderNames(const CKorvaneDoc& doc);

class CTrackListBuilder {
public:
    // pScreen may be null for a builder that only exports. Failures are reported through
    // the document's message box.
    CTrackListBuilder(CKorvaneDoc& doc, CTrackListScreen* pScreen)
        : CTrackListBuilder(doc, pScreen, &doc.GetMessageBox()) {}
    // The same, reporting through pMessages instead; null reports nothing.
    CTrackListBuilder(CKorvaneDoc& doc, CTrackListScreen* pScreen, CMessageBox* pMessages)
        : m_doc(doc), m_pScreen(pScreen), m_pMessages(pMessages) {}

    // Screen mode when pFile is null, export mode otherwise. Recomputes every elevation from
    // nStartElevation. A failure while writing is reported here ("Error writing output
    // file"), and so is a list that memory could not hold; the result says which.
    FillResult FillTrackList(int nStartElevation, CStdioFile* pFile);

    static void LookupTypeName(NameTable& table, std::uint8_t value, std::string& strName);
    // Whether second, which follows first in the array, may continue a run ending in first.
    static bool IsSameSegment(const TRACK_SEGMENT& first, const TRACK_SEGMENT& second);

    int m_nOsError = 0; // the system's reason for the last write failure

private:
    void ReportWriteFailure();
    FillResult OnOutOfMemory(CStdioFile* pFile);

    CKorvaneDoc& m_doc;
    CTrackListScreen* m_pScreen;
    CMessageBox* m_pMessages;
    TRACK_LINE m_line; // the line being built, its texts' room kept from line to line
};

// The listing's walk, the one every reader of lines takes them from: the screen and the
// export, the JSON lines, the profile and the figures. onRun(const TRACK_RUN&) is called for
// every line of doc's listing from nStartElevation, in order; a design without segment lines
// has none. The document is only read.
template <typename OnRun>
void WalkTrackRuns(const CKorvaneDoc& doc, std::int32_t nStartElevation, OnRun&& onRun) {
    if (!HasSegmentLines(doc))
        return;
    const TRACK_SEGMENT* pSeg = doc.m_pSegments;
    const std::int32_t nSegments = doc.m_nSegments;
    TRACK_RUN run;
    run.nEndElevation = nStartElevation;
    for (std::int32_t i = 0; i < nSegments; ++i) {
        run.nFirst = i;
        run.bType = pSeg[i].bType;
        while (i < nSegments - 1 && CTrackListBuilder::IsSameSegment(pSeg[i], pSeg[i + 1]))
            ++i;
        run.nLast = i;
        run.nChange = g_segmentElevationChange[run.bType];
        run.nStartElevation = run.nEndElevation;
        // n steps of nChange wrap as n single steps do.
        run.nEndElevation =
            static_cast<std::int32_t>(static_cast<std::uint32_t>(run.nStartElevation) +
                                      static_cast<std::uint32_t>(run.nChange) *
                                          static_cast<std::uint32_t>(i - run.nFirst + 1));
        run.mark = MarkOfElevations(run.nStartElevation, run.nEndElevation);
        onRun(static_cast<const TRACK_RUN&>(run));
    }
}
