// The export sequence both programs run: never into the design under any name or at any
// moment, only a complete listing in place of a file that was there, nothing left behind,
// and the permissions a person expects of the file.
#include "listing/ExportTrackList.h"

#include "document/OpenDocument.h"
#include "support/ExampleDesigns.h"
#include "support/ForkedCheck.h"
#include "support/Td4Encoder.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// A design whose listing is far longer than a small disk and than the write buffer.
td4::Design LongDesign() {
    td4::Design d = examples::kUnnamedHeaderBytes;
    d.segments.clear();
    for (int i = 0; i < 20000; ++i)
        d.segments.push_back({static_cast<std::uint8_t>(i % 2 ? 0x10 : 0x11), 0x00});
    return d;
}

unsigned Mode(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0xFFFFu;
}

class ExportTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directory(dir.path() / "designs");
        strDesign = dir.Write("designs/Line.td4", td4::EncodeDesign(examples::kUnnamedHeaderBytes));
        before = ReadBytes(strDesign);
        ASSERT_EQ(OnOpenDocument(doc, strDesign), OpenResult::opened);
    }
    ExportResult Export(const std::string& path) {
        return ExportTrackList(doc, 1, path, &messages);
    }

    TempDir dir;
    RecordingMessageBox docMessages;
    RecordingMessageBox messages;
    CKorvaneDoc doc{docMessages};
    std::string strDesign;
    td4::Bytes before;
};

TEST_F(ExportTest, WritesTheListingAndReplacesAWholeFile) {
    const std::string out = dir.Write("out.txt", td4::Bytes(100000, 'x'));
    EXPECT_EQ(Export(out).outcome, ExportOutcome::exported);
    EXPECT_EQ(ReadText(out), examples::kUnnamedHeaderBytesExport);
    const std::string fresh = dir.File("fresh.txt");
    EXPECT_EQ(Export(fresh).outcome, ExportOutcome::exported);
    EXPECT_EQ(ReadText(fresh), examples::kUnnamedHeaderBytesExport);
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(FileNames(dir.path()), (std::set<std::string>{"designs", "fresh.txt", "out.txt"}));
}

// The design under every name that leads to it, and a name that led to it when it was read.
TEST_F(ExportTest, RefusesTheDesignUnderAnyName) {
    fs::create_hard_link(strDesign, dir.File("hard.txt"));
    fs::create_symlink(strDesign, dir.File("soft.txt"));
    fs::create_symlink("soft.txt", dir.File("softer.txt"));
    const std::string names[] = {
        strDesign,
        (dir.path() / "designs" / "." / "Line.td4").string(),
        dir.File("hard.txt"),
        dir.File("soft.txt"),
        dir.File("softer.txt"),
    };
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        messages.shown.clear();
        EXPECT_EQ(Export(name).outcome, ExportOutcome::refused);
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].caption, "Vyx Track Korvane");
        EXPECT_EQ(messages.shown[0].text, "Error creating output file");
        EXPECT_EQ(ReadBytes(strDesign), before);
    }
    // Renamed after it was read, the design is still the design.
    const std::string moved = dir.File("moved.txt");
    fs::rename(strDesign, moved);
    EXPECT_EQ(Export(moved).outcome, ExportOutcome::refused);
    EXPECT_EQ(ReadBytes(moved), before);
    EXPECT_EQ(FileNames(dir.path() / "designs"), std::set<std::string>{});
}

// A link is swapped in and out of OUT's name while the export runs again and again: a link
// to the design, then a file of its own. Whatever the moment, the design keeps its bytes.
TEST_F(ExportTest, RaceAgainstALinkSwappedIn) {
    const std::string out = dir.File("out.txt");
    const std::string link = dir.File("link.stage");
    const std::string plain = dir.File("plain.stage");
    std::atomic<bool> bStop{false};
    std::atomic<int> nSwaps{0};
    std::thread swapper([&] {
        std::error_code ec;
        while (!bStop) {
            fs::create_symlink(strDesign, link, ec);
            fs::rename(link, out, ec);
            ::close(::open(plain.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644));
            fs::rename(plain, out, ec);
            ++nSwaps;
        }
    });
    int nExported = 0, nRefused = 0, nOther = 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (std::chrono::steady_clock::now() < end) {
        switch (ExportTrackList(doc, 1, out, nullptr).outcome) {
        case ExportOutcome::exported:
            ++nExported;
            break;
        case ExportOutcome::refused:
            ++nRefused;
            break;
        default:
            ++nOther;
        }
        if (ReadBytes(strDesign) != before)
            break;
    }
    bStop = true;
    swapper.join();
    EXPECT_EQ(ReadBytes(strDesign), before);
    EXPECT_EQ(FileNames(dir.path() / "designs"), std::set<std::string>{"Line.td4"});
    // The loop met both states of OUT.
    EXPECT_GT(nExported, 0);
    EXPECT_GT(nRefused, 0);
    RecordProperty("swaps", nSwaps.load());
    RecordProperty("exports", nExported + nRefused + nOther);
}

