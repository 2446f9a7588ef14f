// The JSON text of names and messages: always valid UTF-8 and valid JSON, whatever bytes a
// name holds. Whole objects are checked through korvane-list with a real JSON parser.
#include "profile/DesignJson.h"

#include <gtest/gtest.h>

#include <string>

TEST(DesignJsonTest, StringsAreEscapedAndMadeValidUtf8) {
    struct Case {
        std::string text;
        std::string json;
    };
    const Case cases[] = {
        {"", R"j("")j"},
        {"Begin station [terminal] (1)", R"j("Begin station [terminal] (1)")j"},
        {"0002 - 0003\t2\tMiddle", R"j("0002 - 0003\t2\tMiddle")j"},
        {"a\"b\\c/d", R"j("a\"b\\c/d")j"},
        {"line\nfeed\rreturn", R"j("line\nfeed\rreturn")j"},
        {std::string("nul\0bell\a\x1b[31m\x7f", 15), R"j("nul\u0000bell\u0007\u001b[31m\u007f")j"},
        // Characters of two, three and four bytes stay as they are.
        {"caf\xc3\xa9 \xc2\xb7 \xe2\x82\xac \xf0\x9f\x8e\xa2",
         "\"caf\xc3\xa9 \xc2\xb7 \xe2\x82\xac \xf0\x9f\x8e\xa2\""},
        // Each byte that is no part of a character becomes U+FFFD: a Latin-1 byte, a lone
        // continuation byte, a sequence cut short, a longer form than needed, a surrogate
        // and a value past U+10FFFF.
        {"caf\xe9.td4", "\"caf\xef\xbf\xbd.td4\""},
        {"\x80x", "\"\xef\xbf\xbdx\""},
        {"\xe2\x82", "\"\xef\xbf\xbd\xef\xbf\xbd\""},
        {"\xc0\xaf", "\"\xef\xbf\xbd\xef\xbf\xbd\""},
        {"\xed\xa0\x80", "\"\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\""},
        {"\xf4\x90\x80\x80", "\"\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        std::string out = "x";
        AppendJsonString(out, c.text);
        EXPECT_EQ(out, "x" + c.json);
    }
}

TEST(DesignJsonTest, ErrorObject) {
    EXPECT_EQ(DesignErrorJson("d/\xff.td4", "Unexpected file format.", "unexpected-format"),
              "{\"file\":\"d/\xef\xbf\xbd.td4\",\"error\":\"Unexpected file format.\","
              "\"code\":\"unexpected-format\"}");
}
