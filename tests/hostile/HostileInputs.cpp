#include "HostileInputs.h"

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using td4::Bytes;

std::vector<HostileInput> MakeInputs() {
    const td4::Design small = {.vehicleType = 2, .segments = {{2, 0x08}, {0, 0}, {0, 0}}};

    // Its checksum is 0x0097acaa: a message must show both checksums with all eight digits.
    td4::Design leadingZeros = small;
    // Seven equal segments add a single line: the desktop table expects 3 lines here against 2 for
    // the small design. That table also holds this checksum as literal text, so a change to either
    // design must be carried over there.
    leadingZeros.segments.insert(leadingZeros.segments.end(), 7, {6, 0});

    // With no end mark, only the end of the image can stop the segment list.
    Bytes runsOff = td4::MakeImage(
        {.vehicleType = 2, .segments = {{4, 0x80}, {4, 0x80}, {9, 0}}, .endOfTrack = false});
    runsOff.push_back(4); // half an entry: not a segment

    Bytes pastTheCap; // 1 MiB of 129-byte runs: about 68 MB of image
    for (int i = 0; i < 512 * 1024; ++i) {
        // As a signed byte 0x80 is -128, and a run repeats its byte 1 - (-128) = 129 times, the
        // longest run a group can hold.
        pastTheCap.push_back(0x80);
        pastTheCap.push_back(0x55);
    }

    const auto file = [](std::string name, std::string fileName, Bytes bytes) {
        return HostileInput{std::move(name), std::move(fileName), InputKind::file,
                            std::move(bytes)};
    };
    const auto other = [](std::string name, std::string fileName, InputKind kind) {
        return HostileInput{std::move(name), std::move(fileName), kind, {}};
    };
    // The names are keys that the tests look up, so renaming a row breaks their tables. In the
    // claims row 0x7F announces 128 literal bytes, but 3 and the trailer's 4 follow. In the
    // trailer row 0x02 takes 3 bytes, which leaves 3 of the 7 for a trailer of 4.
    return {
        file("EmptyFile", "empty.td4", {}),
        file("OneByte", "one.td4", {0x00}),
        file("TwoBytes", "two.td4", {0x00, 0x00}),
        file("ThreeBytes", "three.td4", {0x02, 0x61, 0x62}),
        file("GroupClaimsMoreThanRemains", "claims.td4", td4::WithTrailer({0x7F, 1, 2, 3})),
        file("LastGroupReachesIntoTheTrailer", "trailer.td4",
             {0x02, 0x61, 0x62, 0x63, 0x00, 0x00, 0x00}),
        file("ExpandsPastTheCap", "huge.td4", td4::WithTrailer(pastTheCap)),
        file("ImageShorterThanTheHeader", "short.td4", td4::Encode({0x61, 0x62, 0x63})),
        file("SegmentListRunsOffTheImage", "runs-off.td4", td4::Encode(runsOff)),
        file("OnlyMiddleStations", "middle.td4",
             td4::EncodeDesign({.vehicleType = 2, .segments = {{3, 0x08}, {3, 0}, {3, 0}}})),
        file("WrongTrailerStillLists", "mismatch.td4",
             td4::WithTrailer(td4::EncodeGroups(td4::MakeImage(small)), 0x12345678)),
        file("LeadingZerosInTheChecksums", "zeros.td4",
             td4::WithTrailer(td4::EncodeGroups(td4::MakeImage(leadingZeros)), 0x00012345)),
        other("Directory", "folder.td4", InputKind::directory),
        HostileInput{"UnreadableFile", "locked.td4", InputKind::unreadableFile,
                     td4::EncodeDesign(small)},
        other("MissingFile", "missing.td4", InputKind::missing),
        // A pipe has no length and no writer: it must not hang the open.
        other("NamedPipe", "pipe.td4", InputKind::fifo),
        file("NameNotValidUtf8", "design-\xff\xfe.td4", td4::EncodeDesign(small)),
    };
}

} // namespace

const std::vector<HostileInput>& HostileInputs() {
    // Built on the first call and kept until the process ends, so references to its rows stay
    // valid.
    static const std::vector<HostileInput> inputs = MakeInputs();
    return inputs;
}

const HostileInput& HostileInputNamed(const std::string& name) {
    for (const HostileInput& input : HostileInputs())
        if (input.name == name)
            return input;
    throw std::invalid_argument("no hostile input named " + name);
}

std::vector<std::string> HostileInputNames() {
    std::vector<std::string> names;
    for (const HostileInput& input : HostileInputs())
        names.push_back(input.name);
    return names;
}

std::string ReplaceAll(std::string text, const std::string& what, const std::string& with) {
    for (std::size_t at = text.find(what); at != std::string::npos;
         at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
    return text;
}

std::string MakeInput(const TempDir& dir, const HostileInput& input) {
    const std::string path = dir.File(input.fileName);
    switch (input.kind) {
    case InputKind::file:
        dir.Write(input.fileName, input.bytes);
        break;
    case InputKind::unreadableFile:
        dir.Write(input.fileName, input.bytes);
        // The mode is dropped only after the write, which needs an accessible file.
        chmod(path.c_str(), 0);
        break;
    case InputKind::directory:
        std::filesystem::create_directory(path);
        break;
    case InputKind::missing:
        break;
    case InputKind::fifo:
        mkfifo(path.c_str(), 0600);
        break;
    }
    return path;
}

std::uint32_t ComputedChecksum(const td4::Bytes& file) {
    // The file must hold at least the 4 trailer bytes.
    return td4::Checksum(Bytes(file.begin(), file.end() - 4));
}

bool InputSnapshot::operator==(const InputSnapshot& o) const {
    return bExists == o.bExists && mode == o.mode && mtime.tv_sec == o.mtime.tv_sec &&
           mtime.tv_nsec == o.mtime.tv_nsec && bytes == o.bytes;
}

InputSnapshot TakeSnapshot(const std::string& path) {
    InputSnapshot s;
    struct stat st {};
    // A missing path gives the default snapshot, so two of them compare equal and a file created
    // in between shows as a change.
    if (lstat(path.c_str(), &st) != 0)
        return s;
    s.bExists = true;
    s.mode = st.st_mode;
    s.mtime = st.st_mtim;
    // Only regular files are read: opening a pipe that has no writer would block.
    if (S_ISREG(st.st_mode)) {
        // The test reads a file the program may not; a change of mode leaves mtime alone.
        const bool bLocked = access(path.c_str(), R_OK) != 0;
        if (bLocked)
            chmod(path.c_str(), 0600);
        // The mode stored above is the one from before the unlocking, and the same value is put
        // back after the read.
        s.bytes = ReadBytes(path);
        if (bLocked)
            chmod(path.c_str(), st.st_mode & 07777);
    }
    return s;
}

void PrintTo(const InputSnapshot& s, std::ostream* os) {
    if (!s.bExists) {
        *os << "(missing)";
        return;
    }
    *os << "mode " << std::oct << s.mode << std::dec << ", mtime " << s.mtime.tv_sec << "."
        << s.mtime.tv_nsec << ", " << s.bytes.size() << " bytes";
}

void WaitOutClockTick() {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
}
