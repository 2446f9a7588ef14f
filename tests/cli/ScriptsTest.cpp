// korvane-list for scripts: JSON lines read back by a real JSON parser (jq) and held against
// the text listing and the profile; --output-dir; "-" as FILE and as OUT.
#include "cli/ListerRun.h"

#include "document/OpenDocument.h"
#include "profile/ElevationProfile.h"
#include "profile/ProfileSvg.h"
#include "support/ExampleDesigns.h"
#include "support/RandomDesigns.h"
#include "support/Td4Encoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <set>
#include <sstream>

namespace {

// Begin station and a climb of one step.
const td4::Design kClimb = {
    .rideType = 0, .vehicleType = 2, .operatingMode = 0, .segments = {{0x02, 0x08}, {0x06, 0x00}}};

class ScriptsTest : public ::testing::Test {
protected:
    // jq's output for filter on json, which must parse.
    std::string Jq(const std::string& filter, const std::string& json) {
        const std::string input = dir.Write("jq-input.json", {json.begin(), json.end()});
        const Result r = RunProgram(dir, "jq", {"-r", filter, input});
        EXPECT_EQ(r.status, 0) << "jq " << filter << ": " << r.err << "\non: " << json;
        return r.out;
    }
    // Whether filter holds for json, as jq -e says.
    bool JqHolds(const std::string& filter, const std::string& json) {
        const std::string input = dir.Write("jq-input.json", {json.begin(), json.end()});
        const Result r = RunProgram(dir, "jq", {"-e", filter, input});
        EXPECT_NE(r.status, 2) << r.err;
        EXPECT_NE(r.status, 3) << "jq " << filter << ": " << r.err;
        return r.status == 0;
    }
    std::string Write(const std::string& name, const td4::Design& design) {
        return dir.Write(name, td4::EncodeDesign(design));
    }
    Result ListHere(const Args& args, const std::string& stdinPath = "") {
        return List(dir, args, "", dir.path().string(), kCreate, stdinPath);
    }
    // The lister run here with the allocation numbered nFailing (from 1) failing, or with none
    // failing and the count of its allocations written into dir/count (nFailing 0).
    ChildResult ListFailingAllocation(const Args& args, long nFailing) {
        ChildOptions options;
        options.strCwd = dir.path().string();
        options.environment = {std::string("LD_PRELOAD=") + KORVANE_FAILING_NEW_PATH,
                               nFailing == 0 ? "KORVANE_COUNT_NEW_INTO=" + dir.File("count")
                                             : "KORVANE_FAIL_NEW_AT=" + std::to_string(nFailing)};
        return RunChild(KORVANE_LIST_PATH, args, dir.path().string(), options);
    }
    long CountAllocations(const Args& args) {
        const ChildResult r = ListFailingAllocation(args, 0);
        EXPECT_EQ(r.nExitStatus, 0) << r.err;
        const long nAllocations = std::stol(ReadText(dir.File("count")));
        EXPECT_GT(nAllocations, 0);
        return nAllocations;
    }

    // The JSON line of file compared with its text listing and its profile, for nStart.
    void ExpectJsonAgrees(const std::string& file, int nStart) {
        const std::string e = std::to_string(nStart);
        const Result text = List(dir, {"-e", e, file});
        const Result json = List(dir, {"--format=json", "-e", e, file});
        ASSERT_EQ(text.status, 0) << text.err;
        ASSERT_EQ(json.status, 0) << json.err;
        ASSERT_TRUE(json.out.ends_with("}\n"));
        EXPECT_EQ(json.out.find('\n'), json.out.size() - 1);

        // The header, then every "text" as the listing's own line.
        const std::vector<std::string> listing = Lines(text.out);
        ASSERT_GE(listing.size(), 5u);
        const std::vector<std::string> header =
            Lines(Jq(R"jq("Filename:\t" + .name, "Ride Type:\t" + .ride_type.name,
                  "Vehicle Type:\t" + .vehicle_type.name, "Operating Mode:\t" +
                  .operating_mode.name, "", .lines[].text)jq",
                     json.out));
        EXPECT_EQ(header, listing);

