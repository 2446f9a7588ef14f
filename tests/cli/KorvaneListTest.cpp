// korvane-list as a person or a script meets it: the real program run as a process on real
// files, its standard output, standard error and exit status.
#include "cli/ListerRun.h"
#include "support/ExampleDesigns.h"
#include "support/ForkedCheck.h"
#include "support/Td4Encoder.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Begin station and a climb: the start elevation shows in both lines.
const td4::Design kClimb = {
    .rideType = 0, .vehicleType = 2, .operatingMode = 0, .segments = {{0x02, 0x08}, {0x06, 0x00}}};

std::string ClimbListing(const std::string& name, int nStart = 1) {
    return "Filename:\t" + name +
           "\n"
           "Ride Type:\tWooden Roller Coaster\n"
           "Vehicle Type:\tWooden Roller Coaster Train\n"
           "Operating Mode:\tNormal Mode\n"
           "\n"
           "0001\t\t\tBegin station [terminal] (" +
           std::to_string(nStart) + ")\n0002\t\t\tLevel to up (" + std::to_string(nStart) + "-" +
           std::to_string(nStart + 1) + ")\n";
}

// Enough lines to fill the output buffer several times over, so that a full disk is met
// while the listing is still being written.
td4::Design LongTrack() {
    td4::Design d = kClimb;
    for (int i = 0; i < 4000; ++i)
        d.segments.push_back({static_cast<std::uint8_t>(i % 2 ? 0x11 : 0x10), 0x00});
    return d;
}

class KorvaneListTest : public ::testing::Test {
protected:
    std::string Climb(const std::string& name = "climb.td4") {
        return dir.Write(name, td4::EncodeDesign(kClimb));
    }
    TempDir dir;
};

} // namespace

