// korvane-list --format=csv read back by Python's csv module: one table for every FILE,
// names that need quoting or are not UTF-8, a broken FILE that keeps its row; and the code
// of every way an open can fail, in the JSON lines and in the table.
#include "cli/ListerRun.h"

#include "document/OpenDocument.h"
#include "platform/Utf8.h"
#include "support/ExampleDesigns.h"
#include "support/Td4Encoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Row = std::vector<std::string>;

// The parser's rows, each field as hex ("-" for an empty one), one row a line. Python reads
// the file as strict UTF-8, so a byte that is not text fails the run.
constexpr const char* kParse = R"py(
import csv, sys
with open(sys.argv[1], encoding='utf-8', errors='strict', newline='') as f:
    for row in csv.reader(f, strict=True):
        print(' '.join(field.encode('utf-8').hex() or '-' for field in row))
)py";

std::string Hex(const std::string& s) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string h;
    for (unsigned char c : s) {
        h += kDigits[c >> 4];
        h += kDigits[c & 0xF];
    }
    return h.empty() ? "-" : h;
}

std::string HexRows(const std::vector<Row>& rows) {
    std::string s;
    for (const Row& row : rows) {
        for (std::size_t i = 0; i < row.size(); ++i)
            s += (i ? " " : "") + Hex(row[i]);
        s += "\n";
    }
    return s;
}

// Text as the table holds it: every byte that is no part of a character as U+FFFD.
std::string ValidUtf8(const std::string& s) {
    std::string out;
    for (std::size_t i = 0; i < s.size();) {
        std::uint32_t cp = 0;
        const std::size_t n = DecodeUtf8(s, i, cp);
        out += n ? s.substr(i, n) : std::string(kReplacementCharacter);
        i += n ? n : 1;
    }
    return out;
}

// The fields of text written out with commas between them, an empty one between two commas.
Row Fields(const std::string& s) {
    Row row;
    for (std::size_t at = 0;;) {
        const std::size_t comma = s.find(',', at);
        row.push_back(s.substr(at, comma - at));
        if (comma == std::string::npos)
            return row;
        at = comma + 1;
    }
}

Row HeaderRow() {
    return Fields("file,name,checksum_matches,ride_type,vehicle_type,operating_mode,"
                  "start_elevation,segments,lines,lowest,highest,above_start,below_start,climb,"
                  "descent,drops,largest_drop,ends_at_start,too_high_segments,too_low_segments,"
                  "station_segments,chain_lift_segments,brake_segments,booster_segments,error,"
                  "code");
}

// The row of a design read under file: its name twice, then fields from checksum_matches to
// booster_segments, and no error.
Row DesignRow(const std::string& file, const std::string& fields) {
    Row row = {ValidUtf8(file), ValidUtf8(file)};
    for (std::string& field : Fields(fields))
        row.push_back(std::move(field));
    row.push_back("");
    row.push_back("");
    return row;
}

// The designs of the tables below and their rows from 17, worked out by hand beside them:
// every elevation 7 higher than kRiseAndFall's from 10, 14 higher than kDipBelowTheBand's from
// 3 (nothing below the band any more) and 41 lower than kClimbAndDrop's from 58 (nothing
// above it).
const std::string kWooden = "true,Wooden Roller Coaster,Roller Coaster Train,Normal Mode,";
const std::string kRiseAndFallFrom17 = kWooden + "17,15,13,12,25,8,5,11,15,3,8,false,0,0,2,2,1,1";
const std::string kDipFrom17 = kWooden + "17,8,6,13,23,6,4,10,10,2,6,true,0,0,0,2,0,0";
const std::string kClimbAndDropFrom17 = kWooden + "17,9,6,15,21,4,2,4,6,1,6,false,0,0,0,4,0,0";

Row ErrorRow(const std::string& file, const std::string& message, const std::string& code) {
    Row row(26);
    row[0] = row[1] = ValidUtf8(file);
    row[24] = message;
    row[25] = code;
    return row;
}

class TableTest : public ::testing::Test {
protected:
    // The parsed table of the CSV text, which must end every row with CR LF.
    std::string Parse(const std::string& csv) {
        bool bQuoted = false;
        for (std::size_t i = 0; i < csv.size(); ++i) {
            if (csv[i] == '"') {
                bQuoted = !bQuoted;
            } else if (csv[i] == '\n' && !bQuoted) {
                EXPECT_TRUE(i > 0 && csv[i - 1] == '\r') << "a row ends in a bare line feed";
            }
        }
        EXPECT_TRUE(csv.ends_with("\r\n"));
        const std::string path = dir.Write("parsed.csv", {csv.begin(), csv.end()});
        const Result r = RunProgram(dir, "python3", {"-c", kParse, path});
        EXPECT_EQ(r.status, 0) << r.err;
        return r.out;
    }

    TempDir dir;
};

