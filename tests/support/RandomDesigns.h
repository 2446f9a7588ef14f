// Random designs for the tests that compare two outputs of one design: every kind of line
// comes up (runs, runs only at one speed, wide-turn partners, stations, climbs and drops).
#pragma once

#include "support/Td4Encoder.h"

#include <iterator>
#include <random>

namespace td4 {

inline Design RandomDesign(std::mt19937& rng) {
    const std::uint8_t kTypes[] = {0,   1,   2,   3,   4,   5,   6,   9,   10,  11,
                                   12,  15,  40,  57,  99,  100, 133, 134, 135, 136,
                                   137, 139, 183, 185, 191, 192, 101, 115, 254};
    Design design{.rideType = static_cast<std::uint8_t>(rng() % 8 == 0 ? rng() % 80 : 15),
                  .vehicleType = 0,
                  .operatingMode = 0,
                  .longHeader = rng() % 2 == 0,
                  .segments = {}};
    const std::size_t nSegments = 1 + rng() % 200;
    while (design.segments.size() < nSegments) {
        const std::uint8_t t = kTypes[rng() % std::size(kTypes)];
        const std::size_t nRun = rng() % 3 == 0 ? 1 + rng() % 6 : 1;
        for (std::size_t i = 0; i < nRun; ++i)
            design.segments.push_back({t, static_cast<std::uint8_t>(rng())});
    }
    return design;
}

} // namespace td4
