// The elevation profile against the listing it stands for: the same elevations at every
// boundary and the same lines with the same ranges and marks, for the samples and for random
// designs; its summary, and its reduction to drawing columns.
#include "profile/ElevationProfile.h"

#include "document/OpenDocument.h"
#include "support/DiscardingSinks.h"
#include "support/ExampleDesigns.h"
#include "support/RandomDesigns.h"
#include "support/Td4Encoder.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

// Keeps the lines a CTrackListBuilder adds, in order, so that a listing can be compared line by
// line. A reset between two fills keeps the first listing's lines out of the second.
class KeepingScreen : public DiscardingScreen {
public:
    void ResetContent() override { lines.clear(); }
    void AddString(std::string_view line) override { lines.emplace_back(line); }
    std::vector<std::string> lines;
};

// What a listing line says of its segments: their 1-based numbers and the elevation part,
// "(12-15)", "(61)", "(TOO HIGH!)" or "(TOO LOW!)".
struct ListedLine {
    std::int32_t nFirst = 0;
    std::int32_t nLast = 0;
    std::string strElevations;
};

// Takes a line apart by its separators. In a line that begins "0002 - 0003" and a tab, the first
// stoi stops at the space and gives 2; the dash part is found at 4 and the tab at 11, so the four
// characters from 7 on give 3. A line with no " - " before its first tab covers one segment, and
// its last number equals its first.
ListedLine Parse(const std::string& line) {
    ListedLine parsed;
    const std::size_t nTab = line.find('\t');
    parsed.nFirst = std::stoi(line);
    const std::size_t nDash = line.find(" - ");
    parsed.nLast =
        nDash < nTab ? std::stoi(line.substr(nDash + 3, nTab - nDash - 3)) : parsed.nFirst;
    // The search runs from the end, so a bracket earlier in the line is passed over. The + 1 drops
    // the space and keeps the bracket.
    parsed.strElevations = line.substr(line.rfind(" (") + 1);
    return parsed;
}

// Writes a profile line as the listing would, so that the two compare as text. A mark takes the
// place of the numbers.
std::string Shown(const PROFILE_LINE& line) {
    switch (line.mark) {
    case ElevationMark::tooHigh:
        return "(TOO HIGH!)";
    case ElevationMark::tooLow:
        return "(TOO LOW!)";
    case ElevationMark::none:
        break;
    }
    if (line.nStartElevation == line.nEndElevation)
        return "(" + std::to_string(line.nStartElevation) + ")";
    return "(" + std::to_string(line.nStartElevation) + "-" + std::to_string(line.nEndElevation) +
           ")";
}

class ElevationProfileTest : public ::testing::Test {
protected:
    // A failed ASSERT_EQ leaves just this function: the calling test goes on with whatever doc
    // then holds.
    void Open(const std::string& path) { ASSERT_EQ(OnOpenDocument(doc, path), OpenResult::opened); }
    void Open(const td4::Design& design) {
        Open(dir.Write("design.td4", td4::EncodeDesign(design)));
    }

    // The profile for nStart beside the listing for nStart: every boundary is where the
    // listing put the segments' ends, and every line covers the same segments and shows the
    // same range or mark.
    void ExpectSameAsListing(std::int32_t nStart) {
        KeepingScreen screen;
        // The listing has to run for this nStart first, since the loop below reads its elevations
        // back from doc.m_pSegments.
        CTrackListBuilder(doc, &screen).FillTrackList(nStart, nullptr);
        const CElevationProfile profile(doc, nStart);

        ASSERT_EQ(static_cast<std::size_t>(profile.GetLineCount()), screen.lines.size());
        // A design with no segment lines may still hold segments, as ride type 20 does in
        // WhatThereIsToDraw, so the counts below apply to a listing that has lines.
        if (screen.lines.empty())
            return;
        ASSERT_EQ(profile.GetSegmentCount(), doc.m_nSegments);
        const std::vector<std::int32_t>& e = profile.GetBoundaries();
        // Neighbouring segments share a boundary, so n segments have n + 1. The loop compares each
        // inner boundary twice, as the end of one segment and as the start of the next.
        ASSERT_EQ(e.size(), static_cast<std::size_t>(doc.m_nSegments) + 1);
        for (std::int32_t i = 0; i < doc.m_nSegments; ++i) {
            ASSERT_EQ(e[i], doc.m_pSegments[i].nStartElevation) << "segment " << i;
            ASSERT_EQ(e[i + 1], doc.m_pSegments[i].nEndElevation) << "segment " << i;
        }
        for (std::size_t k = 0; k < screen.lines.size(); ++k) {
            const ListedLine listed = Parse(screen.lines[k]);
            const PROFILE_LINE line = profile.GetLine(static_cast<std::int32_t>(k));
            // The profile counts segments from 0, the listing from 1.
            ASSERT_EQ(line.nFirstSegment + 1, listed.nFirst) << screen.lines[k];
            ASSERT_EQ(line.nLastSegment + 1, listed.nLast) << screen.lines[k];
            ASSERT_EQ(Shown(line), listed.strElevations) << screen.lines[k];
            // The way back must agree too: each segment of the range leads to this same line.
            for (std::int32_t i = line.nFirstSegment; i <= line.nLastSegment; ++i)
                ASSERT_EQ(profile.LineOfSegment(i), static_cast<std::int32_t>(k));
        }
    }

