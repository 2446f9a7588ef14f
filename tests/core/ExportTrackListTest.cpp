// The export sequence both programs run: never into the design under any name or at any
// moment, only a complete listing in place of a file that was there, nothing left behind,
// and the permissions a person expects of the file.
#include "listing/ExportTrackList.h"

#include "document/OpenDocument.h"
#include "listing/TrackListing.h"
#include "platform/File.h"
#include "platform/SaveFile.h"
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

#ifdef _WIN32
#include "platform/WindowsApi.h"
#else
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>
#endif

namespace {

namespace fs = std::filesystem;

#ifndef _WIN32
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
#endif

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
    std::vector<std::string> names = {
        strDesign,
        (dir.path() / "designs" / "." / "Line.td4").string(),
        dir.File("hard.txt"),
    };
    if (MakeSymlink(strDesign, dir.File("soft.txt")) &&
        MakeSymlink("soft.txt", dir.File("softer.txt"))) {
        names.push_back(dir.File("soft.txt"));
        names.push_back(dir.File("softer.txt"));
    }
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

// Races against renames, which only Linux's exchange of two names closes entirely.
#ifndef _WIN32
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

// Another program renames files under the export at the moments it puts the listing in
// place: the design moved onto OUT just before, and OUT taken by a third file just after
// (or first taken away and then by a third file). The design goes back under OUT's name,
// or where that is taken, beside it under a name that is told; no file is lost, and no
// hidden file is left.
TEST_F(ExportTest, RenamesWhileTheListingIsPutInPlace) {
    struct Case {
        const char* name;
        bool bTakenAway; // OUT is renamed away after the exchange, then taken
        std::string designAt, thirdAt;
    };
    const Case cases[] = {
        {"taken by a third file", false, "out.txt", "out.txt.kept"},
        {"taken away, then taken", true, "out.txt.kept", "out.txt"},
    };
    static std::function<void(SaveFileStep)> play;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::create_directory(dir.path() / "race");
        const std::string out = dir.File("race/out.txt");
        dir.Write("race/out.txt", {'o', 'l', 'd'});
        const std::string design = dir.File("race/design.td4");
        fs::copy_file(strDesign, design);
        ASSERT_EQ(OnOpenDocument(doc, design), OpenResult::opened);
        const std::string third = dir.Write("third.txt", {'3'});
        play = [&](SaveFileStep s) {
            if (s == SaveFileStep::beforeExchange && fs::exists(design))
                fs::rename(design, out);
            else if (s == SaveFileStep::afterExchange && !c.bTakenAway)
                fs::rename(third, out);
            else if (s == SaveFileStep::afterExchange)
                fs::rename(out, dir.File("race/moved.txt"));
            else if (s == SaveFileStep::afterExchangeBackFailed)
                fs::rename(third, out);
        };
        g_pfnSaveFileStep = [](SaveFileStep s) { play(s); };
        messages.shown.clear();
        const ExportResult r = ExportTrackList(doc, 1, out, &messages);
        g_pfnSaveFileStep = nullptr;

        EXPECT_EQ(r.outcome, ExportOutcome::refused);
        EXPECT_EQ(r.strKeptFileMovedTo, dir.File("race/out.txt.kept"));
        // The message names where that file is now, as its argument.
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].text,
                  "Error creating output file: what was moved there meanwhile is now " +
                      r.strKeptFileMovedTo);
        EXPECT_EQ(messages.shown[0].message.Args(), std::vector{r.strKeptFileMovedTo});
        EXPECT_EQ(ReadBytes(dir.File("race/" + c.designAt)), before);
        EXPECT_EQ(ReadText(dir.File("race/" + c.thirdAt)), "3");
        for (const std::string& name : FileNames(dir.path() / "race"))
            EXPECT_FALSE(name.starts_with(".korvane-")) << name;
        fs::remove_all(dir.path() / "race");
    }
}
#endif

