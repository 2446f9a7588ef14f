// korvane-thumbnailer run as a file manager runs it: no display, a home of its own that must
// stay empty, real files. Its pictures are read back for their size and for their one red,
// and every broken or hostile input must end it with a message and no picture.
#include "../hostile/HostileInputs.h"

#include "support/ChildProcess.h"
#include "support/ExampleDesigns.h"
#include "support/PrivateHome.h"
#include "support/Td4Encoder.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Everything under a folder, as paths relative to it.
std::set<std::string> Entries(const fs::path& folder) {
    std::set<std::string> entries;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(folder))
        entries.insert(fs::relative(e.path(), folder).string());
    return entries;
}

bool IsRed(QRgb px) {
    return qRed(px) > 150 && qGreen(px) < 80 && qBlue(px) < 80;
}

int RedPixels(const QImage& image) {
    int nRed = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            nRed += IsRed(image.pixel(x, y));
    }
    return nRed;
}

// nCount segments of one type.
void Append(td4::Design& design, std::uint8_t bType, int nCount, std::uint8_t bFlags = 0) {
    for (int i = 0; i < nCount; ++i)
        design.segments.push_back({bType, bFlags});
}

constexpr std::uint8_t kLevel = 0x00;
constexpr std::uint8_t kUp1 = 0x04;   // +1
constexpr std::uint8_t kUp4 = 0x05;   // +4
constexpr std::uint8_t kDown1 = 0x0A; // -1
constexpr std::uint8_t kDown4 = 0x0B; // -4

// From elevation 1 up to 61, level there, and down again; nPast steps of 1 above 61 at the
// top.
td4::Design ToTheTop(int nPast) {
    td4::Design design;
    Append(design, kUp4, 15);
    Append(design, kUp1, nPast);
    Append(design, kLevel, 4);
    Append(design, kDown1, nPast);
    Append(design, kDown4, 15);
    return design;
}

// Up and down between 1 and 31 for about nSegments segments, far more than the picture has
// columns; with bExcursion, one climb in the middle reaches 62 and comes back.
td4::Design LongDesign(int nSegments, bool bExcursion) {
    td4::Design design;
    for (int i = 0; i < nSegments / 60; ++i) {
        if (bExcursion && i == nSegments / 120) {
            Append(design, kUp1, 61);
            Append(design, kDown1, 61);
        }
        Append(design, kUp1, 30);
        Append(design, kDown1, 30);
    }
    return design;
}

class ThumbnailerTest : public ::testing::Test {
protected:
    void SetUp() override {
        UsePrivateHome(m_dir.File("test-home"));
        // As a file manager's sandbox has it: no display of either kind, and a platform that
        // needs one, so that a program that asked Qt for a platform would end here.
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        MakePrivateFolders(Home());
        m_homeBefore = Entries(Home());
    }

    void TearDown() override {
        EXPECT_EQ(Entries(Home()), m_homeBefore) << "the program wrote into its home";
    }

    std::string Home() const { return m_scratch.File("home"); }

    ChildResult Run(const std::vector<std::string>& args, const std::string& strCwd = {}) {
        ChildOptions options;
        options.strCwd = strCwd;
        options.hangGuard = std::chrono::seconds(60);
        return RunChild(KORVANE_THUMBNAILER_PATH, args, m_scratch.path().string(), options);
    }

    std::string WriteDesign(const std::string& name, const td4::Design& design) {
        return m_dir.Write(name, td4::EncodeDesign(design));
    }

    // The picture of a design, at the given size, read back; a null image if it failed.
    QImage Thumbnail(const td4::Design& design, const std::vector<std::string>& sizeArgs) {
        const std::string input = WriteDesign("design.td4", design);
        const std::string output = m_out.File("design.png");
        fs::remove(output);
        std::vector<std::string> args = sizeArgs;
        args.push_back(input);
        args.push_back(output);
        const ChildResult r = Run(args);
        EXPECT_TRUE(r.bExited && r.nExitStatus == 0) << Describe(r) << "\n" << r.err;
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(FileNames(m_out.path()), std::set<std::string>{"design.png"});
        return QImage(QString::fromStdString(output)).convertToFormat(QImage::Format_RGB32);
    }

    TempDir m_dir;     // inputs
    TempDir m_out;     // outputs, and nothing else
    TempDir m_scratch; // the program's home and its captured output
    std::set<std::string> m_homeBefore;
};

