// Writes the designs the browser tests open through the page: the broken and hostile files
// of the hostile-input table that a file picker can choose, and random designs.
//     korvane-make-web-designs DIR [COUNT]
// The file names say what each is: hostile-<row>.td4, random-<n>.td4, figures-<name>.td4 (the
// designs whose figures are worked out by hand), long.td4, a million segments that list as a
// million lines, and deep.td4, which goes below the ground.
#include "HostileInputs.h"
#include "support/ExampleDesigns.h"
#include "support/RandomDesigns.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace {

bool Write(const std::filesystem::path& path, const td4::Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    out.close();
    return static_cast<bool>(out);
}

// A file name that a browser hands on unchanged: letters, digits and a few signs.
bool IsPlainName(const std::string& name) {
    for (unsigned char c : name)
        if (c >= 0x80 || c < 0x20)
            return false;
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fputs("Usage: korvane-make-web-designs DIR [COUNT]\n", stderr);
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    const int nRandom = argc == 3 ? std::atoi(argv[2]) : 16;
    std::filesystem::create_directories(dir);

    bool bWritten = true;
    for (const HostileInput& input : HostileInputs())
        if (input.kind == InputKind::file && IsPlainName(input.fileName))
            bWritten = Write(dir / ("hostile-" + input.name + ".td4"), input.bytes) && bWritten;

    std::mt19937 rng(20240611);
    for (int i = 1; i <= nRandom; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "random-%02d.td4", i);
        bWritten = Write(dir / name, td4::EncodeDesign(td4::RandomDesign(rng))) && bWritten;
    }
    bWritten =
        Write(dir / "figures-rise-and-fall.td4", td4::EncodeDesign(examples::kRiseAndFall)) &&
        Write(dir / "figures-dip.td4", td4::EncodeDesign(examples::kDipBelowTheBand)) && bWritten;
    // Level pieces and right turns in turn: no two neighbours merge into one line.
    td4::Design longDesign{.rideType = 15, .vehicleType = 0, .operatingMode = 1, .segments = {}};
    for (int i = 0; i < 1'000'000; ++i)
        longDesign.segments.push_back({static_cast<std::uint8_t>(i % 2 ? 17 : 0), 0});
    bWritten = Write(dir / "long.td4", td4::EncodeDesign(longDesign)) && bWritten;
    // Steep descents and gentle ones in turn, from the start down below zero.
    td4::Design deepDesign;
    for (int i = 0; i < 12; ++i)
        deepDesign.segments.push_back({static_cast<std::uint8_t>(i % 2 ? 0x0a : 0x0b), 0});
    bWritten = Write(dir / "deep.td4", td4::EncodeDesign(deepDesign)) && bWritten;

    if (!bWritten) {
        std::fprintf(stderr, "korvane-make-web-designs: cannot write into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
