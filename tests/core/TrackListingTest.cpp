#include "listing/TrackListing.h"
#include "document/OpenDocument.h"
#include "support/ExampleDesigns.h"
#include "support/HangGuard.h"
#include "support/Td4Encoder.h"
#include "support/TestFiles.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using Lines = std::vector<std::string>;

namespace {

struct RecordingScreen : CTrackListScreen {
    void SetRideTypeText(std::string_view t) override { ride = t; }
    void SetVehicleTypeText(std::string_view t) override { vehicle = t; }
    void SetOpModeText(std::string_view t) override { mode = t; }
    void SetSegmentsLabel(const CMessage& label) override { count = MessageText(label); }
    void ResetContent() override {
        lines.clear();
        ++resets;
    }
    void AddString(std::string_view line) override { lines.emplace_back(line); }

    // These starting texts let a test tell a label that was left alone from one that was set: with
    // no image loaded, ride and count must still read exactly like this.
    std::string ride = "<No file loaded>", vehicle, mode, count = "Track Segments:";
    Lines lines;
    int resets = 0;
};

class ListingTest : public ::testing::Test {
protected:
    void Load(const td4::Design& design, const std::string& name = "Line.td4") {
        const td4::Bytes bytes = td4::EncodeDesign(design);
        ASSERT_EQ(OnOpenMemory(doc, name, bytes.data(), bytes.size()), OpenResult::opened);
    }
    Lines Screen(int nStart) {
        builder.FillTrackList(nStart, nullptr);
        return screen.lines;
    }
    // The export text, as the file holds it.
    std::string Export(int nStart) {
        std::string path = dir.File("out.txt");
        CStdioFile file;
        EXPECT_TRUE(file.Open(path, CStdioFile::modeCreate | CStdioFile::modeWrite));
        CHangGuard guard("the export to " + path);
        builder.FillTrackList(nStart, &file);
        file.Close();
        return ReadText(path);
    }
    static td4::Design Track(std::vector<td4::Segment> segments) {
        return {.rideType = 0, .vehicleType = 0, .operatingMode = 0, .segments = segments};
    }

    TempDir dir;
    RecordingMessageBox box;
    CKorvaneDoc doc{box};
    RecordingScreen screen;
    CTrackListBuilder builder{doc, &screen};
};

} // namespace

// A line for one segment has three tabs after its number, while a merged line has a tab, the count
// and another tab. The elevations follow the running sum: three Up segments starting at 2 give
// (2-5), and a line that ends where it began shows a single number.
TEST_F(ListingTest, StationsChainLiftAndSlopes) {
    Load(examples::kStationsAndChainLift);
    EXPECT_THAT(Screen(1),
                ElementsAre("0001\t\t\tBegin station [terminal] (1)",
                            "0002 - 0003\t2\tMiddle station (1)",
                            "0004\t\t\tEnd station [terminal] (1)",
                            "0005\t\t\tLevel to up [chain lift] (1-2)",
                            "0006 - 0008\t3\tUp [chain lift] (2-5)", "0009\t\t\tUp to level (5)",
                            "0010\t\t\tLevel to down (5-4)", "0011\t\t\tDown (4-3)",
                            "0012\t\t\tDown to level (3)", "0013\t\t\tLevel [inverted] (3)"));
    EXPECT_EQ(screen.ride, "Wooden Roller Coaster");
    EXPECT_EQ(screen.vehicle, "Wooden Roller Coaster Train");
    EXPECT_EQ(screen.mode, "Normal Mode");
    EXPECT_EQ(screen.count, "Track segments (13 total):");
    // The walk leaves its elevations in the records.
    EXPECT_EQ(doc.m_pSegments[6].nStartElevation, 3);
    EXPECT_EQ(doc.m_pSegments[6].nEndElevation, 4);
    EXPECT_EQ(doc.m_pSegments[12].nEndElevation, 3);
}

