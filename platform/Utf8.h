// Reading UTF-8 text one character at a time, for the outputs that must be valid text (the
// SVG picture, the JSON lines) while names and paths are bytes in the system's encoding.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// The length (1 to 4) of the well-formed UTF-8 sequence at s[i], with its code point in cp;
// 0 where the bytes there are no character: a lone or missing continuation byte, a longer
// form than the value needs, a surrogate, or a value past U+10FFFF.
inline std::size_t DecodeUtf8(std::string_view s, std::size_t i, std::uint32_t& cp) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = byte(i);
    std::size_t n;
    if (c < 0x80) {
        cp = c;
        return 1;
    } else if (c >= 0xC2 && c <= 0xDF) {
        n = 2, cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3, cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4, cp = c & 0x07;
    } else {
        return 0;
    }
    if (i + n > s.size())
        return 0;
    for (std::size_t k = 1; k < n; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    const bool bShortest = n == 2 || (n == 3 && cp >= 0x800) || (n == 4 && cp >= 0x10000);
    const bool bScalar = cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
    return bShortest && bScalar ? n : 0;
}

// U+FFFD, which stands for each byte that is not part of a character.
inline constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";
