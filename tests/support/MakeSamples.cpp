// Writes the sample track designs in samples/: small designs of our own, each with a
// matching checksum, encoded by the same test-side encoder as the test fixtures.
//
// To remake them after changing a design here:
//     cmake --build build --target samples
// or, by hand, build/tests/korvane-make-samples samples
// The cli tests check that the files in samples/ are the bytes this program writes.
#include "support/RandomDesigns.h"
#include "support/Td4Encoder.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

using td4::Design;
using td4::Segment;

// Segment types and flags, by the names the listing gives them.
constexpr std::uint8_t kLevel = 0, kEndStation = 1, kBeginStation = 2, kMiddleStation = 3;
constexpr std::uint8_t kUp = 4, kUpSteep = 5, kLevelToUp = 6, kUpToUpSteep = 7;
constexpr std::uint8_t kUpSteepToUp = 8, kUpToLevel = 9, kDown = 10, kDownSteep = 11;
constexpr std::uint8_t kLevelToDown = 12, kDownToDownSteep = 13, kDownSteepToDown = 14;
constexpr std::uint8_t kDownToLevel = 15, kRightTurn = 17, kVerticalLoopLeft = 40;
constexpr std::uint8_t kBrakes = 99;
constexpr std::uint8_t kWideLeftOrthoToDiagonal = 133, kWideLeftDiagonalToOrtho = 135;

constexpr std::uint8_t kTerminal = 0x08, kChainLift = 0x80;

void Append(std::vector<Segment>& list, std::uint8_t type, std::uint8_t flags = 0, int nCount = 1) {
    for (int i = 0; i < nCount; ++i)
        list.push_back({type, flags});
}

// A steel coaster: a four-piece station, a chain lift up to 18, a steep drop, a vertical
// loop, a wide left turn made of its two halves, and brakes at 22 mph before the station.
Design SmallCoaster() {
    Design d;
    d.rideType = 15;     // Steel Roller Coaster
    d.vehicleType = 0;   // Roller Coaster Train
    d.operatingMode = 1; // Continuous Circuit Mode
    auto& s = d.segments;
    Append(s, kBeginStation, kTerminal);
    Append(s, kMiddleStation, 0, 2);
    Append(s, kEndStation, kTerminal);
    Append(s, kLevel);
    Append(s, kLevelToUp, kChainLift);
    Append(s, kUp, kChainLift, 4);
    Append(s, kUpToUpSteep, kChainLift);
    Append(s, kUpSteep, kChainLift, 2);
    Append(s, kUpSteepToUp, kChainLift);
    Append(s, kUpToLevel);
    Append(s, kLevelToDown);
    Append(s, kDownToDownSteep);
    Append(s, kDownSteep, 0, 2);
    Append(s, kDownSteepToDown);
    Append(s, kDownToLevel);
    Append(s, kVerticalLoopLeft);
    Append(s, kLevelToDown);
    Append(s, kDown, 0, 2);
    Append(s, kDownToLevel);
    Append(s, kWideLeftOrthoToDiagonal);
    Append(s, kWideLeftDiagonalToOrtho);
    Append(s, kBrakes, 5, 2);
    Append(s, kLevel);
    return d;
}

// A hedge maze lists its header only; its entries are kept as stored.
Design HedgeMaze() {
    Design d;
    d.rideType = 20;      // Hedge Maze
    d.vehicleType = 0xFF; // no vehicle: shown as Unknown (ffh)
    d.operatingMode = 11; // Maze Mode
    Append(d.segments, 0x00, 0x0F, 3);
    Append(d.segments, 0x10, 0x03, 2);
    Append(d.segments, 0x20, 0x0C);
    return d;
}

// A railway whose list was stored from inside its station: the listing begins with the
// begin station that is stored last. It also uses the long header (list at byte 196).
Design StationRotated() {
    Design d;
    d.rideType = 5;      // Miniature Railroad
    d.vehicleType = 13;  // Steam Train
    d.operatingMode = 8; // Station to Station Mode
    d.longHeader = true;
    auto& s = d.segments;
    Append(s, kMiddleStation, 0, 2);
    Append(s, kEndStation, kTerminal);
    Append(s, kLevel, 0, 3);
    Append(s, kRightTurn, 0, 2);
    Append(s, kLevelToUp);
    Append(s, kUpToLevel);
    Append(s, kLevelToDown);
    Append(s, kDownToLevel);
    Append(s, kRightTurn, 0, 2);
    Append(s, kBeginStation, kTerminal);
    Append(s, kMiddleStation);
    return d;
}

struct Sample {
    const char* pszName;
    Design design;
};

// Writes bytes to a new file; false, with a message, when it could not.
bool WriteDesign(const std::filesystem::path& path, const td4::Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out)
        std::fprintf(stderr, "korvane-make-samples: cannot write %s\n", path.string().c_str());
    return static_cast<bool>(out);
}

} // namespace

// "FOLDER": the samples; "--random N FOLDER": random-1.td4 to random-N.td4, the same N
// designs every time, for comparing two programs' outputs.
int main(int argc, char** argv) {
    if (argc == 4 && std::string_view(argv[1]) == "--random") {
        std::mt19937 rng(20270102);
        const int nDesigns = std::atoi(argv[2]);
        for (int i = 1; i <= nDesigns; ++i) {
            const std::string strName = "random-" + std::to_string(i) + ".td4";
            if (!WriteDesign(std::filesystem::path(argv[3]) / strName,
                             td4::EncodeDesign(td4::RandomDesign(rng))))
                return 1;
        }
        return 0;
    }
    if (argc != 2) {
        std::fprintf(stderr, "usage: korvane-make-samples FOLDER\n"
                             "       korvane-make-samples --random N FOLDER\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    const Sample samples[] = {
        {"small-coaster.td4", SmallCoaster()},
        {"hedge-maze.td4", HedgeMaze()},
        {"station-rotated.td4", StationRotated()},
    };
    for (const Sample& sample : samples) {
        if (!WriteDesign(folder / sample.pszName, td4::EncodeDesign(sample.design)))
            return 1;
    }
    return 0;
}
