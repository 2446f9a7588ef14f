// Broken and hostile inputs through the real korvane-list, one row each: how the program
// must end, what it must say, and that the input is exactly as it was afterwards.
#include "ChildProcess.h"

#include "support/Td4Encoder.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using td4::Bytes;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

enum class Kind { file, unreadableFile, directory, missing, fifo };

struct BrokenFile {
    std::string name;     // the row's name
    std::string fileName; // the input's name inside the folder
    Kind kind = Kind::file;
    Bytes bytes;
    int nStatus = 0;
    std::string err; // standard error; "$F" stands for the input's path
    std::string out; // standard output
    bool bPastTheCap = false;
};

std::string Replace(std::string text, const std::string& what, const std::string& with) {
    for (std::size_t at = text.find(what); at != std::string::npos;
         at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
    return text;
}

std::string Hex8(std::uint32_t v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%08x", static_cast<unsigned>(v));
    return buf;
}

const std::string kUnexpected = "korvane-list: $F: Unexpected file format.\n";

std::string Header(const std::string& fileName) {
    return "Filename:\t" + fileName +
           "\nRide Type:\tWooden Roller Coaster\nVehicle Type:\tWooden Roller Coaster "
           "Train\nOperating Mode:\tNormal Mode\n\n";
}

std::vector<BrokenFile> Rows() {
    const td4::Design small = {.vehicleType = 2, .segments = {{2, 0x08}, {0, 0}, {0, 0}}};
    const std::string smallLines = "0001\t\t\tBegin station [terminal] (1)\n"
                                   "0002 - 0003\t2\tLevel (1)\n";

    Bytes runsOff = td4::MakeImage(
        {.vehicleType = 2, .segments = {{4, 0x80}, {4, 0x80}, {9, 0}}, .endOfTrack = false});
    runsOff.push_back(4); // half an entry: not a segment

    Bytes pastTheCap; // 1 MiB of 129-byte runs: about 68 MB of image
    for (int i = 0; i < 512 * 1024; ++i) {
        pastTheCap.push_back(0x80);
        pastTheCap.push_back(0x55);
    }

    const Bytes smallGroups = td4::EncodeGroups(td4::MakeImage(small));

    const auto file = [](std::string name, std::string fileName, Bytes bytes, int nStatus,
                         std::string err, std::string out) {
        return BrokenFile{std::move(name), std::move(fileName), Kind::file,     std::move(bytes),
                          nStatus,         std::move(err),      std::move(out), false};
    };
    const auto path = [](std::string name, std::string fileName, Kind kind, int nStatus,
                         std::string err) {
        return BrokenFile{std::move(name), std::move(fileName), kind, {},
                          nStatus,         std::move(err),      "",   false};
    };

    BrokenFile huge = file("ExpandsPastTheCap", "huge.td4", td4::WithTrailer(pastTheCap), 1,
                           "korvane-list: $F: Failed to open document.\n", "");
    huge.bPastTheCap = true;
    BrokenFile locked = file("UnreadableFile", "locked.td4", td4::EncodeDesign(small), 1,
                             "korvane-list: $F: Cannot open $F. Permission denied.\n", "");
    locked.kind = Kind::unreadableFile;

    return {
        file("EmptyFile", "empty.td4", {}, 0, "", ""),
        file("OneByte", "one.td4", {0x00}, 1, kUnexpected, ""),
        file("TwoBytes", "two.td4", {0x00, 0x00}, 1, kUnexpected, ""),
        file("ThreeBytes", "three.td4", {0x02, 0x61, 0x62}, 1, kUnexpected, ""),
        file("GroupClaimsMoreThanRemains", "claims.td4", td4::WithTrailer({0x7F, 1, 2, 3}), 1,
             kUnexpected, ""),
        file("LastGroupReachesIntoTheTrailer", "trailer.td4",
             {0x02, 0x61, 0x62, 0x63, 0x00, 0x00, 0x00}, 1, kUnexpected, ""),
        huge,
        file("ImageShorterThanTheHeader", "short.td4", td4::Encode({0x61, 0x62, 0x63}), 0, "", ""),
        file("SegmentListRunsOffTheImage", "runs-off.td4", td4::Encode(runsOff), 0, "",
             Header("runs-off.td4") + "0001 - 0002\t2\tUp [chain lift] (1-3)\n"
                                      "0003\t\t\tUp to level (3)\n"),
        file("OnlyMiddleStations", "middle.td4",
             td4::EncodeDesign({.vehicleType = 2, .segments = {{3, 0x08}, {3, 0}, {3, 0}}}), 0, "",
             Header("middle.td4") + "0001 - 0003\t3\tMiddle station [terminal] (1)\n"),
        file("WrongTrailerStillLists", "mismatch.td4", td4::WithTrailer(smallGroups, 0x12345678), 0,
             "korvane-list: $F: Checksum calculation failed. Expected = 0x12345678 Actual = " +
                 Hex8(td4::Checksum(smallGroups)) + "\n",
             Header("mismatch.td4") + smallLines),
        path("Directory", "folder.td4", Kind::directory, 1,
             "korvane-list: $F: Cannot open $F. Is a directory.\n"),
        locked,
        path("MissingFile", "missing.td4", Kind::missing, 1,
             "korvane-list: $F: Cannot open $F. No such file or directory.\n"),
        // A pipe has no length and no writer: it must not hang the open.
        path("NamedPipe", "pipe.td4", Kind::fifo, 0, ""),
        file("NameNotValidUtf8", "design-\xff\xfe.td4", td4::EncodeDesign(small), 0, "",
             Header("design-\xff\xfe.td4") + smallLines),
    };
}

// What the input is before and after the run: its kind, its bytes, its modification time.
struct Snapshot {
    bool bExists = false;
    mode_t mode = 0;
    struct timespec mtime {};
    Bytes bytes;
    bool operator==(const Snapshot& o) const {
        return bExists == o.bExists && mode == o.mode && mtime.tv_sec == o.mtime.tv_sec &&
               mtime.tv_nsec == o.mtime.tv_nsec && bytes == o.bytes;
    }
};

void PrintTo(const Snapshot& s, std::ostream* os) {
    if (!s.bExists) {
        *os << "(missing)";
        return;
    }
    *os << "mode " << std::oct << s.mode << std::dec << ", mtime " << s.mtime.tv_sec << "."
        << s.mtime.tv_nsec << ", " << s.bytes.size() << " bytes";
}

void PrintTo(const BrokenFile& row, std::ostream* os) {
    *os << row.name;
}

Snapshot Take(const std::string& path) {
    Snapshot s;
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0)
        return s;
    s.bExists = true;
    s.mode = st.st_mode;
    s.mtime = st.st_mtim;
    if (S_ISREG(st.st_mode)) {
        // The test reads a file the program may not; a change of mode leaves mtime alone.
        const bool bLocked = access(path.c_str(), R_OK) != 0;
        if (bLocked)
            chmod(path.c_str(), 0600);
        s.bytes = ReadBytes(path);
        if (bLocked)
            chmod(path.c_str(), st.st_mode & 07777);
    }
    return s;
}

