// korvane-list --format=csv read back by Python's csv module: one table for every FILE,
// names that need quoting or are not UTF-8, a broken FILE that keeps its row; and the code
// of every way an open can fail, in the JSON lines and in the table.
#include "cli/ListerRun.h"

#include "document/OpenDocument.h"
#include "listing/TrackListing.h"
#include "platform/Utf8.h"
#include "profile/DesignCsv.h"
#include "profile/ElevationProfile.h"
#include "support/ExampleDesigns.h"
#include "support/RandomDesigns.h"
#include "support/Td4Encoder.h"

#include <gtest/gtest.h>

#include <random>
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

Row HeaderRow() {
    Row row;
    const std::string_view header = DesignCsvHeader();
    std::string s(header.substr(0, header.size() - 2));
    for (std::size_t at = 0;;) {
        const std::size_t comma = s.find(',', at);
        row.push_back(s.substr(at, comma - at));
        if (comma == std::string::npos)
            return row;
        at = comma + 1;
    }
}

Row ErrorRow(const std::string& file, const std::string& message, const std::string& code) {
    Row row(26);
    row[0] = row[1] = ValidUtf8(file);
    row[24] = message;
    row[25] = code;
    return row;
}

class TableTest : public ::testing::Test {
protected:
    // The row of the design at dir/name, from the core's own reading of it.
    Row DesignRow(const std::string& name, int nStart) {
        RecordingMessageBox messages;
        CKorvaneDoc doc(messages);
        EXPECT_EQ(OnOpenDocument(doc, dir.File(name)), OpenResult::opened);
        Row row = {ValidUtf8(name), ValidUtf8(name),
                   doc.m_dwStoredChecksum == doc.m_dwChecksum ? "true" : "false"};
        std::string strName;
        for (const auto& [table, nAt] : {std::pair<NameTable&, int>{g_rideTypeNames, 0},
                                         {g_vehicleTypeNames, 1},
                                         {g_operatingModeNames, 6}}) {
            CTrackListBuilder::LookupTypeName(table, doc.m_pTrackData[nAt], strName);
            row.push_back(strName);
        }
        row.push_back(std::to_string(nStart));
        row.push_back(std::to_string(doc.m_nSegments));
        const CElevationProfile profile(doc, nStart);
        for (const FIGURE_VALUE& v : FigureValues(profile.GetFigures())) {
            row.push_back(!profile.HasSegments() ? ""
                          : v.bYesNo             ? (v.nValue ? "true" : "false")
                                                 : std::to_string(v.nValue));
        }
        row.push_back("");
        row.push_back("");
        return row;
    }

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
    std::mt19937 rng(20261219);
    const std::vector<std::string> names = {"plain.td4",      "comma, here.td4", "say \"hi\".td4",
                                            "two\nlines.td4", "caf\xe9.td4",     "broken.td4",
                                            "maze.td4",       "missing.td4",     "last.td4"};
    for (const std::string& name : names) {
        if (name == "broken.td4")
            dir.Write(name, {0x05});
        else if (name == "maze.td4")
            dir.Write(name, td4::EncodeDesign({.rideType = 20, .segments = {{4, 0}, {4, 0}}}));
        else if (name != "missing.td4")
            dir.Write(name, td4::EncodeDesign(td4::RandomDesign(rng)));
    }
    std::vector<Row> expected = {HeaderRow()};
    for (const std::string& name : names) {
        if (name == "broken.td4")
            expected.push_back(ErrorRow(name, "Unexpected file format.", "unexpected-format"));
        else if (name == "missing.td4")
            expected.push_back(ErrorRow(name, "Cannot open missing.td4. No such file or directory.",
                                        "cannot-open"));
        else
            expected.push_back(DesignRow(name, 17));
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
    EXPECT_EQ(Parse(both.out),
              HexRows({HeaderRow(), DesignRow("b.td4", 1), DesignRow("a.td4", 1)}));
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
