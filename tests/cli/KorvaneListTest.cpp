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
#include <cctype>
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
    EXPECT_TRUE(r.out.starts_with("Usage: korvane-list ")) << r.out;
    EXPECT_EQ(r.err, "");
}

// Whether a text names an option as a word of its own: "--output" is not in "--output-dir",
// but is in "--output=OUT".
bool NamesOption(const std::string& text, const std::string& option) {
    const auto isWordChar = [](char c) { return c == '-' || c == '_' || std::isalnum(c) != 0; };
    for (std::size_t at = text.find(option); at != std::string::npos;
         at = text.find(option, at + 1)) {
        const std::size_t end = at + option.size();
        if ((at == 0 || !isWordChar(text[at - 1])) &&
            (end == text.size() || !isWordChar(text[end])))
            return true;
    }
    return false;
}

// A manual page's text with its escapes for a minus and for fonts taken out.
std::string ManualText(std::string text) {
    std::string plain;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == '-') {
            plain += '-';
            ++i;
        } else if (text[i] == '\\' && i + 2 < text.size() && text[i + 1] == 'f') {
            i += 2;
        } else if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == '&') {
            ++i;
        } else {
            plain += text[i];
        }
    }
    return plain;
}

// Every option the lister takes is in --help, in the manual page and in the completion. The
// options are found by asking the lister: every "-X" of one letter, and every "--name" its
// source spells, that it does not call an unknown option.
TEST_F(KorvaneListTest, EveryOptionIsInTheHelpTheManualAndTheCompletion) {
    std::set<std::string> candidates;
    for (char c = 'a'; c <= 'z'; ++c) {
        candidates.insert(std::string("-") + c);
        candidates.insert(std::string("-") + static_cast<char>(c - 'a' + 'A'));
    }
    const std::string source = ReadText(KORVANE_SOURCE_DIR "/cli/KorvaneList.cpp");
    for (std::size_t at = source.find("--"); at != std::string::npos;
         at = source.find("--", at + 2)) {
        std::size_t end = at + 2;
        while (end < source.size() && (std::islower(source[end]) || source[end] == '-'))
            ++end;
        if (end > at + 2 && source[at + 2] != '-')
            candidates.insert(source.substr(at, end - at));
    }
    std::vector<std::string> options;
    for (const std::string& candidate : candidates) {
        const Result r = List(dir, {candidate});
        if (r.err.find("unknown option") == std::string::npos)
            options.push_back(candidate);
    }
    ASSERT_GE(options.size(), 2u) << "the lister took no option at all";

    const std::string help = List(dir, {"--help"}).out;
    const std::string manual =
        ManualText(ReadText(KORVANE_SOURCE_DIR "/packaging/korvane-list.1.in"));
    const std::string completion =
        ReadText(KORVANE_SOURCE_DIR "/packaging/korvane-list.bash-completion");
    for (const std::string& option : options) {
        SCOPED_TRACE(option);
        EXPECT_TRUE(NamesOption(help, option)) << "not in --help";
        EXPECT_TRUE(NamesOption(manual, option)) << "not in the manual page";
        EXPECT_TRUE(NamesOption(completion, option)) << "not in the completion";
    }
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

    // A backslash is written twice: a name holding a backslash and an "n" and one holding
    // a line feed print apart.
    const struct {
        std::string raw, shown;
    } backslashes[] = {
        {"b\\n.td4", "b\\\\n.td4"},
        {"b\n.td4", "b\\n.td4"},
        {"b\\\n.td4", "b\\\\\\n.td4"},
        {"b\\x1b.td4", "b\\\\x1b.td4"},
    };
    for (const auto& c : backslashes) {
        SCOPED_TRACE(c.shown);
        r = List(dir, {c.raw}, "", dir.path().string());
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, "korvane-list: " + c.shown + ": Cannot open " + c.shown +
                             ". No such file or directory.\n");
    }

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