std::string Make(const TempDir& dir, const BrokenFile& row) {
    const std::string path = dir.File(row.fileName);
    switch (row.kind) {
    case Kind::file:
        dir.Write(row.fileName, row.bytes);
        break;
    case Kind::unreadableFile:
        dir.Write(row.fileName, row.bytes);
        chmod(path.c_str(), 0);
        break;
    case Kind::directory:
        std::filesystem::create_directory(path);
        break;
    case Kind::missing:
        break;
    case Kind::fifo:
        mkfifo(path.c_str(), 0600);
        break;
    }
    return path;
}

class BrokenFileTest : public ::testing::TestWithParam<BrokenFile> {};

TEST_P(BrokenFileTest, EndsAsItMustAndLeavesTheInputAsItWas) {
    const BrokenFile& row = GetParam();
    if (row.kind == Kind::unreadableFile && geteuid() == 0) {
        GTEST_SKIP() << "running as root, for whom a file without read permission still reads";
    }
    if (row.bPastTheCap && kAddressSanitizer) {
        GTEST_SKIP() << "under AddressSanitizer every reallocation copies, so growing the "
                        "image to the cap one step at a time takes minutes";
    }

    TempDir inputs;
    TempDir scratch;
    const std::string path = Make(inputs, row);
    const Snapshot before = Take(path);
    // File times move in clock ticks of a few milliseconds: let one pass, so that a write
    // by the program would show in them.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_EQ(before.bExists, row.kind != Kind::missing);

    const ChildResult r = RunChild(KORVANE_LIST_PATH, {path}, scratch.path().string());

    ASSERT_TRUE(r.bExited) << Describe(r);
    EXPECT_EQ(r.nExitStatus, row.nStatus);
    EXPECT_EQ(r.err, Replace(row.err, "$F", path));
    EXPECT_EQ(r.out, row.out);
    EXPECT_EQ(Take(path), before) << "the input was changed";
    if (row.kind == Kind::directory) {
        EXPECT_TRUE(std::filesystem::is_empty(path));
    }

    if (row.bPastTheCap) {
        // The image is capped at 64 MiB; the program may hold little more than that.
        EXPECT_LT(r.nPeakRssKb, 200 * 1024) << "peak memory " << r.nPeakRssKb << " kB";
        RecordProperty("elapsed_ms", static_cast<int>(r.elapsed.count()));
        RecordProperty("peak_rss_kb", static_cast<int>(r.nPeakRssKb));
        std::printf("past the cap: failed after %lld ms, peak memory %ld kB\n",
                    static_cast<long long>(r.elapsed.count()), r.nPeakRssKb);
    }
}

std::string RowName(const ::testing::TestParamInfo<BrokenFile>& row) {
    return row.param.name;
}

INSTANTIATE_TEST_SUITE_P(Rows, BrokenFileTest, ::testing::ValuesIn(Rows()), RowName);

} // namespace