TEST_F(KorvaneListTest, UsageErrors) {
    const std::string f = Climb();
    const std::string out = dir.File("out.txt");
    struct Case {
        Args args;
        std::string firstLine;
    };
    const Case cases[] = {
        {{}, "korvane-list: no FILE given"},
        {{"-e", "x", f}, "korvane-list: -e: 'x' is not an integer from 1 to 61"},
        {{"-e", "", f}, "korvane-list: -e: '' is not an integer from 1 to 61"},
        {{"-e", "1.5", f}, "korvane-list: -e: '1.5' is not an integer from 1 to 61"},
        {{"-e5x", f}, "korvane-list: -e: '5x' is not an integer from 1 to 61"},
        {{"-e", "0", f}, "korvane-list: -e: '0' is not an integer from 1 to 61"},
        {{"-e", "70", f}, "korvane-list: -e: '70' is not an integer from 1 to 61"},
        {{"--start-elevation=62", f},
         "korvane-list: --start-elevation: '62' is not an integer from 1 to 61"},
        {{"--start-elevation", "-1", f},
         "korvane-list: --start-elevation: '-1' is not an integer from 1 to 61"},
        {{"-e", "99999999999999999999", f},
         "korvane-list: -e: '99999999999999999999' is not an integer from 1 to 61"},
        {{"-e", "1\x1b[2J", f}, "korvane-list: -e: '1\\x1b[2J' is not an integer from 1 to 61"},
        {{"--format=xml", f}, "korvane-list: --format: 'xml' is not one of text, json, csv, svg"},
        {{"--format", "JSON", f},
         "korvane-list: --format: 'JSON' is not one of text, json, csv, svg"},
        {{f, "--format"}, "korvane-list: option '--format' needs a value"},
        {{"--format=svg", f, f},
         "korvane-list: --format=svg takes exactly one FILE, or --output-dir"},
        {{"-o", out, "--output-dir", dir.File("d"), f},
         "korvane-list: --output and --output-dir do not go together"},
        {{"--output-dir=", f}, "korvane-list: --output-dir: needs a folder name"},
        {{"--output-dir", dir.File("d"), "-"},
         "korvane-list: --output-dir: standard input has no name to name its output by"},
        {{"-f", "json", f}, "korvane-list: unknown option '-f'"},
        {{f, "-e"}, "korvane-list: option '-e' needs a value"},
        {{"-x", f}, "korvane-list: unknown option '-x'"},
        {{"--elevation=3", f}, "korvane-list: unknown option '--elevation=3'"},
        {{"-o", out, f, f}, "korvane-list: --output takes exactly one FILE"},
        {{"--format=csv", "--output-dir", dir.path().string(), f},
         "korvane-list: --format=csv makes one table: use --output, not --output-dir"},
        {{"-o", "", f}, "korvane-list: option '-o' needs a file name"},
        {{"--output", "", f}, "korvane-list: option '--output' needs a file name"},
        {{"--output=", f}, "korvane-list: option '--output=' needs a file name"},
        {{"-o", out}, "korvane-list: no FILE given"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        Result r = List(dir, c.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(FirstLine(r.err), c.firstLine);
        EXPECT_NE(r.err.find("Usage: korvane-list"), std::string::npos);
        EXPECT_EQ(r.out, "");
        EXPECT_FALSE(fs::exists(out));
    }
}

TEST_F(KorvaneListTest, OptionFormsAndHelp) {
    const std::string f = Climb();
    const std::string out = dir.File("out.txt");
    const Args elevationForms[] = {
        {"-e", "5", f},
        {"-e5", f},
        {"--start-elevation", "5", f},
        {"--start-elevation=5", f},
        {f, "-e", "5"},
        {"-e", " +5\t", f},
    };
    for (const Args& args : elevationForms) {
        SCOPED_TRACE(::testing::PrintToString(args));
        Result r = List(dir, args);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.out, ClimbListing("climb.td4", 5));
    }
    const Args outputForms[] = {
        {"-o", out, f},
        {"-o" + out, f},
        {"--output", out, f},
        {"--output=" + out, f},
    };
    for (const Args& args : outputForms) {
        SCOPED_TRACE(::testing::PrintToString(args));
        fs::remove(out);
        Result r = List(dir, args);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err + r.out, "");
        EXPECT_EQ(ReadText(out), Crlf(ClimbListing("climb.td4")));
    }

    // "--" ends the options, so a file whose name begins with "-" can be listed.
    Climb("-e.td4");
    Result r = List(dir, {"--", "-e.td4"}, "", dir.path().string());
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, ClimbListing("-e.td4"));

    r = List(dir, {"--version"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "Vyx Track Korvane 0.4 beta\n");
    r = List(dir, {"--help"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(
        r.out,
        "Usage: korvane-list [-e N] [--format FORMAT] [-o OUT | --output-dir DIR] FILE...\n"
        "Writes the track listing of each track design FILE (.td4): its ride type, vehicle type\n"
        "and operating mode, then one numbered line per segment or run of like segments, with\n"
        "the elevations at which it starts and ends.\n"
        "\n"
        "  -e, --start-elevation N  elevation of the first segment, 1 to 61 (default 1)\n"
        "      --format FORMAT      text: the listing (the default); json: one JSON object per\n"
        "                           FILE, each on a line of its own; csv: one table of every\n"
        "                           FILE's header fields and figures, a header row and one row\n"
        "                           per FILE; svg: the elevation profile of the one FILE as an\n"
        "                           SVG picture\n"
        "  -o, --output OUT         write the output of the one FILE (with csv: of every FILE)\n"
        "                           into OUT, the listing with CR LF line ends as the desktop\n"
        "                           program's Export writes it; '-o -' writes the same bytes to\n"
        "                           standard output\n"
        "      --output-dir DIR     write the output of each FILE into DIR/NAME.txt, NAME.json\n"
        "                           or NAME.svg, NAME being its file name without \".td4\"\n"
        "                           (not with csv, which makes one table)\n"
        "  -h, --help               show this help and exit\n"
        "      --version            show the version and exit\n"
        "\n"
        "A FILE of '-' is standard input. Listings go to standard output, one empty line\n"
        "between two files. Messages go to standard error as 'korvane-list: FILE: message'.\n"
        "A FILE that cannot be read (an empty one included) gives a JSON object or a CSV row\n"
        "with its message and a code: cannot-open, unexpected-format, too-large, read-error or\n"
        "empty.\n"
        "Exit status: 0 when every FILE was listed (a checksum mismatch included), 1 when a\n"
        "FILE could not be read or its listing not written, 2 for a usage error.\n"
        "\n"
        "Examples:\n"
        "  korvane-list -e 10 *.td4\n"
        "  korvane-list --format=json *.td4 | jq '.file, .summary'\n"
        "  korvane-list --format=csv -o designs.csv *.td4\n"
        "  korvane-list --format=svg -o coaster.svg coaster.td4\n"
        "  korvane-list --output-dir listings *.td4\n"
        "  zcat coaster.td4.gz | korvane-list -\n");
    EXPECT_EQ(r.err, "");
}

// The manual pages name the version the programs print, both made from the one version of
// the build: the page's title line ends in "Vyx Track Korvane VERSION".
TEST_F(KorvaneListTest, ManualPagesShowTheVersionThatVersionPrints) {
#ifndef KORVANE_LIST_MAN_PAGE
    GTEST_SKIP() << "this build makes no manual pages";
#else
    Result r = List(dir, {"--version"});
    ASSERT_EQ(r.status, 0);
    ASSERT_TRUE(r.out.ends_with("\n")) << r.out;
    const std::string version = r.out.substr(0, r.out.size() - 1);
    for (const char* page : {KORVANE_LIST_MAN_PAGE, KORVANE_MAN_PAGE}) {
        SCOPED_TRACE(page);
        const std::string text = ReadText(page);
        const std::size_t at = text.find("\n.TH ");
        ASSERT_NE(at, std::string::npos) << "no title line";
        const std::string title = text.substr(at + 1, text.find('\n', at + 1) - at - 1);
        EXPECT_TRUE(title.ends_with(" \"" + version + "\" \"User Commands\"")) << title;
    }
#endif
}

TEST_F(KorvaneListTest, EachFileAlone) {
    const std::string good = Climb();
    const std::string missing = dir.File("missing.td4");
    const std::string folder = dir.File("folder.td4");
    fs::create_directory(folder);
    // A literal group that promises ten bytes where the file has five.
    const std::string truncated = dir.Write("truncated.td4", {0x09, 1, 2, 3, 4, 5});
    const td4::Bytes encoded = td4::EncodeGroups(td4::MakeImage(kClimb));
    const std::string mismatch = dir.Write("mismatch.td4", td4::WithTrailer(encoded, 0x12345678));
    char szMismatch[96];
    std::snprintf(szMismatch, sizeof szMismatch,
                  "Checksum calculation failed. Expected = 0x12345678 Actual = 0x%08x",
                  static_cast<unsigned>(td4::Checksum(encoded)));

    struct Case {
        std::string file;
        int status;
        std::string message; // after "korvane-list: FILE: "
        std::string out;
    };
    const Case cases[] = {
        {good, 0, "", ClimbListing("climb.td4")},
        {mismatch, 0, szMismatch, ClimbListing("mismatch.td4")},
        {missing, 1, "Cannot open " + missing + ". No such file or directory.", ""},
        {folder, 1, "Cannot open " + folder + ". Is a directory.", ""},
        {truncated, 1, "Unexpected file format.", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Result r = List(dir, {c.file});
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.err,
                  c.message.empty() ? "" : "korvane-list: " + c.file + ": " + c.message + "\n");
        EXPECT_EQ(r.out, c.out);
    }
}

TEST_F(KorvaneListTest, SeveralFilesOneFailing) {
    const std::string a = Climb("a.td4");
    const std::string missing = dir.File("missing.td4");
    const std::string b = Climb("b.td4");
    Result r = List(dir, {"-e", "7", a, missing, b});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "korvane-list: " + missing + ": Cannot open " + missing +
                         ". No such file or directory.\n");
    EXPECT_EQ(r.out, ClimbListing("a.td4", 7) + "\n" + ClimbListing("b.td4", 7));

    r = List(dir, {a, b});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, ClimbListing("a.td4") + "\n" + ClimbListing("b.td4"));
}