// A link OUT stays a link: the file it leads to gets the listing, written beside it.
TEST_F(ExportTest, ALinkStaysALink) {
    fs::create_directory(dir.path() / "elsewhere");
    const std::string target = dir.Write("elsewhere/target.txt", {'o', 'l', 'd'});
    const std::string out = dir.File("out.txt");
    fs::create_symlink(target, out);
    ASSERT_EQ(Export(out).outcome, ExportOutcome::exported);
    EXPECT_TRUE(fs::is_symlink(out));
    EXPECT_EQ(ReadText(target), examples::kUnnamedHeaderBytesExport);
    EXPECT_EQ(FileNames(dir.path() / "elsewhere"), std::set<std::string>{"target.txt"});

    // A link that leads nowhere yet: the file it names is created.
    const std::string dangling = dir.File("dangling.txt");
    fs::create_symlink(dir.File("elsewhere/new.txt"), dangling);
    ASSERT_EQ(Export(dangling).outcome, ExportOutcome::exported);
    EXPECT_TRUE(fs::is_symlink(dangling));
    EXPECT_EQ(ReadText(dir.File("elsewhere/new.txt")), examples::kUnnamedHeaderBytesExport);
}

// What cannot be created leaves no file behind, and says why.
TEST_F(ExportTest, CannotCreate) {
    fs::create_directory(dir.path() / "folder");
    struct Case {
        std::string path;
        int nOsError;
    } cases[] = {
        {dir.File("folder"), EISDIR},
        {dir.File("no-such-folder/out.txt"), ENOENT},
        {dir.File("designs/Line.td4/out.txt"), ENOTDIR},
        {"", ENOENT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        messages.shown.clear();
        const ExportResult r = Export(c.path);
        EXPECT_EQ(r.outcome, ExportOutcome::cannotCreate);
        EXPECT_EQ(r.nOsError, c.nOsError);
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].text, "Error creating output file");
    }
    EXPECT_EQ(FileNames(dir.path()), (std::set<std::string>{"designs", "folder"}));
    EXPECT_TRUE(fs::is_empty(dir.path() / "folder"));
}

// A FIFO, like a device or a terminal, is written directly: there is no file to replace.
TEST_F(ExportTest, AFifoIsWrittenDirectly) {
    const std::string fifo = dir.File("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::string received;
    std::thread reader([&] { received = ReadText(fifo); });
    EXPECT_EQ(Export(fifo).outcome, ExportOutcome::exported);
    reader.join();
    EXPECT_EQ(received, examples::kUnnamedHeaderBytesExport);
    EXPECT_EQ(FileNames(dir.path()), (std::set<std::string>{"designs", "fifo"}));
}

// A full device written directly: the failure while the listing is written is the
// listing's own message; one at closing is the export's.
TEST_F(ExportTest, AFullDeviceWrittenDirectly) {
    const std::string full = dir.File("full.txt");
    fs::create_symlink("/dev/full", full);
    ExportResult r = Export(full);
    EXPECT_EQ(r.outcome, ExportOutcome::closeFailed);
    EXPECT_EQ(r.nOsError, ENOSPC);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, "Disk full while accessing " + full + ".");
    EXPECT_EQ(messages.shown[0].icon, MessageIcon::stop);

    messages.shown.clear();
    ASSERT_EQ(OnOpenDocument(doc, dir.Write("long.td4", td4::EncodeDesign(LongDesign()))),
              OpenResult::opened);
    r = Export(full);
    EXPECT_EQ(r.outcome, ExportOutcome::writeFailed);
    EXPECT_EQ(r.nOsError, ENOSPC);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].caption, "Track Korvane");
    EXPECT_EQ(messages.shown[0].text, "Error writing output file");
}

// A disk that fills up: an existing OUT keeps its old bytes, a new one is not created, and
// no half-written file is left behind, whether the disk is full before the listing ends or
// only when the last of it is written.
TEST_F(ExportTest, FullDiskLeavesOutAsItWas) {
    ASSERT_EQ(OnOpenDocument(doc, dir.Write("long.td4", td4::EncodeDesign(LongDesign()))),
              OpenResult::opened);
    const std::string disk = dir.File("disk");
    fs::create_directory(disk);
    const ForkedResult r = RunWritesOnAFullDisk(disk, [&](const std::string& out) {
        const ExportResult result = ExportTrackList(doc, 1, out, nullptr);
        if (result.outcome != ExportOutcome::writeFailed &&
            result.outcome != ExportOutcome::closeFailed)
            return "outcome " + std::to_string(static_cast<int>(result.outcome));
        return result.nOsError == ENOSPC ? std::string()
                                         : "reason " + std::to_string(result.nOsError);
    });
    if (r.bSkipped)
        GTEST_SKIP() << r.strWhy;
    EXPECT_TRUE(r.Passed()) << r.strWhy;
}

