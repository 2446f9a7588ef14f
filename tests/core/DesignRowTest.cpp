// A design's row from every kind of open: the names the listing shows, the checksum flag of the
// outcome, the figures, the error and its code, and the table's row; memory that runs out
// while the row is made leaves a whole error row.
#include "profile/DesignRow.h"

#include "profile/DesignCsv.h"
#include "support/ExampleDesigns.h"
#include "support/Td4Encoder.h"

#include <gtest/gtest.h>

#include <new>
#include <string>

namespace {

using td4::Bytes;

TEST(DesignRowTest, RowOfEachKindOfFile) {
    const Bytes good = td4::EncodeDesign(examples::kStationsAndChainLift);
    const Bytes mismatch =
        td4::WithTrailer(td4::EncodeGroups(td4::MakeImage(examples::kClimbAndDrop)), 0x12345678);
    const Bytes cut(good.begin(), good.end() - 3);
    const Bytes maze = td4::EncodeDesign({.rideType = 20, .segments = {{0, 0}, {0, 0}}});
    const struct {
        const char* name;
        const Bytes& bytes;
        bool bRead;
        const char* rideType;
        bool bChecksumMatches;
        int nSegments;
        bool bFigures;
        const char* error;
        const char* code;
    } cases[] = {
        {"good.td4", good, true, "Wooden Roller Coaster", true, 13, true, "", ""},
        {"mismatch.td4", mismatch, true, "Wooden Roller Coaster", false, 9, true, "", ""},
        {"maze.td4", maze, true, "Hedge Maze", true, 2, false, "", ""},
        {"cut.td4", cut, false, "", true, 0, false, "Unexpected file format.", "unexpected-format"},
        {"empty.td4", {}, false, "", true, 0, false, "empty file", "empty"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int nPictures = 0;
        const DESIGN_ROW row = ReadDesignRow(c.name, c.bytes.data(), c.bytes.size(), 5,
                                             [&](const CElevationProfile& profile) {
                                                 ++nPictures;
                                                 EXPECT_EQ(profile.GetStartElevation(), 5);
                                             });
        EXPECT_EQ(row.bRead, c.bRead);
        EXPECT_EQ(row.strRideType, c.rideType);
        EXPECT_EQ(row.strVehicleType.empty(), !c.bRead);
        EXPECT_EQ(row.bChecksumMatches, c.bChecksumMatches);
        EXPECT_EQ(row.nSegments, c.nSegments);
        EXPECT_EQ(row.nStartElevation, 5);
        EXPECT_EQ(row.bHasFigures, c.bFigures);
        EXPECT_EQ(nPictures, c.bFigures ? 1 : 0);
        EXPECT_EQ(MessageLine(row.error), c.error);
        EXPECT_EQ(row.strCode, c.code);
        EXPECT_TRUE(row.strCsv.starts_with(std::string(c.name) + "," + c.name + ","));
        EXPECT_TRUE(row.strCsv.ends_with(
            c.bRead ? std::string(",,\r\n") : "," + std::string(c.error) + "," + c.code + "\r\n"));
    }
}

TEST(DesignRowTest, FiguresAndTableRowAreTheListersWithOrWithoutAPicture) {
    const Bytes bytes = td4::EncodeDesign(examples::kClimbAndDrop);
    const DESIGN_ROW pictured =
        ReadDesignRow("d.td4", bytes.data(), bytes.size(), 58, [](const CElevationProfile&) {});
    const DESIGN_ROW plain = ReadDesignRow("d.td4", bytes.data(), bytes.size(), 58);
    EXPECT_EQ(pictured.figures, plain.figures);
    EXPECT_EQ(pictured.strCsv, plain.strCsv);
    // 58, up one and three to 62, level, down four and two to 56, level: six lines, five
    // segments above 61, four on the chain lift.
    EXPECT_EQ(plain.strCsv, "d.td4,d.td4,true,Wooden Roller Coaster,Roller Coaster Train,"
                            "Normal Mode,58,9,6,56,62,4,2,4,6,1,6,false,5,0,0,4,0,0,,\r\n");
}

TEST(DesignRowTest, MemoryThatRunsOutGivesTheRowOfADesignTooLarge) {
    const Bytes bytes = td4::EncodeDesign(examples::kClimbAndDrop);
    const DESIGN_ROW row = ReadDesignRow("d.td4", bytes.data(), bytes.size(), 1,
                                         [](const CElevationProfile&) { throw std::bad_alloc(); });
    EXPECT_FALSE(row.bRead);
    EXPECT_FALSE(row.bHasFigures);
    EXPECT_EQ(row.strRideType, "");
    EXPECT_EQ(row.nSegments, 0);
    EXPECT_EQ(MessageLine(row.error), "Failed to open document.");
    EXPECT_EQ(row.strCode, "too-large");
    std::string expected;
    AppendDesignCsvErrorRow(expected, "d.td4", "Failed to open document.", "too-large");
    EXPECT_EQ(row.strCsv, expected);
}

} // namespace