    TempDir dir;
    DiscardingMessageBox messages;
    // Built on messages, which is declared before it and so outlives it.
    CKorvaneDoc doc{messages};
};

TEST_F(ElevationProfileTest, SamplesMatchTheirListings) {
    const char* pszSamples = std::getenv("KORVANE_SAMPLES");
    // Without KORVANE_SAMPLES the test fails instead of being skipped, and stops before a null
    // pointer goes into a std::string.
    ASSERT_NE(pszSamples, nullptr);
    for (const char* pszName : {"small-coaster.td4", "hedge-maze.td4", "station-rotated.td4"}) {
        SCOPED_TRACE(pszName);
        Open(std::string(pszSamples) + "/" + pszName);
        // 1 and 61 are the two ends of the allowed band, where a single step down or up already
        // earns a mark.
        for (std::int32_t nStart : {1, 30, 50, 61})
            ExpectSameAsListing(nStart);
    }
}

TEST_F(ElevationProfileTest, RandomDesignsMatchTheirListings) {
    // The fixed seed gives the same sequence of numbers on every run, so a failure can be met
    // again.
    std::mt19937 rng(20240611);
    for (int nDesign = 0; nDesign < 300; ++nDesign) {
        const td4::Design design = td4::RandomDesign(rng);
        SCOPED_TRACE("design " + std::to_string(nDesign));
        Open(design);
        // Starts range from -20 to 79, past both ends of the band from 1 to 61. The cast comes
        // before the subtraction, which would wrap around in the unsigned type rng() returns.
        ExpectSameAsListing(static_cast<std::int32_t>(rng() % 100) - 20);
        // ASSERT in the helper returns from the helper alone; this check ends the test at the
        // first design that differs.
        if (HasFatalFailure())
            return;
    }
}

TEST_F(ElevationProfileTest, ElevationsWrapAroundAsTheListingsDo) {
    Open(td4::Design{.segments = {{183, 0}, {183, 0}, {185, 0}}}); // +15, +15, -16
    // The boundaries are INT32_MAX - 20, INT32_MAX - 5, then 10 past INT32_MAX, which wraps to
    // INT32_MIN + 9, and after the drop of 16 INT32_MAX - 6. The lowest is therefore the wrapped
    // one in the middle.
    ExpectSameAsListing(INT32_MAX - 20);
    const CElevationProfile profile(doc, INT32_MAX - 20);
    EXPECT_EQ(profile.GetBoundaries()[2], INT32_MIN + 9);
    EXPECT_EQ(profile.GetSummary().nLowest, INT32_MIN + 9);
}