// A new file gets what any new file gets, 0666 less the umask; a file that is replaced
// keeps its permissions, so that a private listing stays private.
TEST_F(ExportTest, Permissions) {
    struct Case {
        mode_t umask;
        int nExisting; // the permissions of an existing OUT, -1 for none
        unsigned nExpected;
    } cases[] = {
        {022, -1, 0644},   {027, -1, 0640},   {077, -1, 0600},   {0, -1, 0666},
        {022, 0600, 0600}, {077, 0644, 0644}, {022, 0664, 0664},
    };
    const mode_t oldMask = ::umask(022);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "umask " << std::oct << c.umask << " existing " << c.nExisting);
        const std::string out = dir.File("out.txt");
        fs::remove(out);
        if (c.nExisting >= 0) {
            dir.Write("out.txt", {'o'});
            ::chmod(out.c_str(), static_cast<mode_t>(c.nExisting));
        }
        ::umask(c.umask);
        EXPECT_EQ(Export(out).outcome, ExportOutcome::exported);
        ::umask(022);
        EXPECT_EQ(Mode(out), c.nExpected);
    }
    ::umask(oldMask);
}

// Runs check as nobody, in dir's folder "locked" holding out.txt (made by makeOut), with
// the folder made read-only for nobody: a folder that takes no new files.
ForkedResult InLockedFolder(TempDir& dir, const std::function<void(const std::string&)>& makeOut,
                            const std::function<std::string(const std::string&)>& check) {
    const std::string folder = dir.File("locked");
    fs::create_directory(folder);
    const std::string out = dir.File("locked/out.txt");
    makeOut(out);
    EXPECT_EQ(::chown(folder.c_str(), 65534, 65534), 0);
    EXPECT_EQ(::chown(out.c_str(), 65534, 65534), 0);
    ::chmod(folder.c_str(), 0555);
    ::chmod(out.c_str(), 0644);
    const ForkedResult r = RunAsNobody([&] { return check(out); });
    ::chmod(folder.c_str(), 0755);
    return r;
}

// A folder that takes no new files around a file that may be written: the file is written
// in place, as a plain create would write it.
TEST_F(ExportTest, FolderThatTakesNoNewFiles) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "the folder and the file are given to nobody, which takes root";
    const ForkedResult r = InLockedFolder(
        dir,
        [&](const std::string&) {
            dir.Write("locked/out.txt", {'o', 'l', 'd'});
        },
        [&](const std::string& out) -> std::string {
            const ExportResult result = ExportTrackList(doc, 1, out, nullptr);
            if (result.outcome != ExportOutcome::exported)
                return "outcome " + std::to_string(static_cast<int>(result.outcome)) + ", reason " +
                       std::to_string(result.nOsError);
            if (ReadText(out) != examples::kUnnamedHeaderBytesExport)
                return "out.txt does not hold the listing";
            if (FileNames(dir.File("locked")) != std::set<std::string>{"out.txt"})
                return "a file was created in the folder";
            return "";
        });
    if (r.bSkipped)
        GTEST_SKIP() << r.strWhy;
    EXPECT_TRUE(r.Passed()) << r.strWhy;
}

// The same folder around a file with a second name: that file is never written in place,
// since under its other name it may be a design no one named.
TEST_F(ExportTest, FolderThatTakesNoNewFilesAroundALinkedFile) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "the folder and the file are given to nobody, which takes root";
    std::string design;
    const ForkedResult r = InLockedFolder(
        dir,
        [&](const std::string& out) {
            design = dir.Write("locked/design.td4", {'d', 'e', 's', 'i', 'g', 'n'});
            ASSERT_EQ(::link(design.c_str(), out.c_str()), 0);
        },
        [&](const std::string& out) -> std::string {
            const ExportResult result = ExportTrackList(doc, 1, out, nullptr);
            if (result.outcome != ExportOutcome::cannotCreate)
                return "outcome " + std::to_string(static_cast<int>(result.outcome));
            if (ReadText(design) != "design")
                return "the linked file was written";
            return "";
        });
    if (r.bSkipped)
        GTEST_SKIP() << r.strWhy;
    EXPECT_TRUE(r.Passed()) << r.strWhy;
}

} // namespace