TEST_F(ListingTest, SpeedsAndWideTurns) {
    Load(examples::kSpeedsAndWideTurns);
    EXPECT_THAT(Screen(10),
                ElementsAre("0001 - 0002\t2\tBrakes [22 mph] (10)",
                            "0003\t\t\tBrakes [27 mph] (10)", "0004\t\t\tBooster [67 mph] (10)",
                            "0005 - 0006\t2\tWide left turn, ortho to ortho (10)",
                            "0007\t\t\tWide right turn, ortho to diagonal (10)",
                            "0008 - 0010\t3\tWide left turn, banked, ortho to diagonal (10)"));
}

// The sum keeps running outside the limits, and later lines return to numbers once both ends are
// back inside. In the second design Down goes from 1 to 0, Down to level stays at 0, and Level to
// up goes from 0 to 1, still marked because it starts at 0. Up then shows (1-2).
TEST_F(ListingTest, RangeMarks) {
    Load(examples::kClimbAndDrop);
    EXPECT_THAT(Screen(58),
                ElementsAre("0001\t\t\tLevel to up [chain lift] (58-59)",
                            "0002 - 0004\t3\tUp [chain lift] (TOO HIGH!)",
                            "0005\t\t\tUp to level (TOO HIGH!)", "0006\t\t\tDown steep (TOO HIGH!)",
                            "0007 - 0008\t2\tDown (58-56)", "0009\t\t\tDown to level (56)"));
    Load(Track({{0x0A, 0x00}, {0x0F, 0x00}, {0x06, 0x00}, {0x04, 0x00}}));
    EXPECT_THAT(Screen(1),
                ElementsAre("0001\t\t\tDown (TOO LOW!)", "0002\t\t\tDown to level (TOO LOW!)",
                            "0003\t\t\tLevel to up (TOO LOW!)", "0004\t\t\tUp (1-2)"));
}

TEST_F(ListingTest, ExportHasTheHeaderAndCrLfLines) {
    Load(examples::kUnnamedHeaderBytes);
    EXPECT_EQ(Export(1), examples::kUnnamedHeaderBytesExport);
    // The screen shows the very same lines.
    EXPECT_THAT(Screen(1), ElementsAre("0001\t\t\tBegin station [terminal] (1)",
                                       "0002 - 0003\t2\tLevel (1)", "0004\t\t\t (1)"));
}

// Every name of every table and every segment type's change of elevation, as an export shows
// them, against the expected texts beside this file: a wrong letter or a change off by one
// shows as the one line that differs.
std::string ExpectedExport(const std::string& fileName) {
    std::string text;
    for (char c : ReadText(std::string(KORVANE_CORE_TEST_DATA) + "/" + fileName)) {
        // The expected files end lines with a bare line feed, while an export ends them with a
        // carriage return and a line feed, so the return is put in before the comparison.
        if (c == '\n')
            text += '\r';
        text += c;
    }
    return text;
}

// Types 0 to 254 in order, each once: no two neighbours merge, and from 20 the walk stays
// within 1 to 61, so each line shows its type's name and the elevations it joins.
TEST_F(ListingTest, EverySegmentTypeInOneDesign) {
    std::vector<td4::Segment> segments;
    // Stops before 255, which the segment name table calls "End of track" and which is therefore
    // not a piece to list.
    for (int type = 0; type < 255; ++type)
        segments.push_back({static_cast<std::uint8_t>(type), 0});
    Load(Track(segments), "every-segment-type.td4");
    const std::string expected = ExpectedExport("every-segment-type.txt");
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(Export(20), expected);
}

