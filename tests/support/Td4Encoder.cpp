/*
 * Turns a design into the bytes of a file: MakeImage lays out the plain image, EncodeGroups packs
 * it and WithTrailer appends four checksum bytes. The checksum covers the packed bytes, so packing
 * has to come first.
 */
#include "support/Td4Encoder.h"

#include "document/KorvaneDoc.h"

#include <algorithm>

namespace td4 {

Bytes MakeImage(const Design& design) {
    const std::size_t nStart = design.longHeader ? 196 : 56;
    Bytes image(nStart, 0);
    image[0] = design.rideType;
    image[1] = design.vehicleType;
    image[6] = design.operatingMode;
    image[7] = design.longHeader ? 0x04 : 0x00;
    for (const Segment& s : design.segments) {
        image.push_back(s.type);
        image.push_back(s.flags);
    }
    if (design.endOfTrack) {
        image.push_back(0xFF);
        image.push_back(0x00);
    }
    return image;
}

std::uint32_t Checksum(const Bytes& encoded) {
    std::uint32_t s = 0;
    for (std::uint8_t b : encoded)
        CKorvaneDoc::UpdateChecksum(&s, b);
    // Unsigned arithmetic wraps, so a sum below the constant still gives a defined result.
    return s - 108156u;
}

Bytes EncodeGroups(const Bytes& image) {
    Bytes out;
    std::size_t i = 0;
    const std::size_t n = image.size();
    while (i < n) {
        std::size_t run = 1;
        while (i + run < n && run < 129 && image[i + run] == image[i])
            ++run;
        if (run >= 3) {
            // A run of 3 is stored as -2, or 0xFE, and one of 129 as -128, or 0x80, the lowest a
            // signed byte holds; hence the limit of 129.
            out.push_back(static_cast<std::uint8_t>(1 - static_cast<int>(run)));
            out.push_back(image[i]);
            i += run;
            continue;
        }
        // A literal group up to the next run of three.
        std::size_t j = i;
        // For A A B B B the loop stops at the first B: a literal of two, then a run of three.
        while (j < n && j - i < 128) {
            if (j + 2 < n && image[j] == image[j + 1] && image[j] == image[j + 2])
                break;
            ++j;
        }
        if (j == i)
            j = i + 1;
        // One byte is stored as 0 and 128 as 127, so a literal's count stays below 0x80, where the
        // run counts begin.
        out.push_back(static_cast<std::uint8_t>(j - i - 1));
        out.insert(out.end(), image.begin() + static_cast<std::ptrdiff_t>(i),
                   image.begin() + static_cast<std::ptrdiff_t>(j));
        i = j;
    }
    return out;
}

Bytes WithTrailer(Bytes encoded, std::optional<std::uint32_t> trailer) {
    std::uint32_t t = trailer.value_or(Checksum(encoded));
    // The low byte goes first.
    for (int k = 0; k < 4; ++k)
        encoded.push_back(static_cast<std::uint8_t>(t >> (8 * k)));
    return encoded;
}

Bytes Encode(const Bytes& image) {
    return WithTrailer(EncodeGroups(image));
}

} // namespace td4