TEST_F(ElevationProfileTest, SummaryCountsSegmentsOfMarkedLinesStationsAndChainLifts) {
    struct Case {
        const char* pszWhat;
        td4::Design design;
        std::int32_t nStart;
        PROFILE_SUMMARY expected;
        const char* pszText;
    };
    // The expected numbers are lowest, highest, segments too high, segments too low, chain lift
    // segments and station segments. In the last case 60 to 75 and 75 to 59 both touch the height
    // above 61 and count as two too high; the final step, 11 to -5, is the one too low.
    const Case cases[] = {
        {"stations and a chain lift",
         examples::kStationsAndChainLift,
         1,
         {1, 5, 0, 0, 4, 4},
         "Lowest 1 \u00b7 Highest 5 \u00b7 all within 1 to 61"},
        // 0002 - 0004, 0005 and 0006 are too high: the run from 59 to 62 counts whole, and
        // so does the steep drop from 62 back into the band.
        {"over the top",
         examples::kClimbAndDrop,
         58,
         {56, 62, 5, 0, 4, 0},
         "Lowest 56 \u00b7 Highest 62 \u00b7 5 segments too high"},
        {"below the bottom",
         td4::Design{.segments = {{10, 0x80}, {15, 0}, {6, 0}, {4, 0}}},
         1,
         {0, 2, 0, 3, 1, 0},
         "Lowest 0 \u00b7 Highest 2 \u00b7 3 segments too low"},
        // Up from 60 to 75 and down again in steps of 16 that never merge, to -5.
        {"both",
         td4::Design{.segments = {{183, 0}, {185, 0}, {186, 0}, {185, 0}, {186, 0}, {185, 0}}},
         60,
         {-5, 75, 2, 1, 0, 0},
         "Lowest -5 \u00b7 Highest 75 \u00b7 2 segments too high \u00b7 1 segment too low"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        Open(c.design);
        const CElevationProfile profile(doc, c.nStart);
        const PROFILE_SUMMARY& s = profile.GetSummary();
        // Compared field by field, so that a failure names the number that is wrong.
        EXPECT_EQ(s.nLowest, c.expected.nLowest);
        EXPECT_EQ(s.nHighest, c.expected.nHighest);
        EXPECT_EQ(s.nTooHighSegments, c.expected.nTooHighSegments);
        EXPECT_EQ(s.nTooLowSegments, c.expected.nTooLowSegments);
        EXPECT_EQ(s.nChainLiftSegments, c.expected.nChainLiftSegments);
        EXPECT_EQ(s.nStationSegments, c.expected.nStationSegments);
        // The text names a count of marked segments if it is not zero, too high before too low,
        // and says "segment" for exactly one. With neither, it gives the band instead.
        EXPECT_EQ(profile.SummaryText(), c.pszText);
    }
}

TEST_F(ElevationProfileTest, WhatThereIsToDraw) {
    // This has to come before the first Open, while doc has read nothing.
    EXPECT_EQ(CElevationProfile(doc, 1).GetContent(), CElevationProfile::Content::noDesign);

    Open(td4::Design{.rideType = 20, .segments = {{4, 0}, {4, 0}}});
    EXPECT_EQ(CElevationProfile(doc, 1).GetContent(), CElevationProfile::Content::noSegmentLines);
    Open(td4::Design{.segments = {}});
    EXPECT_EQ(CElevationProfile(doc, 1).GetContent(), CElevationProfile::Content::noSegmentLines);
    // A profile of a design without segments and a default-constructed one must answer alike.
    // Reduce gives no columns at all here, not 100 empty ones.
    for (const CElevationProfile& none : {CElevationProfile(doc, 1), CElevationProfile()}) {
        EXPECT_TRUE(none.GetBoundaries().empty());
        EXPECT_EQ(none.GetLineCount(), 0);
        EXPECT_EQ(none.SummaryText(), "");
        EXPECT_TRUE(none.Reduce(100).empty());
    }

    Open(examples::kStationsAndChainLift);
    EXPECT_EQ(CElevationProfile(doc, 1).GetContent(), CElevationProfile::Content::segments);
}

TEST_F(ElevationProfileTest, ColumnsWiderAndNarrowerThanASegment) {
    // Level to up (+1) from 1 to 2, then level at 2; up (+1) from 2 to 3.
    Open(td4::Design{.segments = {{6, 0x80}, {0, 0}, {4, 0}}});
    const CElevationProfile profile(doc, 1);
    struct Case {
        std::int32_t nColumns;
        std::vector<std::vector<double>> expected; // min, max, first, last, marks
    };
    // Three segments over two columns make 1.5 segments a column: the first runs over segment 0
    // and half of 1, the second over the other half and segment 2. With three columns, a column
    // that ends exactly on a boundary does not take in the next segment. With six, each column is
    // half a segment, and the climb from 1 to 2 is split at 1.5.
    const Case cases[] = {
        {1, {{1, 3, 0, 2, PROFILE_CHAIN_LIFT}}},
        {2, {{1, 2, 0, 1, PROFILE_CHAIN_LIFT}, {2, 3, 1, 2, 0}}},
        {3, {{1, 2, 0, 0, PROFILE_CHAIN_LIFT}, {2, 2, 1, 1, 0}, {2, 3, 2, 2, 0}}},
        {6,
         {{1, 1.5, 0, 0, PROFILE_CHAIN_LIFT},
          {1.5, 2, 0, 0, PROFILE_CHAIN_LIFT},
          {2, 2, 1, 1, 0},
          {2, 2, 1, 1, 0},
          {2, 2.5, 2, 2, 0},
          {2.5, 3, 2, 2, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nColumns);
        const std::vector<PROFILE_COLUMN> columns = profile.Reduce(c.nColumns);
        ASSERT_EQ(columns.size(), c.expected.size());
        for (std::size_t i = 0; i < columns.size(); ++i) {
            const PROFILE_COLUMN& col = columns[i];
            // One vector lets a failure print all five values together. The casts are needed
            // because a braced list of doubles takes no integer variable without one.
            EXPECT_EQ(std::vector<double>({col.dMin, col.dMax, double(col.nFirstSegment),
                                           double(col.nLastSegment), double(col.bMarks)}),
                      c.expected[i])
                << "column " << i;
        }
    }
}

TEST_F(ElevationProfileTest, ColumnsCoverEveryBoundaryAndMark) {
    std::mt19937 rng(7);
    td4::Design design;
    for (int i = 0; i < 5000; ++i) {
        // The draw mixes types from a small set, and about half the segments carry the chain lift
        // flag 0x80.
        const std::uint8_t t =
            static_cast<std::uint8_t>(std::array<int, 7>{0, 2, 4, 10, 57, 183, 192}[rng() % 7]);
        design.segments.push_back({t, static_cast<std::uint8_t>(rng() % 2 ? 0x80 : 0)});
    }
    Open(design);
    const CElevationProfile profile(doc, 30);
    const std::vector<std::int32_t>& e = profile.GetBoundaries();
    const std::int32_t n = profile.GetSegmentCount();
    // The counts go from everything in one column, through one more and one less than a column per
    // segment, to several columns for one segment.
    for (std::int32_t nColumns : {1, 3, 640, 1601, 4999, 5000, 5001, 12000}) {
        SCOPED_TRACE(nColumns);
        const std::vector<PROFILE_COLUMN> columns = profile.Reduce(nColumns);
        ASSERT_EQ(columns.size(), static_cast<std::size_t>(nColumns));
        EXPECT_EQ(columns.front().nFirstSegment, 0);
        EXPECT_EQ(columns.back().nLastSegment, n - 1);
        double dLow = columns.front().dMin, dHigh = columns.front().dMax;
        for (std::size_t c = 0; c < columns.size(); ++c) {
            const PROFILE_COLUMN& col = columns[c];
            std::uint8_t bMarks = 0;
            // A column's marks are exactly those of its segments joined by OR, so one marked
            // segment still shows among several in a column.
            for (std::int32_t s = col.nFirstSegment; s <= col.nLastSegment; ++s)
                bMarks |= profile.GetMarks(s);
            ASSERT_EQ(col.bMarks, bMarks);
            // The track over the column stays within what its segments span.
            const auto [itLow, itHigh] = std::minmax_element(e.begin() + col.nFirstSegment,
                                                             e.begin() + col.nLastSegment + 2);
            // Segments first to last have the boundaries first to last + 1, hence the + 2 for the
            // end of the range. For the last segment, n - 1, that is e.end().
            ASSERT_GE(col.dMin, *itLow);
            ASSERT_LE(col.dMax, *itHigh);
            if (c + 1 < columns.size()) {
                // The next column may share this one's last segment or begin with the one after
                // it, but may not skip any.
                ASSERT_LE(columns[c + 1].nFirstSegment, col.nLastSegment + 1);
            }
            dLow = std::min(dLow, col.dMin);
            dHigh = std::max(dHigh, col.dMax);
        }
        // Boundary b falls into column b * nColumns / n, rounded down. With 5000 segments and 640
        // columns, boundary 8 falls into column 1, and boundary 5000 would give 640, one past the
        // end, so it is held to 639. That column must reach the boundary's elevation, or a peak
        // one boundary wide would vanish from the drawing.
        for (std::int32_t b = 0; b <= n; ++b) {
            const std::int64_t c =
                std::min<std::int64_t>(std::int64_t(b) * nColumns / n, nColumns - 1);
            ASSERT_LE(columns[c].dMin, e[b]) << "boundary " << b;
            ASSERT_GE(columns[c].dMax, e[b]) << "boundary " << b;
        }
        // Taken together the columns reach the same extremes as the summary, even when there is
        // just one.
        EXPECT_EQ(dLow, profile.GetSummary().nLowest);
        EXPECT_EQ(dHigh, profile.GetSummary().nHighest);
    }
}

} // namespace
