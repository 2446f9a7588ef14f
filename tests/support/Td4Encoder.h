// Builds .td4 files for tests: a track design image from a short description, and the
// run-length container with its checksum around any image.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace td4 {

using Bytes = std::vector<std::uint8_t>;

struct Segment {
    std::uint8_t type;
    std::uint8_t flags;
    bool operator==(const Segment&) const = default;
};

struct Design {
    std::uint8_t rideType = 0;
    std::uint8_t vehicleType = 0;
    std::uint8_t operatingMode = 0;
    bool longHeader = false; // list at byte 196 instead of 56
    std::vector<Segment> segments;
    bool endOfTrack = true; // append the type-255 entry
};

// The image: header bytes as described (the rest zero), then the segment list.
Bytes MakeImage(const Design& design);

// The checksum of an encoded part, as the reader computes it.
std::uint32_t Checksum(const Bytes& encoded);

// Run-length groups for an image: runs of three or more equal bytes become run groups,
// everything else literal groups of up to 128 bytes.
Bytes EncodeGroups(const Bytes& image);

// The encoded part followed by its trailer (the right checksum unless one is given).
Bytes WithTrailer(Bytes encoded, std::optional<std::uint32_t> trailer = std::nullopt);

// A complete, valid file for the image.
Bytes Encode(const Bytes& image);

// A complete, valid file for the design.
inline Bytes EncodeDesign(const Design& design) {
    return Encode(MakeImage(design));
}

} // namespace td4