// The worked export: the "Filename:" line names the file only, whatever folder it is in.
TEST_F(KorvaneListTest, ExportOfLineTd4) {
    fs::create_directory(dir.path() / "Tracks");
    const std::string file =
        dir.Write("Tracks/Line.td4", td4::EncodeDesign(examples::kUnnamedHeaderBytes));
    const std::string& expected = examples::kUnnamedHeaderBytesExport;
    const std::string out = dir.File("Line.txt");
    Result r = List(dir, {"-o", out, file});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out + r.err, "");
    EXPECT_EQ(ReadText(out), expected);

    r = List(dir, {file});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(Crlf(r.out), expected);
}

// Each sample lists cleanly, and its output file is standard output with CR LF line ends.
TEST_F(KorvaneListTest, SamplesToFileAndStdout) {
    const std::string samples = std::getenv("KORVANE_SAMPLES");
    for (const char* name : {"small-coaster.td4", "hedge-maze.td4", "station-rotated.td4"}) {
        SCOPED_TRACE(name);
        const std::string file = samples + "/" + name;
        Result r = List(dir, {file});
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(FirstLine(r.out), std::string("Filename:\t") + name);
        const std::string out = dir.File("out.txt");
        Result rFile = List(dir, {"--output", out, file});
        EXPECT_EQ(rFile.status, 0);
        EXPECT_EQ(rFile.out + rFile.err, "");
        EXPECT_EQ(ReadText(out), Crlf(r.out));
    }
}