// A design whose ride type, vehicle type and operating mode bytes all hold the same code, for
// every code: the header names each, or shows it as unknown.
TEST_F(ListingTest, EveryHeaderCode) {
    std::string text;
    for (int code = 0; code < 256; ++code) {
        const auto b = static_cast<std::uint8_t>(code);
        char szName[16];
        // The code in hexadecimal becomes the file name, 00.td4 to ff.td4, so the Filename line in
        // the joined text tells which code a differing header belongs to.
        std::snprintf(szName, sizeof szName, "%02x.td4", code);
        Load({.rideType = b, .vehicleType = b, .operatingMode = b, .segments = {}}, szName);
        text += Export(1);
    }
    const std::string expected = ExpectedExport("every-header-code.txt");
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(text, expected);
}

// Neighbours merge by type, and brakes also by speed, which sits in the low four bits: 0x13 and
// 0x23 both carry 3 and share a line. The expected speeds fit speed * 9 / 2 rounded down, so 3
// gives 13, 8 gives 36 and 15 gives 67. Wide turns merge with their reverse too: 135 then 133 runs
// diagonal to ortho to diagonal, hence "diagonal to diagonal".
TEST_F(ListingTest, LinesByCase) {
    using S = std::vector<td4::Segment>;
    struct Case {
        const char* what;
        // Elevation at which the first listed segment begins. Values outside 1 to 61 are allowed
        // and give a mark instead of numbers. A line that is below the range at one end and above
        // it at the other, such as 0 to 75, counts as too high.
        int start;
        // Each pair is the type and its second byte. In that byte 0x80 shows as chain lift and
        // 0x40 as inverted, except on stations, brakes and boosters, and 0x08 on a station shows
        // as terminal.
        S segments;
        // Listing order can differ from stored order: when the end station is stored second, it is
        // listed first, and the segment stored before it comes last, joining the middle stations
        // there.
        Lines lines;
    } cases[] = {
        {"one segment", 1, {{0, 0}}, {"0001\t\t\tLevel (1)"}},
        {"like segments at the end",
         1,
         {{0, 0}, {4, 0}, {4, 0}},
         {"0001\t\t\tLevel (1)", "0002 - 0003\t2\tUp (1-3)"}},
        {"stored from the station, its end second",
         1,
         {{3, 0}, {1, 8}, {3, 0}, {3, 0}},
         {"0001\t\t\tEnd station [terminal] (1)", "0002 - 0004\t3\tMiddle station (1)"}},
        {"all alike", 7, {{16, 0}, {16, 0x80}, {16, 0}}, {"0001 - 0003\t3\tLeft turn (7)"}},
        {"speeds 0 and 15",
         1,
         {{99, 0x00}, {100, 0xFF}},
         {"0001\t\t\tBrakes [0 mph] (1)", "0002\t\t\tBooster [67 mph] (1)"}},
        {"brakes next to booster",
         1,
         {{99, 3}, {100, 3}},
         {"0001\t\t\tBrakes [13 mph] (1)", "0002\t\t\tBooster [13 mph] (1)"}},
        {"brakes merge on speed only",
         1,
         {{99, 0x13}, {99, 0x23}},
         {"0001 - 0002\t2\tBrakes [13 mph] (1)"}},
        {"wide turn back",
         1,
         {{135, 0}, {133, 0}},
         {"0001 - 0002\t2\tWide left turn, diagonal to diagonal (1)"}},
        {"wide turn repeated",
         1,
         {{133, 0}, {133, 0}},
         {"0001 - 0002\t2\tWide left turn, ortho to diagonal (1)"}},
        {"wide turns not partners",
         1,
         {{133, 0}, {134, 0}},
         {"0001\t\t\tWide left turn, ortho to diagonal (1)",
          "0002\t\t\tWide right turn, ortho to diagonal (1)"}},
        {"wide turn single back",
         1,
         {{140, 0}},
         {"0001\t\t\tWide right turn, banked, diagonal to ortho (1)"}},
        {"both markers", 1, {{0, 0xC0}}, {"0001\t\t\tLevel [chain lift] [inverted] (1)"}},
        {"no markers on stations, brakes, booster",
         1,
         {{2, 0xC0}, {99, 0xC0}, {100, 0xC8}},
         {"0001\t\t\tBegin station (1)", "0002\t\t\tBrakes [0 mph] (1)",
          "0003\t\t\tBooster [36 mph] (1)"}},
        {"only the first segment's markers",
         1,
         {{4, 0x00}, {4, 0xC0}},
         {"0001 - 0002\t2\tUp (1-3)"}},
        {"61 shown, 62 too high",
         60,
         {{4, 0}, {0, 0}, {4, 0}},
         {"0001\t\t\tUp (60-61)", "0002\t\t\tLevel (61)", "0003\t\t\tUp (TOO HIGH!)"}},
        {"1 shown, 0 too low",
         2,
         {{10, 0}, {16, 0}, {10, 0}},
         {"0001\t\t\tDown (2-1)", "0002\t\t\tLeft turn (1)", "0003\t\t\tDown (TOO LOW!)"}},
        {"merged line tested at both ends",
         59,
         {{4, 0}, {4, 0}, {4, 0}},
         {"0001 - 0003\t3\tUp (TOO HIGH!)"}},
        {"from 0 to above 61 is too high",
         0,
         {{183, 0}, {183, 0}, {183, 0}, {183, 0}, {183, 0}},
         {"0001 - 0005\t5\tLarge half loop left, normal to inverted (TOO HIGH!)"}},
        {"start above the range", 100, {{0, 0}}, {"0001\t\t\tLevel (TOO HIGH!)"}},
        {"start below the range", -5, {{66, 0}}, {"0001\t\t\tTower base (TOO LOW!)"}},
        {"unnamed type keeps its markers",
         1,
         {{101, 0x80}, {230, 0}},
         {"0001\t\t\t [chain lift] (1)", "0002\t\t\t (1)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Load(Track(c.segments));
        EXPECT_THAT(Screen(c.start), ElementsAreArray(c.lines));
    }
    // Checked once after the loop, so a message from any of the cases fails the test.
    EXPECT_TRUE(box.shown.empty());
}

TEST_F(ListingTest, NumbersGrowPastFourDigits) {
    std::vector<td4::Segment> segments;
    for (int i = 0; i < 10001; ++i)
        segments.push_back({static_cast<std::uint8_t>(i % 2 ? 16 : 0), 0});
    Load(Track(segments));
    Lines lines = Screen(1);
    ASSERT_EQ(lines.size(), 10001u);
    EXPECT_EQ(lines[9998], "9999\t\t\tLevel (1)");
    EXPECT_EQ(lines[9999], "10000\t\t\tLeft turn (1)");
    EXPECT_EQ(lines[10000], "10001\t\t\tLevel (1)");
}

TEST_F(ListingTest, HedgeMazeShowsTheHeaderOnly) {
    Load({.rideType = 20, .vehicleType = 0, .operatingMode = 11, .segments = {{0, 0}, {4, 0}}},
         "Maze.td4");
    EXPECT_THAT(Screen(5), ElementsAre());
    EXPECT_EQ(screen.ride, "Hedge Maze");
    EXPECT_EQ(screen.mode, "Maze Mode");
    EXPECT_EQ(screen.count, "Track segments (2 total):");
    // The start is 5, so a walk over these segments would have stored 5 in the first record. Zero
    // shows that the maze was not walked, although its two segments are still counted in the
    // label.
    EXPECT_EQ(doc.m_pSegments[0].nStartElevation, 0) << "no elevation is written";
    EXPECT_EQ(Export(5),
              "Filename:\tMaze.td4\r\nRide Type:\tHedge Maze\r\n"
              "Vehicle Type:\tRoller Coaster Train\r\nOperating Mode:\tMaze Mode\r\n\r\n");
}

TEST_F(ListingTest, ZeroSegmentsGiveACountOfZero) {
    Load(Track({}));
    EXPECT_THAT(Screen(1), ElementsAre());
    EXPECT_EQ(screen.count, "Track segments (0 total):");
}

TEST_F(ListingTest, NoImageLeavesTheLabelsAndWritesNothing) {
    std::vector<std::string> files = {
        dir.Write("none.td4", {0x84, 0x59, 0xFE, 0xFF}),
        dir.Write("short.td4", td4::Encode({20, 1, 2, 3, 4, 5})), // no byte 6 to show
    };
    for (const std::string& path : files) {
        SCOPED_TRACE(path);
        ASSERT_EQ(OnOpenDocument(doc, path), OpenResult::opened);
        // Planting a line first proves that the list is cleared even when there is nothing to
        // show. On a list that was already empty the next check would pass without any clearing.
        screen.lines = {"left over"};
        EXPECT_THAT(Screen(1), ElementsAre());
        EXPECT_EQ(screen.ride, "<No file loaded>");
        EXPECT_EQ(screen.count, "Track Segments:");
        EXPECT_EQ(Export(1), "");
    }
}

TEST_F(ListingTest, WriteFailureIsReportedAndTheCallReturns) {
    std::vector<td4::Segment> segments;
    // Unmerged lines make the text far larger than a usual stdio buffer, so the write fails during
    // the walk rather than at the close.
    for (int i = 0; i < 3000; ++i)
        segments.push_back({static_cast<std::uint8_t>(i % 2 ? 16 : 0), 0});
    Load(Track(segments));
    CStdioFile file;
    // This Linux device can be opened for writing, but data written to it fails with "no space
    // left", which gives a write error without filling a disk.
    ASSERT_TRUE(file.Open("/dev/full", CStdioFile::modeWrite));
    {
        CHangGuard guard("the export of 3000 lines to /dev/full");
        builder.FillTrackList(1, &file);
    }
    // One message for the whole export, not one for each line that could not be written.
    ASSERT_EQ(box.shown.size(), 1u);
    EXPECT_EQ(box.shown[0].caption, "Track Korvane");
    EXPECT_EQ(box.shown[0].text, "Error writing output file");
    EXPECT_EQ(box.shown[0].icon, MessageIcon::information);
    // A full walk from 1 over types that change nothing would leave 1 in the last record, so a
    // smaller value shows that the walk did not get there.
    EXPECT_LT(doc.m_pSegments[2999].nEndElevation, 1) << "the walk stopped at the failure";
    file.Abort();
}

// Memory that runs out while the list is filled leaves the list empty, never a part of the
// track that looks like all of it, and says why; the labels keep what they were given.
TEST_F(ListingTest, OutOfMemoryLeavesTheListEmpty) {
    struct FailingScreen : RecordingScreen {
        void AddString(std::string_view line) override {
            // Two lines are accepted and the third fails, so the list already holds part of the
            // track when memory runs out and the builder has something to clear.
            if (lines.size() == 2)
                bThrowMemory ? throw CMemoryException() : throw std::bad_alloc();
            RecordingScreen::AddString(line);
        }
        bool bThrowMemory = false;
    };
    Load(examples::kStationsAndChainLift);
    for (bool bThrowMemory : {false, true}) {
        SCOPED_TRACE(bThrowMemory ? "CMemoryException" : "std::bad_alloc");
        FailingScreen failing;
        failing.bThrowMemory = bThrowMemory;
        box.shown.clear();
        // Needs a builder of its own, because the fixture's is tied to the ordinary screen. The
        // document is shared and stays loaded for both rounds.
        EXPECT_EQ(CTrackListBuilder(doc, &failing).FillTrackList(1, nullptr),
                  FillResult::outOfMemory);
        EXPECT_THAT(failing.lines, ElementsAre());
        EXPECT_EQ(failing.count, "Track segments (13 total):");
        ASSERT_EQ(box.shown.size(), 1u);
        EXPECT_EQ(box.shown[0].caption, "Track Korvane");
        EXPECT_EQ(box.shown[0].text,
                  "The track list could not be shown: there is not enough memory.");
    }
}