// OUT that names one of the lister's own descriptors is that descriptor, written where it
// stands as '-o -' writes standard output: what the shell wrote before and after stays. A
// descriptor on a file that is gone is written as well; one on the design, or on a file
// named as a design, is refused.
TEST_F(KorvaneListTest, OutputOntoItsOwnDescriptor) {
    Climb();
    Climb("other.td4");
    const td4::Bytes design = ReadBytes(dir.File("climb.td4"));
    fs::create_symlink("/dev/stdout", dir.File("stdout-link"));
    const std::string listing = Crlf(ClimbListing("climb.td4"));
    const struct {
        std::string script; // run by sh with $0 the lister
        int status;
        std::string err;
        std::string report; // report.txt afterwards
    } cases[] = {
        {R"({ echo HEADER; "$0" -o /dev/stdout climb.td4; echo FOOTER; } > report.txt)", 0, "",
         "HEADER\n" + listing + "FOOTER\n"},
        {R"({ echo HEADER; "$0" -o /dev/fd/1 climb.td4; echo FOOTER; } >> report.txt)", 0, "",
         "HEADER\n" + listing + "FOOTER\n"},
        {R"({ echo HEADER; "$0" -o /proc/self/fd/3 climb.td4; } 3> report.txt >&3)", 0, "",
         "HEADER\n" + listing},
        {R"({ echo HEADER; "$0" -o stdout-link climb.td4; } > report.txt)", 0, "",
         "HEADER\n" + listing},
        {R"(exec 3> report.txt; rm report.txt; "$0" -o /dev/fd/3 climb.td4)", 0, "", ""},
        {R"("$0" -o /dev/stdout climb.td4 1<> climb.td4; s=$?; echo > report.txt; exit $s)", 1,
         "korvane-list: /dev/stdout: Error creating output file: input file is output file\n",
         "\n"},
        {R"("$0" -o /dev/stdout climb.td4 >> other.td4; s=$?; echo > report.txt; exit $s)", 1,
         "korvane-list: /dev/stdout: will not write over a track design\n", "\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        fs::remove(dir.File("report.txt"));
        const Result r = RunProgram(dir, "/bin/sh", {"-c", c.script, KORVANE_LIST_PATH}, "",
                                    dir.path().string());
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(ReadText(dir.File("report.txt")), c.report);
        EXPECT_EQ(ReadBytes(dir.File("climb.td4")), design);
        EXPECT_EQ(ReadBytes(dir.File("other.td4")), design);
    }
}

// OUT named as a track design, in any case, or leading to one, is never written: the
// lister says why and leaves everything as it was.
TEST_F(KorvaneListTest, OutputNamedAsADesign) {
    const std::string file = Climb();
    const std::string victim = dir.Write("victim.td4", {'V'});
    fs::create_symlink("victim.td4", dir.File("link.txt"));
    for (const auto& [name, format] :
         std::vector<std::pair<std::string, std::string>>{{"victim.td4", "text"},
                                                          {"NEW.TD4", "text"},
                                                          {"new.Td4", "json"},
                                                          {"link.txt", "svg"},
                                                          {"table.td4", "csv"}}) {
        SCOPED_TRACE(name + " as " + format);
        const Result r = List(dir, {"--format", format, "-o", name, file}, "", dir.path().string());
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, "korvane-list: " + name + ": will not write over a track design\n");
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(ReadText(victim), "V");
    }
    for (const char* name : {"NEW.TD4", "new.Td4", "table.td4"})
        EXPECT_FALSE(fs::exists(dir.File(name))) << name;
}

// A FIFO as OUT is refused at once, reader or none, and an --output-dir batch goes on past
// one named like an output.
TEST_F(KorvaneListTest, FifoOutputIsRefusedAndTheBatchGoesOn) {
    const std::string a = Climb("a.td4");
    const std::string b = Climb("b.td4");
    fs::create_directory(dir.File("out"));
    const std::string fifo = dir.File("out/a.txt");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string refusal = ": Error creating output file: Not a regular file\n";

    Result r = List(dir, {"-o", fifo, a});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "korvane-list: " + fifo + refusal);

    const int fdReader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    r = List(dir, {"--output-dir", dir.File("out"), a, b});
    ::close(fdReader);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "korvane-list: " + fifo + refusal);
    EXPECT_EQ(ReadText(dir.File("out/b.txt")), Crlf(ClimbListing("b.td4")));
    EXPECT_EQ(FileNames(dir.File("out")), (std::set<std::string>{"a.txt", "b.txt"}));
}