        RecordingMessageBox messages;
        CKorvaneDoc doc(messages);
        ASSERT_EQ(OnOpenDocument(doc, file), OpenResult::opened);
        const CElevationProfile profile(doc, nStart);
        std::string expected;
        for (std::int32_t k = 0; k < profile.GetLineCount(); ++k) {
            const PROFILE_LINE line = profile.GetLine(k);
            const char* pszRange = line.mark == ElevationMark::tooHigh  ? "too high"
                                   : line.mark == ElevationMark::tooLow ? "too low"
                                                                        : "ok";
            expected += std::to_string(line.nFirstSegment + 1) + " " +
                        std::to_string(line.nLastSegment + 1) + " " +
                        std::to_string(line.nLastSegment - line.nFirstSegment + 1) + " " +
                        std::to_string(line.nStartElevation) + " " +
                        std::to_string(line.nEndElevation) + " " + pszRange + "\n";
        }
        EXPECT_EQ(Jq(R"jq(.lines[] | "\(.first) \(.last) \(.count) \(.start) \(.end) \(.range)")jq",
                     json.out),
                  expected);
        const PROFILE_SUMMARY& s = profile.GetSummary();
        EXPECT_EQ(Jq(R"jq(.summary | if . == null then "null" else
                        "\(.lowest) \(.highest) \(.too_high_segments) \(.too_low_segments) \(.chain_lift_segments) \(.station_segments)" end)jq",
                     json.out),
                  profile.HasSegments()
                      ? std::to_string(s.nLowest) + " " + std::to_string(s.nHighest) + " " +
                            std::to_string(s.nTooHighSegments) + " " +
                            std::to_string(s.nTooLowSegments) + " " +
                            std::to_string(s.nChainLiftSegments) + " " +
                            std::to_string(s.nStationSegments) + "\n"
                      : "null\n");
        // Every figure under its key, the old keys first in their old order.
        std::string strKeys = "lowest highest too_high_segments too_low_segments "
                              "chain_lift_segments station_segments";
        std::string strFigures;
        for (const FIGURE_VALUE& v : FigureValues(profile.GetFigures())) {
            if (strKeys.find(std::string(v.key) + " ") == std::string::npos &&
                !strKeys.ends_with(v.key))
                strKeys += " " + std::string(v.key);
            strFigures += std::string(v.key) + "=" +
                          (v.bYesNo ? (v.nValue ? "true" : "false") : std::to_string(v.nValue)) +
                          "\n";
        }
        if (profile.HasSegments()) {
            EXPECT_EQ(Jq(R"jq(.summary | keys_unsorted | join(" "))jq", json.out), strKeys + "\n");
            EXPECT_EQ(Jq(R"jq(.summary | to_entries | sort_by(.key)[] | "\(.key)=\(.value)")jq",
                         json.out),
                      [&] {
                          std::vector<std::string> lines = Lines(strFigures);
                          std::sort(lines.begin(), lines.end());
                          std::string sorted;
                          for (const std::string& line : lines)
                              sorted += line + "\n";
                          return sorted;
                      }());
        }
        EXPECT_EQ(
            Jq(R"jq("\(.segment_count) \(.start_elevation) \(.checksum.computed) \(.checksum.matches)")jq",
               json.out),
            std::to_string(doc.m_nSegments) + " " + e + " " + std::to_string(doc.m_dwChecksum) +
                " true\n");
    }

    TempDir dir;
};

} // namespace

TEST_F(ScriptsTest, JsonOfSamplesAndRandomDesignsAgreesWithTextAndProfile) {
    const std::string samples = std::getenv("KORVANE_SAMPLES");
    for (const char* name : {"small-coaster.td4", "hedge-maze.td4", "station-rotated.td4"}) {
        SCOPED_TRACE(name);
        for (int nStart : {1, 50})
            ExpectJsonAgrees(samples + "/" + name, nStart);
    }
    // The fixed seed gives the same designs on each run, so the number in the trace is enough to
    // find a failing one again. Design and start elevation draw from the same generator: one more
    // draw anywhere changes all that follow.
    std::mt19937 rng(20261218);
    for (int nDesign = 0; nDesign < 40; ++nDesign) {
        SCOPED_TRACE("design " + std::to_string(nDesign));
        const std::string file = Write("random.td4", td4::RandomDesign(rng));
        // The remainder is 0 to 60, so the start is 1 to 61. A level line at 61 is still "ok" and
        // 62 is "too high", so the range reaches up to the last level that is in range.
        ExpectJsonAgrees(file, 1 + static_cast<int>(rng() % 61));
        // A failed ASSERT in the helper returns from the helper only. Without this check the loop
        // would go on to the next design and write over the random.td4 that failed.
        if (HasFatalFailure())
            return;
    }
}