TEST_F(ThumbnailerTest, PictureHasTheAskedSize) {
    struct Case {
        std::vector<std::string> args;
        int cx;
        int cy;
    };
    const Case cases[] = {
        {{}, 256, 192},
        {{"-s", "128"}, 128, 96},
        {{"-s128"}, 128, 96},
        {{"--size", "512"}, 512, 384},
        {{"--size=100"}, 100, 75},
        {{"-s", "32"}, 32, 24},
        {{"-s", "1024"}, 1024, 768},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        const QImage image = Thumbnail(examples::kStationsAndChainLift, c.args);
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.width(), c.cx);
        EXPECT_EQ(image.height(), c.cy);
        EXPECT_GE(4 * image.height(), 3 * image.width());
    }
}

TEST_F(ThumbnailerTest, RedExactlyWhenTheDesignLeavesTheBand) {
    td4::Design dip;
    Append(dip, kLevel, 3);
    Append(dip, kDown1, 1);
    Append(dip, kUp1, 1);
    Append(dip, kLevel, 3);
    const td4::Design noLines = {.rideType = 20, .segments = {{4, 0}}};
    struct Case {
        const char* pszWhat;
        td4::Design design;
        bool bRed;
    };
    const Case cases[] = {
        {"stations and a chain lift within the band", examples::kStationsAndChainLift, false},
        {"up to 61 and level there", ToTheTop(0), false},
        {"one step past 61", ToTheTop(1), true},
        {"far past 61", ToTheTop(40), true},
        {"level at 1, one step down to 0", dip, true},
        {"a long track within the band", LongDesign(60'000, false), false},
        {"a long track with one climb to 62", LongDesign(60'000, true), true},
        {"no segment lines", noLines, false},
    };
    for (const char* pszSize : {"128", "256"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.pszWhat) + " at " + pszSize);
            const QImage image = Thumbnail(c.design, {"-s", pszSize});
            ASSERT_FALSE(image.isNull());
            const int nRed = RedPixels(image);
            EXPECT_EQ(nRed > 0, c.bRed) << nRed << " red pixels";
        }
    }
}

// The track is drawn: a design within the band shows its dark line, one without segment
// lines a picture with none.
TEST_F(ThumbnailerTest, TrackIsDrawnWhereThereIsOne) {
    const auto darkPixels = [](const QImage& image) {
        int n = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x)
                n += qGray(image.pixel(x, y)) < 60;
        }
        return n;
    };
    const QImage track = Thumbnail(ToTheTop(0), {"-s", "128"});
    const QImage none = Thumbnail({.rideType = 20, .segments = {}}, {"-s", "128"});
    // The level top alone is a stroke of a few pixels across most of the width.
    EXPECT_GT(darkPixels(track), 128 * 3);
    EXPECT_LT(darkPixels(none), 128 * 3);
}

struct Row {
    std::string input; // the name of the input in HostileInputs()
    int nStatus;
    std::string err; // "$F" stands for the input's path
};

void PrintTo(const Row& row, std::ostream* os) {
    *os << row.input;
}

std::vector<Row> Rows() {
    const std::string unexpected = "korvane-thumbnailer: $F: Unexpected file format.\n";
    return {
        {"EmptyFile", 1, "korvane-thumbnailer: $F: empty file\n"},
        {"OneByte", 1, unexpected},
        {"TwoBytes", 1, unexpected},
        {"ThreeBytes", 1, unexpected},
        {"GroupClaimsMoreThanRemains", 1, unexpected},
        {"LastGroupReachesIntoTheTrailer", 1, unexpected},
        {"ExpandsPastTheCap", 1, "korvane-thumbnailer: $F: Failed to open document.\n"},
        {"ImageShorterThanTheHeader", 0, ""},
        {"SegmentListRunsOffTheImage", 0, ""},
        {"OnlyMiddleStations", 0, ""},
        {"WrongTrailerStillLists", 0, "*"},
        {"LeadingZerosInTheChecksums", 0, "*"},
        {"Directory", 1, "korvane-thumbnailer: $F: Cannot open $F. Is a directory.\n"},
        {"UnreadableFile", 1, "korvane-thumbnailer: $F: Cannot open $F. Permission denied.\n"},
        {"MissingFile", 1, "korvane-thumbnailer: $F: Cannot open $F. No such file or directory.\n"},
        {"NamedPipe", 1, "korvane-thumbnailer: $F: Cannot open $F. Not a regular file.\n"},
        {"NameNotValidUtf8", 0, ""},
    };
}

class ThumbnailerInputTest : public ThumbnailerTest, public ::testing::WithParamInterface<Row> {};