// A link OUT stays a link: the file it leads to gets the listing, written beside it.
TEST_F(ExportTest, ALinkStaysALink) {
    fs::create_directory(dir.path() / "elsewhere");
    const std::string target = dir.Write("elsewhere/target.txt", {'o', 'l', 'd'});
    const std::string out = dir.File("out.txt");
    if (!MakeSymlink(target, out))
        GTEST_SKIP() << "no symbolic links made here; the Windows lister's check makes them";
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
#ifdef _WIN32
        {dir.File("designs/Line.td4/out.txt"), ENOENT}, // a file on the way is no folder there
#else
        {dir.File("designs/Line.td4/out.txt"), ENOTDIR},
#endif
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

// Any name of a track design, in any case, is refused, and so is a link that leads to one or
// that would make one: the export never writes over a design, nor makes a file named so.
TEST_F(ExportTest, RefusesEveryDesignName) {
    const std::string victim = dir.Write("victim.td4", {'V'});
    std::vector<std::string> names = {"victim.td4", "NEW.TD4", "x.Td4", ".td4"};
    std::set<std::string> files = {"designs", "victim.td4"};
    if (MakeSymlink("victim.td4", dir.File("link.txt")) &&
        MakeSymlink("new.td4", dir.File("dangling.txt"))) {
        names.insert(names.end(), {"link.txt", "dangling.txt"});
        files.insert({"link.txt", "dangling.txt"});
    }
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        messages.shown.clear();
        const ExportResult r = Export(dir.File(name));
        EXPECT_EQ(r.outcome, ExportOutcome::designName);
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].text, dir.File(name) + ": will not write over a track design");
        EXPECT_EQ(messages.shown[0].message.Args(), std::vector{dir.File(name)});
        EXPECT_EQ(ReadText(victim), "V");
    }
    EXPECT_EQ(FileNames(dir.path()), files);
    // A name that only has ".td4" inside it is not a design's.
    EXPECT_EQ(Export(dir.File("x.td4.txt")).outcome, ExportOutcome::exported);
}

// A name that is not UTF-8 (Latin-1 here): a name of bytes on Linux, which is simply not
// there; no Windows name at all, which fails that file alone and throws nothing.
TEST_F(ExportTest, ANameThatIsNoTextFailsThatFileAlone) {
    CKorvaneDoc other(docMessages);
    const OPEN_OUTCOME outcome = OpenDocumentFile(other, dir.File("") + "caf\xe9.td4");
    EXPECT_EQ(outcome.status, OpenStatus::cannotOpen);
#ifdef _WIN32
    EXPECT_EQ(outcome.nOsError, EILSEQ);
    const ExportResult r = Export(dir.File("") + "caf\xe9.txt");
    EXPECT_EQ(r.outcome, ExportOutcome::cannotCreate);
    EXPECT_EQ(r.nOsError, EILSEQ);
    EXPECT_EQ(FileNames(dir.path()), std::set<std::string>{"designs"});
#else
    EXPECT_EQ(outcome.nOsError, ENOENT);
#endif
}

#ifdef _WIN32
// A device is written as it is under any of its names, and a reserved name in a folder is
// whatever the system takes it for: the device (nothing is made beside it), or a file of
// that name. CON and CONOUT$ are the console, which a test run may not have.
TEST_F(ExportTest, ADeviceIsWrittenDirectly) {
    fs::create_directory(dir.path() / "folder");
    const std::string inFolder = dir.File("folder\\nul.txt");
    for (const std::string& name : {std::string("NUL"), std::string("nul"),
                                    std::string("\\\\.\\NUL"), std::string("NUL:"), inFolder}) {
        SCOPED_TRACE(name);
        messages.shown.clear();
        EXPECT_EQ(Export(name).outcome, ExportOutcome::exported);
        EXPECT_TRUE(messages.shown.empty());
    }
    for (const char* name : {"CON", "CONOUT$"}) {
        SCOPED_TRACE(name);
        const ExportResult r = Export(name);
        EXPECT_TRUE(r.outcome == ExportOutcome::exported ||
                    (r.outcome == ExportOutcome::cannotCreate && r.nOsError == ENXIO))
            << static_cast<int>(r.outcome) << " " << r.nOsError;
    }
    EXPECT_EQ(FileNames(dir.path()), (std::set<std::string>{"designs", "folder"}));
    // Where the name was no device, the folder holds the file it made, and only that.
    if (!fs::is_empty(dir.path() / "folder")) {
        EXPECT_EQ(FileNames(dir.path() / "folder"), std::set<std::string>{"nul.txt"});
        EXPECT_EQ(ReadText(inFolder), examples::kUnnamedHeaderBytesExport);
    }
}