// Every figure under its own key, in the JSON summary and in the table's row, against the
// numbers worked out by hand beside each design.
TEST_F(ScriptsTest, FiguresUnderTheirOwnNames) {
    const struct {
        const char* name;
        const td4::Design& design;
        const char* start;
        const char* summary;
        const char* row; // from the segment count on
    } cases[] = {
        {"rise.td4", examples::kRiseAndFall, "10",
         R"({"lowest":5,"highest":18,"too_high_segments":0,"too_low_segments":0,)"
         R"("chain_lift_segments":2,"station_segments":2,"lines":13,"above_start":8,)"
         R"("below_start":5,"climb":11,"descent":15,"drops":3,"largest_drop":8,)"
         R"("ends_at_start":false,"brake_segments":1,"booster_segments":1})",
         "15,13,5,18,8,5,11,15,3,8,false,0,0,2,2,1,1"},
        {"dip.td4", examples::kDipBelowTheBand, "3",
         R"({"lowest":-1,"highest":9,"too_high_segments":0,"too_low_segments":4,)"
         R"("chain_lift_segments":2,"station_segments":0,"lines":6,"above_start":6,)"
         R"("below_start":4,"climb":10,"descent":10,"drops":2,"largest_drop":6,)"
         R"("ends_at_start":true,"brake_segments":0,"booster_segments":0})",
         "8,6,-1,9,6,4,10,10,2,6,true,0,4,0,2,0,0"},
        {"drop.td4", examples::kClimbAndDrop, "58",
         R"({"lowest":56,"highest":62,"too_high_segments":5,"too_low_segments":0,)"
         R"("chain_lift_segments":4,"station_segments":0,"lines":6,"above_start":4,)"
         R"("below_start":2,"climb":4,"descent":6,"drops":1,"largest_drop":6,)"
         R"("ends_at_start":false,"brake_segments":0,"booster_segments":0})",
         "9,6,56,62,4,2,4,6,1,6,false,5,0,0,4,0,0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Write(c.name, c.design);
        const Result json = ListHere({"--format=json", "-e", c.start, c.name});
        EXPECT_EQ(json.status, 0) << json.err;
        EXPECT_TRUE(json.out.ends_with(",\"summary\":" + std::string(c.summary) + "}\n"))
            << json.out;
        const Result csv = ListHere({"--format=csv", "-e", c.start, c.name});
        EXPECT_EQ(csv.status, 0) << csv.err;
        EXPECT_EQ(csv.out.substr(csv.out.find("\r\n") + 2),
                  std::string(c.name) + "," + c.name +
                      ",true,Wooden Roller Coaster,Roller Coaster Train,Normal Mode," + c.start +
                      "," + c.row + ",,\r\n");
    }
}

// One line per FILE in argument order, the cases a script meets, each checked by jq -e.
TEST_F(ScriptsTest, JsonCases) {
    Write("climb.td4", kClimb);
    Write("maze.td4", {.rideType = 20, .segments = {{0x02, 0x08}, {0x06, 0x00}, {0x04, 0x00}}});
    dir.Write("empty.td4", {});
    Write("Line.td4", examples::kUnnamedHeaderBytes);
    Write("caf\xe9 \"q\".td4", kClimb);
    const td4::Bytes encoded = td4::EncodeGroups(td4::MakeImage(kClimb));
    dir.Write("mismatch.td4", td4::WithTrailer(encoded, 0x12345678));
    const std::string computed = std::to_string(td4::Checksum(encoded));

    struct Case {
        Args args;
        int status;
        std::string err;                  // the whole of standard error
        std::vector<std::string> filters; // one for each line, in order
    };
    const Case cases[] = {
        {{"missing.td4", "climb.td4"},
         1,
         "korvane-list: missing.td4: Cannot open missing.td4. No such file or directory.\n",
         {R"jq(. == {"file": "missing.td4",
                   "error": "Cannot open missing.td4. No such file or directory.",
                   "code": "cannot-open"})jq",
          R"jq(.file == "climb.td4" and .name == "climb.td4" and (.lines | length) == 2)jq"}},
        {{"mismatch.td4"},
         0,
         "korvane-list: mismatch.td4: Checksum calculation failed. Expected = 0x12345678 "
         "Actual = 0x" +
             [&] {
                 char sz[16];
                 std::snprintf(sz, sizeof sz, "%08x", td4::Checksum(encoded));
                 return std::string(sz);
             }() +
             "\n",
         {R"jq(.checksum == {"stored": 305419896, "computed": )jq" + computed +
          R"jq(, "matches": false} and (.lines | length) == 2)jq"}},
        {{"maze.td4"},
         0,
         "",
         {R"jq(.ride_type == {"code": 20, "name": "Hedge Maze"} and .segment_count == 3
             and .lines == [] and .summary == null)jq"}},
        {{"empty.td4"},
         1,
         "korvane-list: empty.td4: empty file\n",
         {R"jq(. == {"file": "empty.td4", "error": "empty file", "code": "empty"})jq"}},
        {{"-e", "61", "Line.td4"},
         0,
         "",
         {R"jq(.ride_type == {"code": 5, "name": "Miniature Railroad"}
             and .vehicle_type == {"code": 74, "name": "Unknown (4ah)"}
             and .operating_mode == {"code": 34, "name": "Unknown (22h)"}
             and .lines[2] == {"first": 4, "last": 4, "count": 1, "type": 101, "name": "",
                               "start": 61, "end": 61, "range": "ok", "text": "0004\t\t\t (61)"})jq"}},
        {{"-e", "61", "climb.td4"},
         0,
         "",
         {R"jq(.lines[1] == {"first": 2, "last": 2, "count": 1, "type": 6, "name": "Level to up",
                           "start": 61, "end": 62, "range": "too high",
                           "text": "0002\t\t\tLevel to up (TOO HIGH!)"}
             and .summary.too_high_segments == 1 and .summary.highest == 62)jq"}},
        {{"caf\xe9 \"q\".td4"},
         0,
         "",
         {R"jq(.file == "caf\ufffd \"q\".td4" and .name == .file)jq"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        Args args = c.args;
        args.insert(args.begin(), "--format=json");
        const Result r = ListHere(args);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(r.out.find('\r'), std::string::npos);
        const std::vector<std::string> lines = Lines(r.out);
        ASSERT_EQ(lines.size(), c.filters.size()) << r.out;
        for (std::size_t k = 0; k < lines.size(); ++k)
            EXPECT_TRUE(JqHolds(c.filters[k], lines[k])) << c.filters[k] << "\non: " << lines[k];
    }
}

TEST_F(ScriptsTest, OutputDirWritesEachFormatUnderTheDesignsName) {
    fs::create_directory(dir.path() / "out");
    Write("a.td4", kClimb);
    Write("B.TD4", examples::kClimbAndDrop);
    Write("plain", kClimb);
    Write("twice.td4.Td4", kClimb);
    const Args files = {"a.td4", "B.TD4", "plain", "twice.td4.Td4"};
    // One ending .td4 is taken off, in upper or lower case: "B.TD4" becomes "B" and
    // "twice.td4.Td4" keeps its inner "twice.td4". A name without the ending, "plain", is used
    // whole.
    const std::string names[] = {"a", "B", "plain", "twice.td4"};
    const struct {
        std::string format;
        std::string extension;
    } formats[] = {{"text", ".txt"}, {"json", ".json"}, {"svg", ".svg"}};
    std::set<std::string> expectedNames;
    for (const auto& f : formats) {
        SCOPED_TRACE(f.format);
        Args args = {"-e", "9", "--format", f.format, "--output-dir", "out"};
        args.insert(args.end(), files.begin(), files.end());
        const Result r = ListHere(args);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.out + r.err, "");
        for (std::size_t k = 0; k < files.size(); ++k) {
            SCOPED_TRACE(files[k]);
            // Exactly what -o writes.
            const std::string one = dir.File("one");
            // The same design is written alone with -o as the reference, so this test need not
            // know the formats' contents, line endings included.
            EXPECT_EQ(ListHere({"-e", "9", "--format=" + f.format, "-o", one, files[k]}).status, 0);
            EXPECT_EQ(ReadText(dir.File("out/" + names[k] + f.extension)), ReadText(one));
            expectedNames.insert(names[k] + f.extension);
        }
    }
    // The set must be equal, not just contained: four names in three formats make twelve files,
    // and a leftover temporary file would show up here.
    EXPECT_EQ(FileNames(dir.path() / "out"), expectedNames);
    EXPECT_TRUE(ReadText(dir.File("out/a.txt")).starts_with("Filename:\ta.td4\r\n"));
}

// Two FILEs of one NAME: the second is refused naming both, the first one's output stays,
// and the FILEs after it are still written.
TEST_F(ScriptsTest, OutputDirRefusesTheSecondFileOfOneName) {
    fs::create_directories(dir.path() / "x");
    fs::create_directories(dir.path() / "y");
    fs::create_directories(dir.path() / "out");
    // Both names come down to "a" once the ending is taken off, so both lead to out/a.txt. The
    // designs differ, so a second write would change the text compared below.
    Write("x/a.td4", kClimb);
    Write("y/a.TD4", examples::kClimbAndDrop);
    Write("c.td4", kClimb);
    const Result r = ListHere({"--output-dir", "out/", "x/a.td4", "y/a.TD4", "c.td4"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "korvane-list: y/a.TD4: out/a.txt is already the output of x/a.td4\n");
    EXPECT_TRUE(ReadText(dir.File("out/a.txt")).starts_with("Filename:\ta.td4\r\n"));
    // On standard output the listing ends its lines with "\n" and in a file with "\r\n", so the
    // expected text is converted first.
    EXPECT_EQ(ReadText(dir.File("out/a.txt")), Crlf(ListHere({"x/a.td4"}).out));
    EXPECT_EQ(FileNames(dir.path() / "out"), (std::set<std::string>{"a.txt", "c.txt"}));
}

// DIR is the designs' own folder, where names of outputs already lead elsewhere: no design
// is written, listed or not, and none is created; a name that is a second link of a design
// is replaced as a name, the design keeping its bytes.
TEST_F(ScriptsTest, OutputDirInTheDesignsFolderWritesNoDesign) {
    fs::create_directory(dir.path() / "d");
    // These five hold the same design, so one copy of the bytes serves to check them all
    // afterwards. h.td4 below holds another one, so that its listing differs.
    for (const char* name : {"d/a.td4", "d/b.td4", "d/c.td4", "d/e.TD4", "d/other.td4"})
        Write(name, kClimb);
    Write("d/h.td4", examples::kClimbAndDrop);
    // A relative target is resolved from the folder of the link, so "b.td4" means d/b.td4. The
    // third link dangles: opening it for writing would create d/new.td4.
    fs::create_symlink("b.td4", dir.File("d/a.txt"));     // to a FILE
    fs::create_symlink("other.td4", dir.File("d/b.txt")); // to a design not listed
    fs::create_symlink("new.td4", dir.File("d/c.txt"));   // to a design it would create
    // Both names lead to one file, so writing into h.txt in place would overwrite other.td4.
    // Replacing the name leaves the design's bytes alone.
    fs::create_hard_link(dir.File("d/other.td4"), dir.File("d/h.txt"));
    const td4::Bytes design = ReadBytes(dir.File("d/a.td4"));

    const Result r =
        ListHere({"--output-dir", "d", "d/a.td4", "d/b.td4", "d/c.td4", "d/e.TD4", "d/h.td4"});
    EXPECT_EQ(r.status, 1);
    // Three FILEs are refused in argument order, and the other two, e.TD4 and h.td4, are still
    // written. A link to a listed FILE gets the input-is-output message, the links to other
    // designs the second one, whether their target exists or not.
    EXPECT_EQ(r.err,
              "korvane-list: d/a.txt: Error creating output file: input file is output file\n"
              "korvane-list: d/b.txt: Error creating output file: a track design file is "
              "never written\n"
              "korvane-list: d/c.txt: Error creating output file: a track design file is "
              "never written\n");
    for (const char* name : {"d/a.td4", "d/b.td4", "d/c.td4", "d/e.TD4", "d/other.td4"})
        EXPECT_EQ(ReadBytes(dir.File(name)), design) << name;
    // No new.td4 in the set: the dangling link was not followed to create a design.
    EXPECT_EQ(FileNames(dir.path() / "d"),
              (std::set<std::string>{"a.td4", "a.txt", "b.td4", "b.txt", "c.td4", "c.txt", "e.TD4",
                                     "e.txt", "h.td4", "h.txt", "other.td4"}));
    EXPECT_TRUE(fs::is_symlink(dir.File("d/a.txt")));
    EXPECT_EQ(ReadText(dir.File("d/e.txt")), Crlf(ListHere({"d/e.TD4"}).out));
    EXPECT_EQ(ReadText(dir.File("d/h.txt")), Crlf(ListHere({"d/h.td4"}).out));
}

TEST_F(ScriptsTest, StandardInputAndOutput) {
    const std::string climb = Write("climb.td4", kClimb);
    const std::string listing = ListHere({"-e", "3", "climb.td4"}).out;
    const std::string fromStdin = "Filename:\t-" + listing.substr(listing.find('\n'));

    Result r = ListHere({"-e", "3", "-"}, climb);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, fromStdin);
    r = ListHere({"--format=json", "-"}, climb);
    EXPECT_TRUE(JqHolds(R"jq(.file == "-" and .name == "-" and (.lines | length) == 2)jq", r.out));
    r = ListHere({"--format=svg", "-o", "stdin.svg", "-"}, climb);
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(ReadText(dir.File("stdin.svg")).find("<title>-</title>"), std::string::npos);
    // Nothing on standard input is no design: `zcat x.gz | korvane-list -` fails with zcat.
    r = ListHere({"-"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "korvane-list: -: empty file\n");

    // "-o -": the bytes of -o, on standard output; no file named "-".
    r = ListHere({"-e", "3", "-o", "-", "climb.td4"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, Crlf(listing));
    r = ListHere({"-o", "-", "--format=json", "-"}, climb);
    EXPECT_EQ(r.out, ListHere({"--format=json", "-"}, climb).out);
    EXPECT_FALSE(fs::exists(dir.File("-")));

    // Standard input is a design too: standard output onto its file is refused.
    for (const Args& args : {Args{"-"}, Args{"-o", "-", "-"}, Args{"--format=json", "-"}}) {
        SCOPED_TRACE(::testing::PrintToString(args));
        r = List(dir, args, climb, "", O_RDWR, climb);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, "korvane-list: -: input file is output file\n");
        EXPECT_EQ(ReadBytes(climb), td4::EncodeDesign(kClimb));
    }
}

// Standard input is held in memory under the cap a file's image has: input that could only
// expand past it fails as that file fails, with the message of an image past the cap.
TEST_F(ScriptsTest, StandardInputUnderTheImageCap) {
    td4::Bytes bytes;
    while (bytes.size() < 2 * std::size_t{CKorvaneDoc::kMaxDataAlloc} + 16) {
        bytes.push_back(0x00); // a literal group of one byte: two bytes of file, one of image
        bytes.push_back(0x01);
    }
    const std::string big = dir.Write("big.td4", bytes);
    Result r = ListHere({"-"}, big);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "korvane-list: -: Failed to open document.\n");
    r = ListHere({"--format=json", "-"}, big);
    EXPECT_EQ(r.out,
              "{\"file\":\"-\",\"error\":\"Failed to open document.\",\"code\":\"too-large\"}\n");
}

// Under memory pressure every line of standard output is still one whole JSON object in the
// order of the FILEs: a design too large for the memory there is gives its error object, and
// the next FILE's object starts a line of its own. The limits sweep from where not even the
// design can be read to where all of it can.
TEST_F(ScriptsTest, JsonLinesStayWholeUnderMemoryPressure) {
    if (kAddressSanitizer)
        GTEST_SKIP() << "AddressSanitizer needs more address space than any limit here";
    // Four million level segments, one listing line: a small file and a small output, but a
    // document of some 60 MiB.
    td4::Design big{.rideType = 15, .segments = {}};
    big.segments.assign(4'000'000, {0, 0});
    Write("big.td4", big);
    Write("small.td4", kClimb);
    constexpr const char* kCheck = R"py(
import json, sys
for line in open(sys.argv[1], encoding='utf-8'):
    o = json.loads(line)
    print(o['file'], 'summary' if 'summary' in o else 'error ' + o['code'])
)py";
    bool bWhole = false;
    std::set<std::string> seen;
    for (std::uint64_t nMiB = 24; nMiB <= 256 && !bWhole; nMiB += 8) {
        SCOPED_TRACE(std::to_string(nMiB) + " MiB");
        ChildOptions options;
        options.strCwd = dir.path().string();
        options.nAddressSpaceLimit = nMiB << 20;
        const ChildResult r = RunChild(KORVANE_LIST_PATH, {"--format=json", "big.td4", "small.td4"},
                                       dir.path().string(), options);
        ASSERT_TRUE(r.bExited) << Describe(r);
        if (r.nExitStatus == 127 || r.out.empty())
            continue; // too little even to start the program
        const std::string lines = dir.Write("lines.json", {r.out.begin(), r.out.end()});
        const Result parsed = RunProgram(dir, "python3", {"-c", kCheck, lines});
        ASSERT_EQ(parsed.status, 0) << "not one whole object a line:\n"
                                    << r.out << "\n"
                                    << parsed.err;
        const std::vector<std::string> got = Lines(parsed.out);
        ASSERT_EQ(got.size(), 2u) << r.out;
        EXPECT_EQ(got[1], "small.td4 summary");
        seen.insert(got[0]);
        bWhole = got[0] == "big.td4 summary";
        EXPECT_EQ(r.nExitStatus, bWhole ? 0 : 1) << r.err;
    }
    EXPECT_TRUE(bWhole) << "the design was never listed whole";
    EXPECT_TRUE(seen.count("big.td4 error too-large")) << "no limit was tight enough";
}

