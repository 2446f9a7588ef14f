// Writes the fuzzer's seed corpus into a folder: small designs made by the test encoder,
// sound ones and broken ones, each reaching a different corner of the reader or the
// listing.
#include "support/Td4Encoder.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using td4::Bytes;
using td4::Design;

// The name doubles as the stem of the output file, so two seeds with the same name would overwrite
// each other.
struct Seed {
    const char* name;
    Bytes bytes;
};

// Stops short of the trailer, so the caller can append a matching checksum or a deliberately wrong
// one.
Bytes Groups(const Design& design) {
    return td4::EncodeGroups(td4::MakeImage(design));
}

// Works on its own copy. nDrop must not exceed the size, since the unsigned subtraction would wrap
// to a huge length.
Bytes Truncated(Bytes bytes, std::size_t nDrop) {
    bytes.resize(bytes.size() - nDrop);
    return bytes;
}

std::vector<Seed> MakeSeeds() {
    const Design coaster = {
        .rideType = 0,
        .vehicleType = 2,
        .segments = {{2, 0x08},
                     {3, 0},
                     {3, 0},
                     {1, 0x08},
                     {6, 0x80},
                     {4, 0x80},
                     {4, 0x80},
                     {4, 0x80},
                     {9, 0},
                     {12, 0},
                     {10, 0},
                     {15, 0},
                     {0, 0x40}},
    };
    const Design brakesAndTurns = {
        .segments = {{99, 5},
                     {99, 5},
                     {99, 6},
                     {100, 15},
                     {133, 0},
                     {135, 0},
                     {134, 0},
                     {137, 0},
                     {139, 0},
                     {137, 0},
                     {136, 0},
                     {140, 0},
                     {138, 0}},
    };
    const Design climb = {
        .segments = {{6, 0x80},
                     {4, 0x80},
                     {4, 0x80},
                     {4, 0x80},
                     {9, 0},
                     {11, 0},
                     {10, 0},
                     {10, 0},
                     {15, 0},
                     {10, 0},
                     {15, 0}},
    };
    const Design unknownNames = {
        .rideType = 5,
        .vehicleType = 0x4A,
        .operatingMode = 0x22,
        .segments = {{2, 0x08}, {0, 0}, {0, 0}, {101, 0}, {0, 0xC0}},
    };
    // Starts with middle stations, so BuildSegmentList rotates it: the last entry of another type
    // is index 4, and moving it to the front gives types 2, 3, 3, 1, 0.
    const Design rotated = {.segments = {{3, 0}, {3, 8}, {1, 0}, {0, 0x80}, {2, 8}}};
    // The backward search runs down to -1 here, so no rotation takes place.
    const Design onlyMiddle = {.segments = {{3, 0}, {3, 8}, {3, 0}}};
    const Design maze = {.rideType = 20, .segments = {{0, 0}, {0, 0}, {4, 0}}};
    // The flags value 0xFF must not end the list: the reader looks for 255 only at type positions,
    // every second byte.
    const Design longHeader = {.longHeader = true, .segments = {{5, 0xFF}, {6, 0}}};
    const Design noEnd = {.segments = {{4, 0}, {4, 0}, {9, 0}}, .endOfTrack = false};
    const Design emptyList = {.rideType = 7};

    // The first 150 entries are 300 zero bytes; a run group yields at most 129, so they need at
    // least three. The other half alternates 4 and 0, which offers no repeats.
    Design manyDesign; // long runs of like segments: run groups and merged lines
    for (int i = 0; i < 300; ++i)
        manyDesign.segments.push_back({static_cast<std::uint8_t>(i < 150 ? 0 : 4), 0});
    Bytes manyGroups = Groups(manyDesign);

    // The added byte is a type with no flags after it, so the reader's bounds test drops it and
    // three records remain.
    Bytes noEndOdd = td4::MakeImage(noEnd); // ends half-way through an entry
    noEndOdd.push_back(4);

    // The literal trailers follow from the checksum rule. With no groups the sum is 0, and 0 less
    // 108156 is 0xFFFE5984, stored low byte first. In "runs", 0xFE repeats 0x41 three times;
    // folding both bytes gives 0x3988, and less the bias that is 0xFFFE930C. In
    // "run-value-in-trailer", five bytes put the limit at 1, so the run takes its value from the
    // trailer's four bytes and leaves three, too few to read.
    return {
        {"coaster", td4::EncodeDesign(coaster)},
        {"brakes-and-turns", td4::EncodeDesign(brakesAndTurns)},
        {"climb", td4::EncodeDesign(climb)},
        {"unknown-names", td4::EncodeDesign(unknownNames)},
        {"rotated", td4::EncodeDesign(rotated)},
        {"only-middle-stations", td4::EncodeDesign(onlyMiddle)},
        {"maze", td4::EncodeDesign(maze)},
        {"long-header", td4::EncodeDesign(longHeader)},
        {"list-runs-off", td4::EncodeDesign(noEnd)},
        {"list-ends-mid-entry", td4::Encode(noEndOdd)},
        {"empty-list", td4::EncodeDesign(emptyList)},
        {"many-segments", td4::WithTrailer(manyGroups)},
        {"wrong-trailer", td4::WithTrailer(Groups(coaster), 0x12345678)},
        {"no-groups", {0x84, 0x59, 0xFE, 0xFF}},
        {"no-groups-mismatch", {0, 0, 0, 0}},
        {"one-byte", {0x00}},
        {"three-bytes", {0x02, 0x61, 0x62}},
        {"short-image", td4::Encode({0x61, 0x62, 0x63})},
        {"runs", {0xFE, 0x41, 0x0C, 0x93, 0xFE, 0xFF}},
        {"seven-byte-image", td4::Encode({1, 2, 3, 4, 5, 6, 7})},
        {"group-claims-too-much", td4::WithTrailer({0x7F, 1, 2, 3})},
        {"last-group-in-trailer", Truncated(td4::EncodeDesign(coaster), 1)},
        {"run-value-in-trailer", {0xFF, 0x41, 0, 0, 0}},
    };
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    for (const Seed& seed : MakeSeeds()) {
        // Binary mode keeps bytes equal to a newline from being translated on platforms that do
        // so.
        std::ofstream out(folder / (std::string(seed.name) + ".td4"), std::ios::binary);
        out.write(reinterpret_cast<const char*>(seed.bytes.data()),
                  static_cast<std::streamsize>(seed.bytes.size()));
        // Also catches a file that could not be opened, because the failed state persists through
        // write.
        if (!out) {
            std::fprintf(stderr, "cannot write %s\n", seed.name);
            return 1;
        }
    }
    return 0;
}
