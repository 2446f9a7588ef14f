// The core's messages as forms and arguments, and the English made of them: what the lister
// prints and every file holds.
#include "platform/Messages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(MessageTest, FillsEachMarkOnceWithItsArgument) {
    struct Case {
        const char* pszForm;
        std::vector<std::string> args;
        const char* pszText;
    };
    const Case cases[] = {
        {"Lowest %1", {"-20"}, "Lowest -20"},
        {"all within %1 to %2", {"1", "61"}, "all within 1 to 61"},
        // What an argument holds is never read as a form.
        {"Cannot open %1.\n%2.", {"%2 of 3.td4", "%1"}, "Cannot open %2 of 3.td4.\n%1."},
        {"%2 before %1", {"a", "b"}, "b before a"},
        // A mark without its argument, and a lone percent sign, stay as they are.
        {"%1 and %2", {"one"}, "one and %2"},
        {"100% of %1", {"x"}, "100% of x"},
        {"ends in %", {}, "ends in %"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FillForm(c.pszForm, c.args), c.pszText) << c.pszForm;
}

TEST(MessageTest, EnglishOfTheCoresMessages) {
    struct Case {
        CMessage message;
        const char* pszText;
        const char* pszLine;
    };
    const Case cases[] = {
        {CMessage(), "", ""},
        {CMessage(MessageId::emptyFile), "empty file", "empty file"},
        {CannotOpenMessage("/d/2 \u00b7 3.td4", "No such file or directory"),
         "Cannot open /d/2 \u00b7 3.td4.\nNo such file or directory.",
         "Cannot open /d/2 \u00b7 3.td4. No such file or directory."},
        {ChecksumMismatchMessage(0x1a67c, 7),
         "Checksum calculation failed.\nExpected = 0x0001a67c\nActual = 0x00000007",
         "Checksum calculation failed. Expected = 0x0001a67c Actual = 0x00000007"},
        {TextMessage("Schon übersetzt: %1 & 50%"), "Schon übersetzt: %1 & 50%",
         "Schon übersetzt: %1 & 50%"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MessageText(c.message), c.pszText);
        EXPECT_EQ(MessageLine(c.message), c.pszLine);
    }
    EXPECT_EQ(JoinSummary(ProfileSummaryMessages(-20, 67, 1, 2, 1, 61)),
              "Lowest -20 \u00b7 Highest 67 \u00b7 1 segment too high \u00b7 2 segments too low");
    EXPECT_EQ(JoinSummary(ProfileSummaryMessages(3, 40, 0, 0, 1, 61)),
              "Lowest 3 \u00b7 Highest 40 \u00b7 all within 1 to 61");
}

} // namespace
