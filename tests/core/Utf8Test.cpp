// The UTF-8 reader at its edges: where a form stops being the shortest, where the
// surrogates begin and end, the last code point, and sequences the text cuts short. Every
// writer that must give valid text (JSON, CSV, SVG) decides by it which bytes become U+FFFD.
#include "platform/Utf8.h"

#include "platform/Path.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

TEST(Utf8Test, DecodesExactlyTheWellFormedSequences) {
    struct Case {
        const char* what;
        std::string bytes;
        std::size_t nLength;      // 0: not a character
        std::uint32_t nCodePoint; // when nLength is not 0
    };
    const Case cases[] = {
        {"nul", std::string(1, '\0'), 1, 0x00},
        {"last one-byte", "\x7f", 1, 0x7F},
        // Two bytes: C0 and C1 can only begin overlong forms.
        {"overlong 2 (C0 80)", "\xc0\x80", 0, 0},
        {"overlong 2 (C1 BF)", "\xc1\xbf", 0, 0},
        {"first two-byte", "\xc2\x80", 2, 0x80},
        {"last two-byte", "\xdf\xbf", 2, 0x7FF},
        // Three bytes: E0 needs a second byte of A0 or more.
        {"overlong 3 (E0 80 80)", "\xe0\x80\x80", 0, 0},
        {"overlong 3 (E0 9F BF)", "\xe0\x9f\xbf", 0, 0},
        {"first three-byte", "\xe0\xa0\x80", 3, 0x800},
        {"before the surrogates", "\xed\x9f\xbf", 3, 0xD7FF},
        {"first surrogate", "\xed\xa0\x80", 0, 0},
        {"last surrogate", "\xed\xbf\xbf", 0, 0},
        {"after the surrogates", "\xee\x80\x80", 3, 0xE000},
        {"noncharacter U+FFFF", "\xef\xbf\xbf", 3, 0xFFFF},
        // Four bytes: F0 needs a second byte of 90 or more, F4 one below 90.
        {"overlong 4 (F0 80 80 80)", "\xf0\x80\x80\x80", 0, 0},
        {"overlong 4 (F0 8F BF BF)", "\xf0\x8f\xbf\xbf", 0, 0},
        {"first four-byte", "\xf0\x90\x80\x80", 4, 0x10000},
        {"last code point", "\xf4\x8f\xbf\xbf", 4, 0x10FFFF},
        {"past the last (F4 90 80 80)", "\xf4\x90\x80\x80", 0, 0},
        {"past the last (F5 80 80 80)", "\xf5\x80\x80\x80", 0, 0},
        {"FF", "\xff", 0, 0},
        // Continuation bytes alone, and lead bytes whose sequence is broken or cut short.
        {"lone 80", "\x80", 0, 0},
        {"lone BF", "\xbf", 0, 0},
        {"two-byte cut short", "\xc3", 0, 0},
        {"three-byte cut short", "\xe2\x82", 0, 0},
        {"four-byte cut short", "\xf0\x9f\x8e", 0, 0},
        {"second byte not a continuation", "\xc3\x41", 0, 0},
        {"third byte not a continuation", "\xe2\x82\xc0", 0, 0},
        {"fourth byte not a continuation", "\xf0\x9f\x8e\x41", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Alone, and after other text so that the sequence ends exactly where the text ends.
        for (const std::string& text : {c.bytes, "ab" + c.bytes}) {
            const std::size_t i = text.size() - c.bytes.size();
            std::uint32_t cp = 0xDEADBEEF;
            EXPECT_EQ(DecodeUtf8(text, i, cp), c.nLength);
            if (c.nLength != 0) {
                EXPECT_EQ(cp, c.nCodePoint);
            }
        }
        // Followed by more text, a well-formed sequence still ends where it should.
        const std::string followed = c.bytes + "z";
        std::uint32_t cp = 0;
        EXPECT_EQ(DecodeUtf8(followed, 0, cp), c.nLength);
    }
}

TEST(Utf8Test, ASequenceIsNeverReadPastTheEndOfTheText) {
    // The text is a view of the first bytes of a longer buffer whose next bytes would
    // complete the sequence: they must not be looked at.
    const std::string buffer = "x\xe2\x82\xac";
    for (std::size_t nEnd = 2; nEnd < buffer.size(); ++nEnd) {
        SCOPED_TRACE(nEnd);
        std::uint32_t cp = 0;
        EXPECT_EQ(DecodeUtf8(std::string_view(buffer).substr(0, nEnd), 1, cp), 0u);
    }
    std::uint32_t cp = 0;
    EXPECT_EQ(DecodeUtf8(buffer, 1, cp), 3u);
    EXPECT_EQ(cp, 0x20ACu);
}

// Windows names in and out: every UTF-16 name, a surrogate without its partner included,
// comes back unchanged from its bytes; bytes that are no text give no name.
TEST(Utf8Test, WindowsNamesConvertThereAndBack) {
    struct Case {
        const char* what;
        std::u16string name;
        std::string bytes;
    } cases[] = {
        {"ASCII", u"d.td4", "d.td4"},
        {"accent", u"caf\u00e9.td4", "caf\xc3\xa9.td4"},
        {"CJK", u"\u65e5\u672c.td4", "\xe6\x97\xa5\xe6\x9c\xac.td4"},
        {"pair", u"\U0001F3A2", "\xf0\x9f\x8e\xa2"},
        {"high surrogate alone", std::u16string(1, char16_t(0xD83C)) + u"x", "\xed\xa0\xbcx"},
        {"low surrogate alone", std::u16string(1, char16_t(0xDFA2)), "\xed\xbe\xa2"},
        {"low before high", std::u16string{char16_t(0xDFA2), char16_t(0xD83C)},
         "\xed\xbe\xa2\xed\xa0\xbc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Utf8OfUtf16(c.name), c.bytes);
        std::u16string back;
        ASSERT_TRUE(Utf16OfUtf8(c.bytes, back));
        EXPECT_EQ(back, c.name);
    }
    for (const std::string bytes : {"caf\xe9", "\xc3", "\xed\xa0", "\xf8\x88\x80\x80\x80"}) {
        std::u16string back;
        EXPECT_FALSE(Utf16OfUtf8(bytes, back)) << bytes;
    }
}
