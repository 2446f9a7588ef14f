// The table rows of designs and of files that could not be read, byte for byte: quoting,
// text made valid UTF-8, the header fields and figures in the header row's order. Whole
// tables are parsed by a real CSV reader in the lister's tests.
#include "profile/DesignCsv.h"

#include "document/OpenDocument.h"
#include "support/DiscardingSinks.h"
#include "support/ExampleDesigns.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(DesignCsvTest, FieldsAreQuotedWhereTheyMustBeAndMadeValidUtf8) {
    struct Case {
        std::string text;
        std::string field;
    };
    const Case cases[] = {
        {"", ""},
        {"plain name.td4", "plain name.td4"},
        {"a,b", "\"a,b\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"two\nlines", "\"two\nlines\""},
        {"cr\rlf", "\"cr\rlf\""},
        {"tab\tand; semicolon", "tab\tand; semicolon"},
        {"caf\xc3\xa9 \xf0\x9f\x8e\xa2", "caf\xc3\xa9 \xf0\x9f\x8e\xa2"},
        {"caf\xe9,", "\"caf\xef\xbf\xbd,\""},
        {"\xe2\x82", "\xef\xbf\xbd\xef\xbf\xbd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        std::string out = "x";
        AppendCsvField(out, c.text);
        EXPECT_EQ(out, "x" + c.field);
    }
}

TEST(DesignCsvTest, RowsOfDesignsAndOfFailures) {
    TempDir dir;
    DiscardingMessageBox messages;
    CKorvaneDoc doc(messages);
    std::string row;
#ifndef _WIN32 // Windows takes no '"' in a name
    const std::string path =
        dir.Write("Line, \"one\".td4", td4::EncodeDesign(examples::kUnnamedHeaderBytes));
    ASSERT_EQ(OnOpenDocument(doc, path), OpenResult::opened);

    AppendDesignCsvRow(row, doc, 1, "d/Line, \"one\".td4");
    EXPECT_EQ(row, "\"d/Line, \"\"one\"\".td4\",\"Line, \"\"one\"\".td4\",true,"
                   "Miniature Railroad,Unknown (4ah),Unknown (22h),1,4,"
                   "3,1,1,0,0,0,0,0,0,true,0,0,1,0,0,0,,\r\n");
#endif

    // Without segment lines the figures stay empty; the segments are still counted.
    ASSERT_EQ(OnOpenDocument(
                  doc, dir.Write("Maze.td4", td4::EncodeDesign(td4::Design{
                                                 .rideType = 20, .segments = {{4, 0}, {4, 0}}}))),
              OpenResult::opened);
    row.clear();
    AppendDesignCsvRow(row, doc, 7, "Maze.td4");
    EXPECT_EQ(row, "Maze.td4,Maze.td4,true,Hedge Maze,Roller Coaster Train,Normal Mode,7,2,"
                   ",,,,,,,,,,,,,,,,,\r\n");

    row = "kept\r\n";
    AppendDesignCsvErrorRow(row, "in/x\xff.td4", "Unexpected file format.", "unexpected-format");
    EXPECT_EQ(row, "kept\r\nin/x\xef\xbf\xbd.td4,x\xef\xbf\xbd.td4,,,,,,,,,,,,,,,,,,,,,,,"
                   "Unexpected file format.,unexpected-format\r\n");
}

// The row each outcome of an open gives, as every front end writes it from the one function:
// the same bytes whichever message box the front end has, names escaped as on a terminal.
TEST(DesignCsvTest, RowsOfEveryOutcome) {
    TempDir dir;
    const td4::Bytes design = td4::EncodeDesign(examples::kClimbAndDrop);
    dir.Write("good.td4", design);
    dir.Write("empty.td4", {});
    dir.Write("cut.td4", {0x10, 0x01});
    struct Case {
        std::string name;
        std::string error; // "": the design's own row
        std::string code;
    };
    // The reason a name with control characters in it cannot be opened: Windows takes no
    // such name at all.
#ifdef _WIN32
    const std::string kNoControlsInNames = "Invalid argument.";
#else
    const std::string kNoControlsInNames = "No such file or directory.";
#endif
    const Case cases[] = {
        {"good.td4", "", ""},
        {"empty.td4", "empty file", "empty"},
        {"cut.td4", "Unexpected file format.", "unexpected-format"},
        {"new\nline.td4", "Cannot open DIR/new\\nline.td4. " + kNoControlsInNames, "cannot-open"},
        {"tab\tand\x7f.td4", "Cannot open DIR/tab\\tand\\x7f.td4. " + kNoControlsInNames,
         "cannot-open"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DiscardingMessageBox messages;
        CKorvaneDoc doc(messages);
        const std::string path = dir.File(c.name);
        const OPEN_OUTCOME outcome = OpenDocumentFile(doc, path);
        std::string row;
        AppendOutcomeCsvRow(row, doc, outcome, 5, path);
        std::string expected;
        if (c.error.empty()) {
            AppendDesignCsvRow(expected, doc, 5, path);
        } else {
            std::string error = c.error;
            if (const std::size_t at = error.find("DIR/"); at != std::string::npos)
                error.replace(at, 4, dir.File(""));
            AppendDesignCsvErrorRow(expected, path, error, c.code);
        }
        EXPECT_EQ(row, expected);
    }
}

TEST(DesignCsvTest, HeaderIsTheDesignsFieldsThenTheFiguresKeys) {
    EXPECT_EQ(DesignCsvHeader(),
              "file,name,checksum_matches,ride_type,vehicle_type,operating_mode,start_elevation,"
              "segments,lines,lowest,highest,above_start,below_start,climb,descent,drops,"
              "largest_drop,ends_at_start,too_high_segments,too_low_segments,station_segments,"
              "chain_lift_segments,brake_segments,booster_segments,error,code\r\n");
}

TEST(DesignCsvTest, EveryRowHasTheHeadersFields) {
    const auto fields = [](const std::string& row) {
        std::size_t n = 1;
        bool bQuoted = false;
        for (char c : row) {
            if (c == '"')
                bQuoted = !bQuoted;
            else if (c == ',' && !bQuoted)
                ++n;
        }
        return n;
    };
    const std::size_t nHeader = fields(std::string(DesignCsvHeader()));
    EXPECT_EQ(nHeader, 26u);
    std::string row;
    AppendDesignCsvErrorRow(row, "a,b", "x, \"y\"", "empty");
    EXPECT_EQ(fields(row), nHeader);
}

} // namespace