// A name that Windows would change (a dot or a space at the end of any part of it) or take
// for a stream of a file (a colon) is refused, and nothing is made under what it would
// have been.
TEST_F(ExportTest, ANameWindowsWouldChangeIsRefused) {
    fs::create_directory(dir.path() / "folder");
    const struct {
        std::string name;
        int nOsError;
    } cases[] = {
        {"out.txt.", kNameEndsInDotOrSpace},         {"out.txt ", kNameEndsInDotOrSpace},
        {"out.txt. .", kNameEndsInDotOrSpace},       {"folder.\\out.txt", kNameEndsInDotOrSpace},
        {"folder /out.txt", kNameEndsInDotOrSpace},  {"out.txt:stream", kNameHoldsColon},
        {"folder\\out.txt::$DATA", kNameHoldsColon},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        messages.shown.clear();
        const ExportResult r = Export(dir.File(c.name));
        EXPECT_EQ(r.outcome, ExportOutcome::cannotCreate);
        EXPECT_EQ(r.nOsError, c.nOsError);
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].text, "Error creating output file");
    }
    EXPECT_EQ(ExportFailureText({ExportOutcome::cannotCreate, kNameEndsInDotOrSpace, {}}, {}, {}),
              "Error creating output file: a name that ends in a dot or a space, which Windows "
              "would drop");
    EXPECT_EQ(ExportFailureText({ExportOutcome::cannotCreate, kNameHoldsColon, {}}, {}, {}),
              "Error creating output file: a name with a colon, which Windows takes for a stream "
              "of a file");
    // "." and ".." stay what they are; the drive's colon is no stream.
    EXPECT_EQ(Export(dir.File("folder\\..\\.\\out.txt")).outcome, ExportOutcome::exported);
    EXPECT_EQ(FileNames(dir.path()), (std::set<std::string>{"designs", "folder", "out.txt"}));
    EXPECT_TRUE(fs::is_empty(dir.path() / "folder"));
}

// The design under every spelling Windows has for it: letter case, its short name, the
// "\\?\" prefix, forward slashes, dots and spaces the system drops, its data stream.
TEST_F(ExportTest, RefusesTheDesignUnderEveryWindowsSpelling) {
    fs::create_directory(dir.path() / "My long folder");
    const std::string design = dir.Write("My long folder/A long design name.td4",
                                         td4::EncodeDesign(examples::kUnnamedHeaderBytes));
    CKorvaneDoc longDoc(docMessages);
    ASSERT_EQ(OnOpenDocument(longDoc, design), OpenResult::opened);
    std::wstring shortName(1024, L'\0');
    shortName.resize(GetShortPathNameW(fs::path(design).wstring().c_str(), shortName.data(),
                                       static_cast<DWORD>(shortName.size())));
    std::string backslashed = design;
    std::replace(backslashed.begin(), backslashed.end(), '/', '\\');
    std::string slashed = design;
    std::replace(slashed.begin(), slashed.end(), '\\', '/');
    std::string upper = backslashed;
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; });
    std::vector<std::string> names = {
        upper,
        slashed,
        "\\\\?\\" + backslashed,
        "\\\\?\\" + backslashed + ".",
        backslashed.substr(0, backslashed.size() - 4) + ".TD4",
        backslashed + ".",
        backslashed + " ",
        backslashed + " . ",
        backslashed + "::$DATA",
        dir.File("My long folder\\..\\My long folder\\A long design name.td4"),
        dir.File("My long folder\\A long design name.td4:stream"),
        fs::path(shortName).string(),
    };
    const td4::Bytes bytes = ReadBytes(design);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const ExportResult r = ExportTrackList(longDoc, 1, name, &messages);
        EXPECT_NE(r.outcome, ExportOutcome::exported);
        EXPECT_EQ(ReadBytes(design), bytes);
    }
    EXPECT_EQ(FileNames(dir.path() / "My long folder"),
              std::set<std::string>{"A long design name.td4"});
}
#endif