// The committed samples are the bytes their maker writes.
TEST_F(KorvaneListTest, SamplesMatchTheirMaker) {
    const std::string samples = std::getenv("KORVANE_SAMPLES");
    fs::create_directory(dir.path() / "made");
    Result r = RunProgram(dir, KORVANE_MAKE_SAMPLES_PATH, {dir.File("made")});
    ASSERT_EQ(r.status, 0) << r.err;
    int nFiles = 0;
    for (const auto& entry : fs::directory_iterator(dir.path() / "made")) {
        SCOPED_TRACE(entry.path().filename().string());
        EXPECT_EQ(ReadBytes(entry.path().string()),
                  ReadBytes(samples + "/" + entry.path().filename().string()));
        ++nFiles;
    }
    EXPECT_EQ(nFiles, 3);
}

// A track design file is never written: OUT that is FILE under any name is refused, and so
// is OUT that cannot be created. The input keeps its bytes.
TEST_F(KorvaneListTest, OutputNotCreated) {
    const std::string file = Climb();
    const td4::Bytes before = ReadBytes(file);
    fs::create_hard_link(file, dir.File("hard.td4"));
    fs::create_symlink(file, dir.File("soft.td4"));
    fs::create_directory(dir.File("folder"));
    const std::string same = "input file is output file";
    const struct {
        std::string out;
        std::string reason;
    } cases[] = {
        {file, same},
        {(dir.path() / "." / "climb.td4").string(), same},
        {dir.File("hard.td4"), same},
        {dir.File("soft.td4"), same},
        {dir.File("folder"), "Is a directory"},
        {dir.File("no-such-folder/out.txt"), "No such file or directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.out);
        Result r = List(dir, {"-o", c.out, file});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err,
                  "korvane-list: " + c.out + ": Error creating output file: " + c.reason + "\n");
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(ReadBytes(file), before);
    }

    // A FILE that cannot be read leaves an existing OUT as it was.
    const std::string out = dir.Write("keep.txt", {'k', 'e', 'e', 'p'});
    Result r = List(dir, {"-o", out, dir.File("missing.td4")});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(ReadText(out), "keep");
}

// Names with control characters: every message stays one line and sends the terminal
// nothing, the name's line feed, tab and escape written out; the listing keeps the bytes.
TEST_F(KorvaneListTest, ControlCharactersInNames) {
    const std::string raw = "a\nRide Type:\tx\x1b[31m.td4";
    const std::string shown = "a\\nRide Type:\\tx\\x1b[31m.td4";
    const std::string missing = dir.File(raw);
    const std::string missingShown = (dir.path() / shown).string();
    Result r = List(dir, {missing});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "korvane-list: " + missingShown + ": Cannot open " + missingShown +
                         ". No such file or directory.\n");

    const td4::Bytes encoded = td4::EncodeGroups(td4::MakeImage(kClimb));
    dir.Write(raw, td4::WithTrailer(encoded, 0x12345678));
    r = List(dir, {raw}, "", dir.path().string());
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.err.starts_with("korvane-list: " + shown + ": Checksum calculation failed. "))
        << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1);
    EXPECT_EQ(r.out, ClimbListing(raw));

    r = List(dir, {"-o", dir.File("no\x7f\rfolder/out.txt"), Climb()});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "korvane-list: " + dir.File("no\\x7f\\rfolder/out.txt") +
                         ": Error creating output file: No such file or directory\n");
    r = List(dir, {"-\x1b]0;x\a", raw});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(FirstLine(r.err), "korvane-list: unknown option '-\\x1b]0;x\\x07'");
}

// OUT gets the permissions any new file gets, 0666 less the umask, and an OUT that is
// replaced keeps its own.
TEST_F(KorvaneListTest, OutputPermissions) {
    const std::string file = Climb();
    const std::string out = dir.File("out.txt");
    const struct {
        mode_t umask;
        int nExisting; // the permissions of an existing OUT, -1 for none
        unsigned nExpected;
    } cases[] = {
        {022, -1, 0644}, {027, -1, 0640},   {077, -1, 0600},
        {002, -1, 0664}, {077, 0644, 0644}, {022, 0600, 0600},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "umask " << std::oct << c.umask << ", existing " << c.nExisting);
        fs::remove(out);
        if (c.nExisting >= 0) {
            dir.Write("out.txt", {'o'});
            ::chmod(out.c_str(), static_cast<mode_t>(c.nExisting));
        }
        const mode_t oldMask = ::umask(c.umask);
        const Result r = List(dir, {"-o", out, file});
        ::umask(oldMask);
        EXPECT_EQ(r.status, 0) << r.err;
        struct stat st {};
        ASSERT_EQ(::stat(out.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, c.nExpected);
        EXPECT_EQ(ReadText(out), Crlf(ClimbListing("climb.td4")));
    }
}