// Memory that runs out at any one allocation of a run, in the open, in the object or the row,
// or in writing them: every line of standard output is still one whole JSON object or CSV row,
// one for each FILE in their order, and a design that memory could not hold gets an error of
// its own. A run counts its allocations; each run after it fails the next one of the same work.
TEST_F(ScriptsTest, EveryFileKeepsItsLineWhereverMemoryRunsOut) {
    if (kAddressSanitizer)
        GTEST_SKIP() << "AddressSanitizer keeps operator new to itself";
    Write("rise.td4", examples::kRiseAndFall);
    Write("drop.td4", examples::kClimbAndDrop);
    // For each output file, a line "-" and then each FILE's line as "FILE summary" or "FILE
    // error CODE MESSAGE"; the table's header is checked and left out.
    constexpr const char* kCheck = R"py(
import csv, json, sys
for path in sys.argv[2:]:
    print('-')
    text = open(path, encoding='utf-8', newline='').read()
    if sys.argv[1] == 'json':
        for line in text.splitlines():
            o = json.loads(line)
            print(o['file'], 'summary' if 'summary' in o else 'error %s %s' % (o['code'], o['error']))
    elif text:
        rows = list(csv.reader(text.splitlines(), strict=True))
        assert rows[0][0] == 'file' and all(len(row) == len(rows[0]) for row in rows), text
        for row in rows[1:]:
            print(row[0], 'error %s %s' % (row[25], row[24]) if row[25] else 'summary')
)py";
    const struct {
        const char* format;
        std::vector<std::string> mustSee; // the lines some failed allocation must give
    } cases[] = {
        {"json",
         {"rise.td4 error too-large Failed to open document.",
          "rise.td4 error too-large Error writing output file", // read, but no object
          "drop.td4 error too-large Failed to open document.",
          "drop.td4 error too-large Error writing output file"}},
        {"csv",
         {"rise.td4 error too-large Failed to open document.",
          "drop.td4 error too-large Failed to open document."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        const Args args = {std::string("--format=") + c.format, "rise.td4", "drop.td4"};
        const long nAllocations = CountAllocations(args);
        std::vector<ChildResult> runs;
        Args check = {"-c", kCheck, c.format};
        for (long n = 1; n <= nAllocations; ++n) {
            runs.push_back(ListFailingAllocation(args, n));
            ASSERT_TRUE(runs.back().bExited) << Describe(runs.back());
            const std::string& out = runs.back().out;
            check.push_back(dir.Write("out-" + std::to_string(n), {out.begin(), out.end()}));
        }
        const Result parsed = RunProgram(dir, "python3", check);
        ASSERT_EQ(parsed.status, 0) << "not one whole line a FILE:\n" << parsed.err;
        std::vector<std::vector<std::string>> got;
        for (const std::string& line : Lines(parsed.out)) {
            if (line == "-")
                got.emplace_back();
            else
                got.back().push_back(line);
        }
        ASSERT_EQ(got.size(), runs.size());
        std::set<std::string> seen;
        for (std::size_t i = 0; i < runs.size(); ++i) {
            SCOPED_TRACE("allocation " + std::to_string(i + 1) + " failed:\n" + runs[i].out +
                         runs[i].err);
            if (got[i].empty()) { // memory ran out before the first FILE was read
                EXPECT_EQ(runs[i].nExitStatus, 1);
                EXPECT_NE(runs[i].err, "");
                continue;
            }
            ASSERT_EQ(got[i].size(), 2u);
            EXPECT_TRUE(got[i][0].starts_with("rise.td4 "));
            EXPECT_TRUE(got[i][1].starts_with("drop.td4 "));
            const bool bWhole = got[i][0].ends_with(" summary") && got[i][1].ends_with(" summary");
            EXPECT_EQ(runs[i].nExitStatus, bWhole ? 0 : 1);
            seen.insert(got[i].begin(), got[i].end());
        }
        for (const std::string& line : c.mustSee)
            EXPECT_TRUE(seen.count(line)) << "no failed allocation gave " << line;
    }
}

// The same for --output-dir: each FILE's output is written whole, or its failure is said of
// it or of its output; a FILE that memory ran out for never keeps the next from its output,
// and no temporary file is left.
TEST_F(ScriptsTest, EveryFileOfAFolderIsWrittenOrSaidWhereverMemoryRunsOut) {
    if (kAddressSanitizer)
        GTEST_SKIP() << "AddressSanitizer keeps operator new to itself";
    Write("rise.td4", examples::kRiseAndFall);
    Write("drop.td4", examples::kClimbAndDrop);
    const std::filesystem::path out = dir.path() / "out";
    std::filesystem::create_directory(out);
    const Args args = {"--output-dir", "out", "rise.td4", "drop.td4"};
    const long nAllocations = CountAllocations(args);
    const std::string rise = ReadText((out / "rise.txt").string());
    const std::string drop = ReadText((out / "drop.txt").string());
    for (long n = 1; n <= nAllocations; ++n) {
        std::filesystem::remove_all(out);
        std::filesystem::create_directory(out);
        const ChildResult r = ListFailingAllocation(args, n);
        SCOPED_TRACE("allocation " + std::to_string(n) + " failed:\n" + r.err);
        ASSERT_TRUE(r.bExited) << Describe(r);
        EXPECT_EQ(r.err.find("bad_alloc"), std::string::npos);
        std::set<std::string> written;
        for (const auto& entry : std::filesystem::directory_iterator(out))
            written.insert(entry.path().filename().string());
        // Memory that ran out before the first FILE was looked at.
        if (written.empty() && r.err == "korvane-list: Cannot allocate memory\n")
            continue;
        for (const auto& [name, text] :
             {std::pair<std::string, const std::string&>{"rise", rise}, {"drop", drop}}) {
            if (written.erase(name + ".txt") == 1)
                EXPECT_EQ(ReadText((out / (name + ".txt")).string()), text);
            else
                EXPECT_TRUE(r.err.find("korvane-list: " + name + ".td4: ") != std::string::npos ||
                            r.err.find("korvane-list: out/" + name + ".txt: ") != std::string::npos)
                    << name;
        }
        EXPECT_TRUE(written.empty()) << *written.begin();
        EXPECT_EQ(r.nExitStatus, r.err.empty() ? 0 : 1);
    }
}

// The profile as the SVG the core draws, titled with the file name, on standard output or
// into OUT; well-formed for xmllint.
TEST_F(ScriptsTest, SvgOfOneFile) {
    const std::string file = Write("drop.td4", examples::kClimbAndDrop);
    RecordingMessageBox messages;
    CKorvaneDoc doc(messages);
    ASSERT_EQ(OnOpenDocument(doc, file), OpenResult::opened);
    // The expected drawing is made in this process from the same file and start elevation. The
    // program must give it byte for byte, both on standard output and in OUT, so SVG has no change
    // of line endings between the two.
    const std::string svg = ProfileSvg(CElevationProfile(doc, 58), "drop.td4");

    // The start elevation is joined to its option here and separate in the run with -o below, as
    // is the format, so both spellings are covered.
    const Result r = ListHere({"--format=svg", "-e58", "drop.td4"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, svg);
    EXPECT_EQ(ListHere({"--format", "svg", "-e", "58", "-o", "drop.svg", "drop.td4"}).status, 0);
    EXPECT_EQ(ReadText(dir.File("drop.svg")), svg);
    // With --noout xmllint prints only its complaints, and status 0 means that the file parsed as
    // well-formed XML.
    const Result lint = RunProgram(dir, "xmllint", {"--noout", dir.File("drop.svg")});
    EXPECT_EQ(lint.status, 0) << lint.err;
}