// FIFOs, sockets, descriptors by name, devices, modes, attributes, signals and owners:
// the POSIX side of the same promises.
#ifndef _WIN32

// A FIFO, with a reader or without, and a socket are refused at once: the export never
// waits for a reader, and what stands there is left alone.
TEST_F(ExportTest, AFifoOrASocketIsRefusedWithoutWaiting) {
    const std::string fifo = dir.File("fifo.txt");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string socketPath = dir.File("socket.txt");
    const int fdSocket = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    std::copy(socketPath.begin(), socketPath.end(), address.sun_path);
    ASSERT_EQ(::bind(fdSocket, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(fdSocket, 1), 0);

    const struct {
        std::string out;
        bool bReader;
    } cases[] = {{fifo, false}, {fifo, true}, {socketPath, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.out + (c.bReader ? " with a reader" : ""));
        const int fdReader = c.bReader ? ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK) : -1;
        messages.shown.clear();
        const ExportResult r = Export(c.out);
        EXPECT_EQ(r.outcome, ExportOutcome::notAFile);
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].text, "Error creating output file: Not a regular file");
        if (fdReader >= 0) {
            char ch = 0;
            EXPECT_LE(::read(fdReader, &ch, 1), 0) << "the reader got bytes";
            ::close(fdReader);
        }
    }
    ::close(fdSocket);
    EXPECT_EQ(FileNames(dir.path()), (std::set<std::string>{"designs", "fifo.txt", "socket.txt"}));
}