// Standard output onto one of the FILEs (`>> d.td4`, `1<> b.td4`, through a link) would
// write into a design: that FILE is refused as cat refuses it, and nothing is written at
// all, not even the listings of the other FILEs, which would land in the design too.
TEST_F(KorvaneListTest, StandardOutputOntoAnInput) {
    const std::string a = Climb("a.td4");
    const std::string b = Climb("b.td4");
    fs::create_symlink(b, dir.File("link.td4"));
    const td4::Bytes before = ReadBytes(b);
    const struct {
        Args args;
        int nFlags;
        std::string refused;
    } cases[] = {
        {{b}, O_WRONLY | O_APPEND, b},
        {{a, b}, O_RDWR, b},
        {{dir.File("link.td4")}, O_WRONLY | O_APPEND, dir.File("link.td4")},
        {{"-e", "5", b, a}, O_RDWR, b},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        const Result r = List(dir, c.args, b, "", c.nFlags);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, "korvane-list: " + c.refused + ": input file is output file\n");
        EXPECT_EQ(ReadBytes(b), before);
        EXPECT_EQ(ReadBytes(a), before);
    }
    // Standard output onto some other file is no concern of the lister's.
    const std::string other = dir.Write("other.txt", {'x'});
    EXPECT_EQ(List(dir, {a}, other, "", O_WRONLY | O_APPEND).status, 0);
    EXPECT_EQ(ReadText(other), "x" + ClimbListing("a.td4"));
}

// A full disk, met at the end (a short listing) or on the way (a long one), is reported
// once, as the desktop program's write failure: of OUT with the reason for -o, of the
// listing lost for standard output.
TEST_F(KorvaneListTest, FullDisk) {
    const std::string files[] = {Climb(), dir.Write("long.td4", td4::EncodeDesign(LongTrack()))};
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        Result r = List(dir, {"-o", "/dev/full", file});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err,
                  "korvane-list: /dev/full: Error writing output file: No space left on device\n");
        r = List(dir, {file}, "/dev/full");
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, "korvane-list: " + file + ": Error writing output file\n");
    }
}

// A link to FILE is swapped in and out of OUT's name while korvane-list -o runs again and
// again: a link to the design, then a file of its own. Whatever the moment, FILE keeps its
// bytes and nothing is left beside it.
TEST_F(KorvaneListTest, OutputRaceAgainstALinkSwappedIn) {
    fs::create_directory(dir.path() / "designs");
    const std::string file = dir.Write("designs/climb.td4", td4::EncodeDesign(kClimb));
    const td4::Bytes before = ReadBytes(file);
    const std::string out = dir.File("out.txt");
    const std::string link = dir.File("link.stage");
    const std::string plain = dir.File("plain.stage");
    std::atomic<bool> bStop{false};
    std::thread swapper([&] {
        std::error_code ec;
        while (!bStop) {
            fs::create_symlink(file, link, ec);
            fs::rename(link, out, ec);
            ::close(::open(plain.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644));
            fs::rename(plain, out, ec);
        }
    });
    std::set<int> statuses;
    int nRuns = 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (std::chrono::steady_clock::now() < end && ReadBytes(file) == before) {
        statuses.insert(List(dir, {"-o", out, file}).status);
        ++nRuns;
    }
    bStop = true;
    swapper.join();
    EXPECT_EQ(ReadBytes(file), before) << "after " << nRuns << " runs";
    RecordProperty("runs", nRuns);
    EXPECT_EQ(statuses, (std::set<int>{0, 1}));
    EXPECT_EQ(FileNames(dir.path() / "designs"), std::set<std::string>{"climb.td4"});
}

// A disk that fills up while -o writes: an existing OUT keeps its old bytes, a new OUT is
// not created, and nothing half-written is left in the folder.
TEST_F(KorvaneListTest, FullDiskKeepsTheOldOutput) {
    const std::string file = dir.Write("long.td4", td4::EncodeDesign(LongTrack()));
    const std::string disk = dir.File("disk");
    fs::create_directory(disk);
    const ForkedResult r = RunWritesOnAFullDisk(disk, [&](const std::string& out) {
        const Result run = List(dir, {"-o", out, file});
        return run.status == 1 ? std::string()
                               : "exit status " + std::to_string(run.status) + ", " + run.err;
    });
    if (r.bSkipped)
        GTEST_SKIP() << r.strWhy;
    EXPECT_TRUE(r.Passed()) << r.strWhy;
}