// A picture for every input that is a design, a message and no OUTPUT for every other; the
// input as it was either way. A checksum mismatch ("*") is said and still drawn.
TEST_P(ThumbnailerInputTest, PictureOrMessageAndNoOutput) {
    const Row& row = GetParam();
    const HostileInput& input = HostileInputNamed(row.input);
    const std::string path = MakeInput(m_dir, input);
    const InputSnapshot before = TakeSnapshot(path);
    WaitOutClockTick();

    const std::string output = m_out.File("thumbnail.png");
    std::string program = KORVANE_THUMBNAILER_PATH;
    std::vector<std::string> args = {path, output};
    TempDir programDir;
    if (input.kind == InputKind::unreadableFile && geteuid() == 0) {
        // Root reads a file whatever its mode, so the program runs as the unprivileged user
        // 65534 instead: a copy of it, in a folder that user may enter, like the input's.
        const std::string copy = programDir.File("korvane-thumbnailer");
        fs::copy_file(KORVANE_THUMBNAILER_PATH, copy);
        for (const auto* pDir : {&m_dir, &programDir})
            fs::permissions(pDir->path(), fs::perms(0755));
        program = "setpriv";
        args = {"--reuid=65534", "--regid=65534", "--clear-groups", "--", copy, path, output};
    }
    ChildOptions options;
    options.hangGuard = std::chrono::seconds(60);
    const ChildResult r = RunChild(program, args, m_scratch.path().string(), options);

    ASSERT_TRUE(r.bExited) << Describe(r);
    EXPECT_EQ(r.nExitStatus, row.nStatus) << r.err;
    if (row.err == "*")
        EXPECT_NE(r.err.find("Checksum calculation failed."), std::string::npos) << r.err;
    else
        EXPECT_EQ(r.err, ReplaceAll(row.err, "$F", path));
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(TakeSnapshot(path), before) << "the input was changed";
    if (row.nStatus == 0) {
        EXPECT_EQ(FileNames(m_out.path()), std::set<std::string>{"thumbnail.png"});
        EXPECT_EQ(QImage(QString::fromStdString(output)).size(), QSize(256, 192));
    } else {
        EXPECT_EQ(FileNames(m_out.path()), std::set<std::string>{}) << "something was left";
    }
}

TEST(ThumbnailerInputTable, HasARowForEveryInput) {
    std::vector<std::string> rows;
    for (const Row& row : Rows())
        rows.push_back(row.input);
    EXPECT_EQ(rows, HostileInputNames());
}

std::string RowName(const ::testing::TestParamInfo<Row>& row) {
    return row.param.input;
}

INSTANTIATE_TEST_SUITE_P(Rows, ThumbnailerInputTest, ::testing::ValuesIn(Rows()), RowName);

// A file far larger than any design, all zeros and mostly holes, is given up once its image
// passes the cap: the program reads a few MiB of it, never the whole file.
TEST_F(ThumbnailerTest, HugeFileIsGivenUpAtTheImageCap) {
    const std::string huge = m_dir.File("huge.td4");
    { std::ofstream(huge, std::ios::binary); }
    fs::resize_file(huge, std::uintmax_t{64} << 30);
    const ChildResult r = Run({huge, m_out.File("huge.png")});
    ASSERT_TRUE(r.bExited) << Describe(r);
    EXPECT_EQ(r.nExitStatus, 1);
    EXPECT_EQ(r.err, "korvane-thumbnailer: " + huge + ": Failed to open document.\n");
    EXPECT_EQ(FileNames(m_out.path()), std::set<std::string>{});
}

// A file whose length the system gives as 0 but that has bytes is read for them, not called
// empty: /proc/version is text, no design.
TEST_F(ThumbnailerTest, AFileWithoutALengthIsReadForItsBytes) {
    ASSERT_EQ(fs::file_size("/proc/version"), 0u);
    const ChildResult r = Run({"/proc/version", m_out.File("version.png")});
    ASSERT_TRUE(r.bExited) << Describe(r);
    EXPECT_EQ(r.nExitStatus, 1);
    EXPECT_EQ(r.err, "korvane-thumbnailer: /proc/version: Unexpected file format.\n");
    EXPECT_EQ(FileNames(m_out.path()), std::set<std::string>{});
}