// A name of a descriptor the program was started with is that descriptor, written where
// it stands; one the program opened itself (marked to end at exec) is never written.
TEST_F(ExportTest, ADescriptorNameIsThatDescriptor) {
    const std::string given = dir.File("given.txt");
    const int fdGiven = ::open(given.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fdGiven, 0);
    ASSERT_EQ(::write(fdGiven, "HEAD\n", 5), 5);
    for (const std::string prefix : {"/dev/fd/", "/proc/self/fd/"}) {
        SCOPED_TRACE(prefix);
        EXPECT_EQ(Export(prefix + std::to_string(fdGiven)).outcome, ExportOutcome::exported);
    }
    ASSERT_EQ(::write(fdGiven, "TAIL\n", 5), 5);
    ::close(fdGiven);
    EXPECT_EQ(ReadText(given), "HEAD\n" + std::string(examples::kUnnamedHeaderBytesExport) +
                                   examples::kUnnamedHeaderBytesExport + "TAIL\n");

    const std::string own = dir.Write("own.txt", {'o'});
    const int fdOwn = ::open(own.c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(fdOwn, 0);
    EXPECT_EQ(Export("/dev/fd/" + std::to_string(fdOwn)).outcome, ExportOutcome::notAFile);
    ::close(fdOwn);
    EXPECT_EQ(ReadText(own), "o");
    EXPECT_EQ(FileNames(dir.path()), (std::set<std::string>{"designs", "given.txt", "own.txt"}));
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
    EXPECT_EQ(messages.shown[0].message.Args(), std::vector{full});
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

// Asked to, an export fills an empty file that another program made and holds open, in that
// very file: the program reads it through its own descriptor. A file with bytes, a link, a
// file of two names and a design's name are saved as always.
TEST_F(ExportTest, AnEmptyFileIsFilledWhereItStands) {
    EXPORT_OPTIONS options;
    options.bFillEmptyFile = true;
    const ExportContent picture = [](CStdioFile& file, int&) {
        file.WriteString("picture");
        return FillResult::filled;
    };
    dir.Write("empty.png", {});
    dir.Write("old.png", {'o', 'l', 'd'});
    dir.Write("target.png", {});
    ASSERT_TRUE(MakeSymlink("target.png", dir.File("link.png")));
    dir.Write("two names.png", {});
    fs::create_hard_link(dir.File("two names.png"), dir.File("second name.png"));
    dir.Write("empty.td4", {});
    const struct {
        const char* name;
        const char* held; // the file another program holds open
        ExportOutcome outcome;
        const char* heldReads; // what it reads through its descriptor afterwards
    } cases[] = {
        {"empty.png", "empty.png", ExportOutcome::exported, "picture"},
        {"old.png", "old.png", ExportOutcome::exported, "old"},
        {"link.png", "target.png", ExportOutcome::exported, ""},
        {"two names.png", "second name.png", ExportOutcome::exported, ""},
        {"empty.td4", "empty.td4", ExportOutcome::designName, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int fdHeld = ::open(dir.File(c.held).c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(fdHeld, 0);
        EXPECT_EQ(ExportToFile(doc, dir.File(c.name), picture, options, nullptr).outcome,
                  c.outcome);
        char buffer[16] = {};
        const ssize_t n = ::pread(fdHeld, buffer, sizeof buffer, 0);
        ::close(fdHeld);
        EXPECT_EQ(std::string(buffer, n > 0 ? static_cast<std::size_t>(n) : 0), c.heldReads);
        if (c.outcome == ExportOutcome::exported) {
            EXPECT_EQ(ReadText(dir.File(c.name)), "picture");
        }
    }
    EXPECT_TRUE(fs::is_symlink(dir.File("link.png")));
    EXPECT_EQ(ReadText(dir.File("second name.png")), "");
    // Without being asked, an empty file is replaced as any other.
    dir.Write("plain.png", {});
    const int fdHeld = ::open(dir.File("plain.png").c_str(), O_RDONLY | O_CLOEXEC);
    EXPECT_EQ(ExportToFile(doc, dir.File("plain.png"), picture, {}, nullptr).outcome,
              ExportOutcome::exported);
    char c = 0;
    EXPECT_EQ(::pread(fdHeld, &c, 1, 0), 0);
    ::close(fdHeld);
}

// An empty file whose filling fails, for want of room or because the content failed, is
// empty again, and the failure is told.
TEST_F(ExportTest, AnEmptyFileWhoseFillingFailsStaysEmpty) {
    ASSERT_EQ(OnOpenDocument(doc, dir.Write("long.td4", td4::EncodeDesign(LongDesign()))),
              OpenResult::opened);
    EXPORT_OPTIONS options;
    options.bFillEmptyFile = true;
    const std::string broken = dir.Write("broken.png", {});
    const ExportContent halfway = [](CStdioFile& file, int& nOsError) {
        file.WriteString(std::string(100000, 'x'));
        nOsError = EIO;
        return FillResult::writeFailed;
    };
    const ExportResult r = ExportToFile(doc, broken, halfway, options, nullptr);
    EXPECT_EQ(r.outcome, ExportOutcome::writeFailed);
    EXPECT_EQ(fs::file_size(broken), 0u);

    const std::string disk = dir.File("disk");
    fs::create_directory(disk);
    const ForkedResult full = RunOnSmallTmpfs(disk, 64, [&]() -> std::string {
        const std::string out = disk + "/thumbnail.png";
        const int fdHeld = ::open(out.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fdHeld < 0)
            return "no empty file made";
        const ExportResult result = ExportToFile(
            doc, out,
            [&](CStdioFile& file, int& nOsError) {
                CTrackListBuilder builder(doc, nullptr, nullptr);
                const FillResult filled = builder.FillTrackList(1, &file);
                nOsError = builder.m_nOsError;
                return filled;
            },
            options, nullptr);
        struct stat st {};
        ::fstat(fdHeld, &st);
        ::close(fdHeld);
        if (result.outcome != ExportOutcome::writeFailed &&
            result.outcome != ExportOutcome::closeFailed)
            return "outcome " + std::to_string(static_cast<int>(result.outcome));
        if (result.nOsError != ENOSPC)
            return "reason " + std::to_string(result.nOsError);
        return st.st_size == 0 ? std::string() : "the file holds " + std::to_string(st.st_size);
    });
    if (full.bSkipped)
        GTEST_SKIP() << full.strWhy;
    EXPECT_TRUE(full.Passed()) << full.strWhy;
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

// An ACL entry in the little-endian form the system keeps it in: tag, permissions, id.
void AppendAclEntry(std::string& acl, std::uint16_t nTag, std::uint16_t nPerm, std::uint32_t nId) {
    const auto put = [&acl](std::uint32_t n, int nBytes) {
        for (int i = 0; i < nBytes; ++i)
            acl += static_cast<char>((n >> (8 * i)) & 0xFF);
    };
    put(nTag, 2);
    put(nPerm, 2);
    put(nId, 4);
}

std::string Attribute(const std::string& path, const char* pszName) {
    std::string value(4096, '\0');
    const ssize_t n = ::getxattr(path.c_str(), pszName, value.data(), value.size());
    return n < 0 ? std::string("(none)") : value.substr(0, static_cast<std::size_t>(n));
}

// A file that is replaced keeps its access control list and its user.* attributes, and its
// group's permissions stay what the list's mask gave them: nobody may write it who could
// not before. Where the file system keeps neither, there is nothing to check.
TEST_F(ExportTest, AccessListAndAttributesStay) {
    const std::string out = dir.Write("out.txt", {'o'});
    ::chmod(out.c_str(), 0640);
    // Owner rw, the user 65534 rw, the owning group r, the mask rw, others nothing: the mode
    // shows the mask as the group's bits, 0660.
    std::string acl = {2, 0, 0, 0};
    AppendAclEntry(acl, 0x01, 6, 0xFFFFFFFFu);
    AppendAclEntry(acl, 0x02, 6, 65534);
    AppendAclEntry(acl, 0x04, 4, 0xFFFFFFFFu);
    AppendAclEntry(acl, 0x10, 6, 0xFFFFFFFFu);
    AppendAclEntry(acl, 0x20, 0, 0xFFFFFFFFu);
    const bool bAcl =
        ::setxattr(out.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0) == 0;
    const bool bUser = ::setxattr(out.c_str(), "user.origin", "survey", 6, 0) == 0;
    if (!bAcl && !bUser)
        GTEST_SKIP() << "the file system keeps neither access lists nor user attributes";
    const std::string aclBefore = Attribute(out, "system.posix_acl_access");
    const unsigned nModeBefore = Mode(out);

    ASSERT_EQ(Export(out).outcome, ExportOutcome::exported);
    EXPECT_EQ(ReadText(out), examples::kUnnamedHeaderBytesExport);
    EXPECT_EQ(Mode(out), nModeBefore);
    if (bAcl) {
        EXPECT_EQ(Attribute(out, "system.posix_acl_access"), aclBefore);
    }
    if (bUser) {
        EXPECT_EQ(Attribute(out, "user.origin"), "survey");
    }
}

// The program ends by a signal while it writes: the new file goes with it, and OUT keeps
// its bytes. A program with a handler of its own for the signal goes on, and so does its
// write; an ignored signal stays ignored.
TEST_F(ExportTest, AnEndingSignalRemovesTheNewFile) {
    const std::string out = dir.Write("out.txt", {'o', 'l', 'd'});
    static std::atomic<bool> bHandled;
    const struct {
        int nSignal;
        enum { none, handler, ignored } own;
    } cases[] = {
        {SIGINT, {}},
        {SIGTERM, {}},
        {SIGHUP, {}},
        {SIGTERM, decltype(cases[0].own)::handler},
        {SIGHUP, decltype(cases[0].own)::ignored},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "signal " << c.nSignal << ", own " << int(c.own));
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            if (c.own == decltype(c.own)::handler)
                std::signal(c.nSignal, [](int) { bHandled = true; });
            else if (c.own == decltype(c.own)::ignored)
                std::signal(c.nSignal, SIG_IGN);
            CSaveFile file;
            if (file.Open(out, {}) != CSaveFile::ok)
                ::_exit(10);
            file.GetFile().WriteString("new\n");
            ::raise(c.nSignal);
            if (c.own == decltype(c.own)::handler && !bHandled)
                ::_exit(11);
            ::_exit(file.Commit() == CSaveFile::ok ? 0 : 12);
        }
        int nStatus = 0;
        ASSERT_EQ(::waitpid(pid, &nStatus, 0), pid);
        if (c.own == decltype(c.own)::none) {
            EXPECT_TRUE(WIFSIGNALED(nStatus) && WTERMSIG(nStatus) == c.nSignal) << nStatus;
            EXPECT_EQ(ReadText(out), "old");
        } else {
            EXPECT_TRUE(WIFEXITED(nStatus) && WEXITSTATUS(nStatus) == 0) << nStatus;
            EXPECT_EQ(ReadText(out), "new\r\n");
            dir.Write("out.txt", {'o', 'l', 'd'});
        }
        EXPECT_EQ(FileNames(dir.path()), (std::set<std::string>{"designs", "out.txt"}));
    }
}

// New files left by a writer that is gone go at the next write into their folder; a file of
// a writer that still runs, one still locked, one that is no regular file, and names not
// made by the writer stay.
TEST_F(ExportTest, StaleNewFilesOfGoneWritersGo) {
    const pid_t gone = ::fork();
    ASSERT_GE(gone, 0);
    if (gone == 0)
        ::_exit(0);
    ASSERT_EQ(::waitpid(gone, nullptr, 0), gone);
    const std::string strGone = ".korvane-" + std::to_string(gone) + "-";
    dir.Write(strGone + "abcdefgh", {'x'});
    dir.Write(strGone + "ijklmnop", {'x'});
    const std::string locked = dir.Write(strGone + "locked01", {'x'});
    fs::create_symlink("out.txt", dir.File(strGone + "symlink1"));
    dir.Write(".korvane-1-abcdefgh", {'x'}); // pid 1 runs
    dir.Write(strGone + "short", {'x'});
    dir.Write(".korvane-kept", {'x'});
    dir.Write("other-" + std::to_string(gone) + "-abcdefgh", {'x'});
    const int fdLocked = ::open(locked.c_str(), O_RDONLY);
    ASSERT_EQ(::flock(fdLocked, LOCK_EX), 0);

    ASSERT_EQ(Export(dir.File("out.txt")).outcome, ExportOutcome::exported);
    ::close(fdLocked);
    EXPECT_EQ(
        FileNames(dir.path()),
        (std::set<std::string>{"designs", "out.txt", strGone + "locked01", strGone + "symlink1",
                               ".korvane-1-abcdefgh", strGone + "short", ".korvane-kept",
                               "other-" + std::to_string(gone) + "-abcdefgh"}));
    // A folder is read once per run, however many outputs go there: a file left after the
    // first is the next run's to remove.
    dir.Write(strGone + "qrstuvwx", {'x'});
    ASSERT_EQ(Export(dir.File("second.txt")).outcome, ExportOutcome::exported);
    EXPECT_TRUE(fs::exists(dir.File(strGone + "qrstuvwx")));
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

// A folder that takes no new files around a file that may be written: the file is never
// emptied in place, where a full disk would leave it half written; it keeps its bytes and
// the system's reason is given.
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
            if (result.outcome != ExportOutcome::cannotCreate || result.nOsError != EACCES)
                return "outcome " + std::to_string(static_cast<int>(result.outcome)) + ", reason " +
                       std::to_string(result.nOsError);
            if (ReadText(out) != "old")
                return "out.txt lost its bytes";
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

#endif // _WIN32

} // namespace