TEST_F(TableTest, OneTableOfEveryFileThatPythonReadsBack) {
    const td4::Design maze{.rideType = 20, .segments = {{4, 0}, {4, 0}}};
    struct File {
        std::string name;
        const td4::Design* pDesign; // null: broken, or missing
        std::string row;            // its fields from checksum_matches on
    };
    const std::vector<File> files = {
        {"plain.td4", &examples::kRiseAndFall, kRiseAndFallFrom17},
        {"comma, here.td4", &examples::kDipBelowTheBand, kDipFrom17},
        {"say \"hi\".td4", &examples::kClimbAndDrop, kClimbAndDropFrom17},
        {"two\nlines.td4", &examples::kRiseAndFall, kRiseAndFallFrom17},
        {"caf\xe9.td4", &examples::kDipBelowTheBand, kDipFrom17},
        {"broken.td4", nullptr, ""},
        {"maze.td4", &maze,
         "true,Hedge Maze,Roller Coaster Train,Normal Mode,17,2,,,,,,,,,,,,,,,,"},
        {"missing.td4", nullptr, ""},
        {"last.td4", &examples::kClimbAndDrop, kClimbAndDropFrom17},
    };
    std::vector<std::string> names;
    std::vector<Row> expected = {HeaderRow()};
    for (const File& file : files) {
        names.push_back(file.name);
        if (file.name == "broken.td4") {
            dir.Write(file.name, {0x05});
            expected.push_back(ErrorRow(file.name, "Unexpected file format.", "unexpected-format"));
        } else if (file.name == "missing.td4") {
            expected.push_back(ErrorRow(
                file.name, "Cannot open missing.td4. No such file or directory.", "cannot-open"));
        } else {
            dir.Write(file.name, td4::EncodeDesign(*file.pDesign));
            expected.push_back(DesignRow(file.name, file.row));
        }
    }

    Args args = {"--format=csv", "-e", "17"};
    args.insert(args.end(), names.begin(), names.end());
    const Result r = List(dir, args, "", dir.path().string());
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "korvane-list: broken.td4: Unexpected file format.\n"
                     "korvane-list: missing.td4: Cannot open missing.td4. No such file or "
                     "directory.\n");
    EXPECT_EQ(Parse(r.out), HexRows(expected));

    // Into OUT, the same bytes; the status still says a FILE failed.
    args.insert(args.begin(), {"-o", "table.csv"});
    const Result toFile = List(dir, args, "", dir.path().string());
    EXPECT_EQ(toFile.status, 1);
    EXPECT_EQ(toFile.out, "");
    EXPECT_EQ(ReadText(dir.File("table.csv")), r.out);
}

TEST_F(TableTest, OutputIsNeverOneOfTheFiles) {
    // From 1: up to 5 and down to -1, the last three segments below the band.
    const std::string kClimbAndDropFrom1 = kWooden + "1,9,6,-1,5,4,2,4,6,1,6,false,0,3,0,4,0,0";
    const std::string design = dir.Write("a.td4", td4::EncodeDesign(examples::kClimbAndDrop));
    dir.Write("b.td4", td4::EncodeDesign(examples::kClimbAndDrop));
    const Result r =
        List(dir, {"--format=csv", "-o", "a.td4", "b.td4", "a.td4"}, "", dir.path().string());
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err,
              "korvane-list: a.td4: Error creating output file: input file is output file\n");
    EXPECT_EQ(ReadBytes(design), td4::EncodeDesign(examples::kClimbAndDrop));

    // Every row is whole and in order, and a table on standard output is the table in OUT.
    const Result both =
        List(dir, {"--format=csv", "-o", "-", "b.td4", "a.td4"}, "", dir.path().string());
    EXPECT_EQ(both.status, 0);
    EXPECT_EQ(Parse(both.out), HexRows({HeaderRow(), DesignRow("b.td4", kClimbAndDropFrom1),
                                        DesignRow("a.td4", kClimbAndDropFrom1)}));
}

// Each way an open fails, with the message on standard error, its JSON object and its row.
TEST_F(TableTest, EveryFailureHasItsCode) {
    // Longer than any design whose image fits under the cap, which standard input is
    // refused for before it is read to the end.
    dir.Write("huge.td4", td4::Bytes(2 * std::size_t{CKorvaneDoc::kMaxDataAlloc} + 16, 0x00));
    dir.Write("cut.td4", {0x10, 0x01});
    dir.Write("empty.td4", {});
    const std::string folder = dir.File("folder.td4");
    fs::create_directory(folder);

    struct Case {
        std::string file;
        std::string stdinPath; // standard input for "-"
        std::string message;
        std::string code;
    };
    const Case cases[] = {
        {"missing.td4", "", "Cannot open missing.td4. No such file or directory.", "cannot-open"},
        {"folder.td4", "", "Cannot open folder.td4. Is a directory.", "cannot-open"},
        {"cut.td4", "", "Unexpected file format.", "unexpected-format"},
        {"-", dir.File("huge.td4"), "Failed to open document.", "too-large"},
        {"-", folder, "Cannot read -. Is a directory.", "read-error"},
        {"empty.td4", "", "empty file", "empty"},
        {"-", dir.File("empty.td4"), "empty file", "empty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file + " " + c.code);
        const Result json =
            List(dir, {"--format=json", c.file}, "", dir.path().string(), kCreate, c.stdinPath);
        EXPECT_EQ(json.status, 1);
        EXPECT_EQ(json.err, "korvane-list: " + c.file + ": " + c.message + "\n");
        EXPECT_EQ(json.out, "{\"file\":\"" + c.file + "\",\"error\":\"" + c.message +
                                "\",\"code\":\"" + c.code + "\"}\n");
        const Result csv =
            List(dir, {"--format=csv", c.file}, "", dir.path().string(), kCreate, c.stdinPath);
        EXPECT_EQ(csv.status, 1);
        EXPECT_EQ(csv.err, json.err);
        EXPECT_EQ(Parse(csv.out), HexRows({HeaderRow(), ErrorRow(c.file, c.message, c.code)}));
    }
}

} // namespace