// A failure after the design was read leaves OUTPUT as it was, and OUTPUT is never a
// design: neither the input under another name nor any file named as one.
TEST_F(ThumbnailerTest, OutputIsReplacedWholeOrNotAtAll) {
    const std::string design = WriteDesign("coaster.td4", examples::kStationsAndChainLift);
    const std::string link = m_out.File("link.png");
    fs::create_symlink(design, link);
    const std::string old = m_out.Write("old.png", {'o', 'l', 'd'});
    const std::string broken = m_dir.Write("broken.td4", {0x01});
    const InputSnapshot before = TakeSnapshot(design);
    WaitOutClockTick();

    struct Case {
        std::string input;
        std::string output;
        std::string err; // "$O" stands for OUTPUT
    };
    const Case cases[] = {
        {broken, old, "korvane-thumbnailer: " + broken + ": Unexpected file format.\n"},
        {design, design,
         "korvane-thumbnailer: $O: Error creating output file: a track design file is never "
         "written\n"},
        {design, link,
         "korvane-thumbnailer: $O: Error creating output file: a track design file is never "
         "written\n"},
        {design, m_out.File("picture.td4"),
         "korvane-thumbnailer: $O: Error creating output file: a track design file is never "
         "written\n"},
        {design, m_out.File("no-such-folder/picture.png"),
         "korvane-thumbnailer: $O: Error creating output file: No such file or directory\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.output);
        const ChildResult r = Run({c.input, c.output});
        ASSERT_TRUE(r.bExited) << Describe(r);
        EXPECT_EQ(r.nExitStatus, 1);
        EXPECT_EQ(r.err, ReplaceAll(c.err, "$O", c.output));
        EXPECT_EQ(FileNames(m_out.path()), (std::set<std::string>{"link.png", "old.png"}));
        EXPECT_EQ(ReadText(old), "old");
        EXPECT_EQ(TakeSnapshot(design), before);
    }

    // The old OUTPUT is replaced by a whole picture.
    const ChildResult r = Run({design, old});
    EXPECT_EQ(r.nExitStatus, 0) << r.err;
    EXPECT_EQ(QImage(QString::fromStdString(old)).size(), QSize(256, 192));
    EXPECT_EQ(FileNames(m_out.path()), (std::set<std::string>{"link.png", "old.png"}));
}

TEST_F(ThumbnailerTest, UsageErrorsWriteNothing) {
    const std::string design = WriteDesign("coaster.td4", examples::kStationsAndChainLift);
    const std::string output = m_out.File("out.png");
    struct Case {
        std::vector<std::string> args;
        std::string firstLine;
    };
    const Case cases[] = {
        {{}, "korvane-thumbnailer: INPUT and OUTPUT are needed"},
        {{design}, "korvane-thumbnailer: INPUT and OUTPUT are needed"},
        {{design, output, output}, "korvane-thumbnailer: only INPUT and OUTPUT are taken"},
        {{"-s", "0", design, output}, "korvane-thumbnailer: '0' is not a size from 32 to 4096"},
        {{"-s", "31", design, output}, "korvane-thumbnailer: '31' is not a size from 32 to 4096"},
        {{"-s", "4097", design, output},
         "korvane-thumbnailer: '4097' is not a size from 32 to 4096"},
        {{"--size=12a", design, output},
         "korvane-thumbnailer: '12a' is not a size from 32 to 4096"},
        {{design, output, "-s"}, "korvane-thumbnailer: option '-s' needs a value"},
        {{"--bogus", design, output}, "korvane-thumbnailer: unknown option '--bogus'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        const ChildResult r = Run(c.args);
        ASSERT_TRUE(r.bExited) << Describe(r);
        EXPECT_EQ(r.nExitStatus, 2);
        EXPECT_EQ(r.err.substr(0, r.err.find('\n')), c.firstLine);
        EXPECT_NE(r.err.find("Usage: korvane-thumbnailer [-s SIZE] INPUT OUTPUT\n"),
                  std::string::npos);
        EXPECT_EQ(FileNames(m_out.path()), std::set<std::string>{});
    }

    // "--" ends the options: a file may be named "-s".
    fs::copy_file(design, m_dir.File("-s"));
    const ChildResult r = Run({"--", "-s", output}, m_dir.path().string());
    EXPECT_EQ(r.nExitStatus, 0) << r.err;
    EXPECT_EQ(FileNames(m_out.path()), std::set<std::string>{"out.png"});
    const ChildResult help = Run({"--help"});
    EXPECT_EQ(help.nExitStatus, 0);
    EXPECT_NE(help.out.find("Usage: korvane-thumbnailer"), std::string::npos);
}

} // namespace
