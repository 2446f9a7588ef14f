// Broken and hostile inputs through the real korvane-list, one row each: how the program
// must end, what it must say, and that the input is exactly as it was afterwards.
#include "HostileInputs.h"

#include "support/ChildProcess.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

// One expected outcome, tied to its input by name alone. An exit status of 0 does not imply
// silence: a checksum mismatch is reported on standard error while the track is still listed.
struct Row {
    std::string input; // the name of the input in HostileInputs()
    int nStatus;
    std::string err; // standard error; "$F" stands for the input's path
    std::string out; // standard output
};

// GoogleTest finds this by argument type, so it must stay in the namespace of Row. It makes a
// failure print the input's name instead of the raw bytes of the struct.
void PrintTo(const Row& row, std::ostream* os) {
    *os << row.input;
}

// Pads to eight digits, so 0x12345 becomes 0x00012345. The result takes 11 bytes with its
// terminator, which fits the buffer.
std::string Hex8(std::uint32_t v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%08x", static_cast<unsigned>(v));
    return buf;
}

// The inputs that get listed share these ride, vehicle and mode names, so the file name is the
// part that varies. Lines end in a bare line feed on standard output, unlike the pairs in an
// exported file.
std::string Header(const std::string& fileName) {
    return "Filename:\t" + fileName +
           "\nRide Type:\tWooden Roller Coaster\nVehicle Type:\tWooden Roller Coaster "
           "Train\nOperating Mode:\tNormal Mode\n\n";
}

std::vector<Row> Rows() {
    const std::string unexpected = "korvane-list: $F: Unexpected file format.\n";
    const std::string smallLines = "0001\t\t\tBegin station [terminal] (1)\n"
                                   "0002 - 0003\t2\tLevel (1)\n";
    const std::string mismatch =
        "korvane-list: $F: Checksum calculation failed. Expected = 0x12345678 Actual = " +
        Hex8(ComputedChecksum(HostileInputNamed("WrongTrailerStillLists").bytes)) + "\n";
    return {
        {"EmptyFile", 1, "korvane-list: $F: empty file\n", ""},
        {"OneByte", 1, unexpected, ""},
        {"TwoBytes", 1, unexpected, ""},
        {"ThreeBytes", 1, unexpected, ""},
        {"GroupClaimsMoreThanRemains", 1, unexpected, ""},
        {"LastGroupReachesIntoTheTrailer", 1, unexpected, ""},
        {"ExpandsPastTheCap", 1, "korvane-list: $F: Failed to open document.\n", ""},
        {"ImageShorterThanTheHeader", 0, "", ""},
        {"SegmentListRunsOffTheImage", 0, "",
         Header("runs-off.td4") + "0001 - 0002\t2\tUp [chain lift] (1-3)\n"
                                  "0003\t\t\tUp to level (3)\n"},
        {"OnlyMiddleStations", 0, "",
         Header("middle.td4") + "0001 - 0003\t3\tMiddle station [terminal] (1)\n"},
        {"WrongTrailerStillLists", 0, mismatch, Header("mismatch.td4") + smallLines},
        {"LeadingZerosInTheChecksums", 0,
         "korvane-list: $F: Checksum calculation failed. Expected = 0x00012345 Actual = "
         "0x0097acaa\n",
         Header("zeros.td4") + smallLines + "0004 - 0010\t7\tLevel to up (1-8)\n"},
        {"Directory", 1, "korvane-list: $F: Cannot open $F. Is a directory.\n", ""},
        {"UnreadableFile", 1, "korvane-list: $F: Cannot open $F. Permission denied.\n", ""},
        {"MissingFile", 1, "korvane-list: $F: Cannot open $F. No such file or directory.\n", ""},
        {"NamedPipe", 1, "korvane-list: $F: Cannot open $F. Not a regular file.\n", ""},
        {"NameNotValidUtf8", 0, "", Header("design-\xff\xfe.td4") + smallLines},
    };
}

class BrokenFileTest : public ::testing::TestWithParam<Row> {};

TEST_P(BrokenFileTest, EndsAsItMustAndLeavesTheInputAsItWas) {
    const Row& row = GetParam();
    const HostileInput& input = HostileInputNamed(row.input);
    const bool bPastTheCap = row.input == "ExpandsPastTheCap";
    if (bPastTheCap && kAddressSanitizer) {
        GTEST_SKIP() << "under AddressSanitizer every reallocation copies, so growing the "
                        "image to the cap one step at a time takes about 40 seconds";
    }

    TempDir inputs;
    TempDir scratch;
    const std::string path = MakeInput(inputs, input);
    const InputSnapshot before = TakeSnapshot(path);
    ASSERT_EQ(before.bExists, input.kind != InputKind::missing);
    WaitOutClockTick();

    std::string program = KORVANE_LIST_PATH;
    std::vector<std::string> args = {path};
    TempDir programDir;
    if (input.kind == InputKind::unreadableFile && geteuid() == 0) {
        // Root reads a file whatever its mode, so the program runs as the unprivileged user
        // 65534 instead: a copy of it, in a folder that user may enter, like the input's.
        const std::string copy = programDir.File("korvane-list");
        std::filesystem::copy_file(KORVANE_LIST_PATH, copy);
        for (const auto* pDir : {&inputs, &programDir})
            std::filesystem::permissions(pDir->path(), std::filesystem::perms(0755));
        program = "setpriv";
        args = {"--reuid=65534", "--regid=65534", "--clear-groups", "--", copy, path};
    }
    const ChildResult r = RunChild(program, args, scratch.path().string());

    ASSERT_TRUE(r.bExited) << Describe(r);
    EXPECT_EQ(r.nExitStatus, row.nStatus);
    EXPECT_EQ(r.err, ReplaceAll(row.err, "$F", path));
    EXPECT_EQ(r.out, row.out);
    EXPECT_EQ(TakeSnapshot(path), before) << "the input was changed";
    if (input.kind == InputKind::directory) {
        EXPECT_TRUE(std::filesystem::is_empty(path));
    }

    if (bPastTheCap) {
        // The image is capped at 8 MiB; the program may hold little more than that.
        EXPECT_LT(r.nPeakRssKb, 48 * 1024) << "peak memory " << r.nPeakRssKb << " kB";
        RecordProperty("elapsed_ms", static_cast<int>(r.elapsed.count()));
        RecordProperty("peak_rss_kb", static_cast<int>(r.nPeakRssKb));
        std::printf("past the cap: failed after %lld ms, peak memory %ld kB\n",
                    static_cast<long long>(r.elapsed.count()), r.nPeakRssKb);
    }
}

TEST(BrokenFileTable, HasARowForEveryInput) {
    std::vector<std::string> rows;
    for (const Row& row : Rows())
        rows.push_back(row.input);
    EXPECT_EQ(rows, HostileInputNames());
}

// GoogleTest accepts only letters, digits and underscores in these names and requires them to be
// unique, so input names must keep to that.
std::string RowName(const ::testing::TestParamInfo<Row>& row) {
    return row.param.input;
}

INSTANTIATE_TEST_SUITE_P(Rows, BrokenFileTest, ::testing::ValuesIn(Rows()), RowName);

} // namespace
