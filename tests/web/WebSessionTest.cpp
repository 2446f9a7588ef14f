// The page's session over the core, natively: what a design shows after each kind of open,
// the export's bytes and the profile picture, and what is left behind in the working folder.
#include "web/WebSession.h"

#include "document/OpenDocument.h"

#include "platform/StdioFile.h"
#include "support/ExampleDesigns.h"
#include "support/ForkedCheck.h"
#include "support/Td4Encoder.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using td4::Bytes;

// The bytes go over as pointer and length, so an empty file arrives with length 0 and a pointer
// that may be null.
WebOpenResult Open(CWebSession& session, const std::string& name, const Bytes& bytes,
                   int nStart = 1) {
    return session.Open(name, bytes.data(), bytes.size(), nStart);
}

// Copies every line out, so that a listing taken now can still be compared after a later List or
// Open has changed what is on show.
std::vector<std::string> Lines(const CWebSession& session) {
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < session.Lines().Count(); ++i)
        lines.emplace_back(session.Lines().At(i));
    return lines;
}

// A label that is not on show is a null pointer. It becomes nullopt here, because building a
// std::string from null is undefined.
std::optional<std::string> LabelOf(const CWebSession& session, WebLabel label) {
    const char* psz = session.Label(label);
    return psz ? std::optional<std::string>(psz) : std::nullopt;
}

// The export text as the page receives it, piece by piece. Nothing when the session has
// none to give.
std::optional<std::string> ExportedText(CWebSession& session, int nStart) {
    std::string text;
    CStdioFile file([&](std::string_view piece) { text += piece; }, 0);
    if (!session.WriteExportText(nStart, file))
        return std::nullopt;
    return text;
}

std::optional<std::string> ExportedJson(CWebSession& session, int nStart) {
    std::string json;
    if (!session.WriteJson(nStart, [&](std::string_view piece) { json += piece; }))
        return std::nullopt;
    return json;
}

// Every line must end in CR LF, the last one too. "a\r\n\r\n" gives "a" and "": the first search
// ends at 1 and moves on to 3, the second finds an empty line and moves on to 5, the text's size.
// Text after the last CR LF is reported as a failure and left out of the result.
std::vector<std::string> SplitCrLf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    for (std::size_t end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2)
        lines.push_back(text.substr(at, end - at));
    EXPECT_EQ(at, text.size()) << "text after the last CR LF";
    return lines;
}

TEST(WebSession, ShowsTheListingAndExportsItUnderTheChosenName) {
    CWebSession session;
    ASSERT_EQ(Open(session, "Line.td4", td4::EncodeDesign(examples::kStationsAndChainLift)),
              WebOpenResult::opened);
    EXPECT_TRUE(session.Messages().empty());
    EXPECT_EQ(session.Title(), "Line.td4");
    EXPECT_EQ(session.SegmentCount(), 13);
    EXPECT_EQ(LabelOf(session, WebLabel::segments), "Track segments (13 total):");
    const std::vector<std::string> shown = Lines(session);
    ASSERT_FALSE(shown.empty());

    const std::optional<std::string> exported = ExportedText(session, 1);
    ASSERT_TRUE(exported);
    const std::vector<std::string> lines = SplitCrLf(*exported);
    ASSERT_EQ(lines.size(), 5 + shown.size());
    EXPECT_EQ(lines[0], "Filename:\tLine.td4");
    EXPECT_EQ(lines[1], "Ride Type:\t" + *LabelOf(session, WebLabel::rideType));
    EXPECT_EQ(lines[2], "Vehicle Type:\t" + *LabelOf(session, WebLabel::vehicleType));
    EXPECT_EQ(lines[3], "Operating Mode:\t" + *LabelOf(session, WebLabel::opMode));
    EXPECT_EQ(lines[4], "");
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 5, lines.end()), shown);
}

TEST(WebSession, ListsAnewFromEachStartingElevation) {
    CWebSession session;
    ASSERT_EQ(Open(session, "climb.td4", td4::EncodeDesign(examples::kClimbAndDrop), 40),
              WebOpenResult::opened);
    const std::vector<std::string> from40 = Lines(session);
    ASSERT_FALSE(from40.empty());
    EXPECT_NE(from40.front().find("(40-"), std::string::npos) << from40.front();
    session.List(1);
    EXPECT_NE(Lines(session).front().find("(1-"), std::string::npos) << Lines(session).front();
    const std::optional<std::string> exported = ExportedText(session, 40);
    ASSERT_TRUE(exported);
    EXPECT_NE(exported->find(from40.front() + "\r\n"), std::string::npos);
    const std::optional<std::string> json = ExportedJson(session, 40);
    ASSERT_TRUE(json);
    EXPECT_EQ(json->back(), '\n');
    EXPECT_NE(json->find("\"start_elevation\":40"), std::string::npos);
}

TEST(WebSession, DrawsTheProfileOfADesignWithSegmentLines) {
    CWebSession session;
    ASSERT_NE(CWebSession::Features() & kFeatureProfile, 0);
    ASSERT_EQ(Open(session, "Line.td4", td4::EncodeDesign(examples::kClimbAndDrop)),
              WebOpenResult::opened);
    const std::string* pLow = session.ProfileSvg(1);
    ASSERT_NE(pLow, nullptr);
    const std::string low = *pLow;
    EXPECT_NE(low.find("<svg"), std::string::npos);
    EXPECT_NE(low.find("Line.td4"), std::string::npos);
    const std::string* pHigh = session.ProfileSvg(60);
    ASSERT_NE(pHigh, nullptr);
    EXPECT_NE(*pHigh, low);

    // A hedge maze lists no segment lines: there is nothing to draw.
    ASSERT_EQ(Open(session, "maze.td4",
                   td4::EncodeDesign({.rideType = 20, .segments = {{0, 0}, {0, 0}}})),
              WebOpenResult::opened);
    EXPECT_EQ(session.ProfileSvg(1), nullptr);
}

// What each kind of file leaves on show: its outcome, its messages and whether anything of
// it is listed or exported.
TEST(WebSession, EachKindOfFileShowsItsOutcome) {
    const Bytes good = td4::EncodeDesign(examples::kStationsAndChainLift);
    Bytes cut = good;
    cut.resize(cut.size() - 3);
    struct Case {
        const char* name;
        Bytes bytes;
        WebOpenResult result;
        std::vector<std::string> messages; // each message's text, a notice marked by "notice: "
        bool bListed;                      // header labels and lines on show
        bool bExports;
        bool bChecksumNote; // the note beside the listing
    };
    const Case cases[] = {
        {"good", good, WebOpenResult::opened, {}, true, true, false},
        {"wrong trailer",
         td4::WithTrailer(td4::EncodeGroups(td4::MakeImage(examples::kStationsAndChainLift)),
                          0x12345678),
         WebOpenResult::opened,
         {"notice: Checksum calculation failed.\nExpected = 0x12345678\nActual = 0x"},
         true,
         true,
         true},
        {"cut short", cut, WebOpenResult::failed, {"Unexpected file format."}, false, false, false},
        {"empty", {}, WebOpenResult::opened, {}, false, false, false},
        {"no segments",
         td4::EncodeDesign({.rideType = 15, .segments = {}}),
         WebOpenResult::opened,
         {},
         true,
         false,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CWebSession session;
        // Every open follows one with a wrong trailer: nothing of that one may stay on show.
        ASSERT_EQ(Open(session, "first.td4",
                       td4::WithTrailer(td4::EncodeGroups(td4::MakeImage(examples::kClimbAndDrop)),
                                        0x12345678)),
                  WebOpenResult::opened);
        ASSERT_NE(session.ChecksumNote(), nullptr);
        EXPECT_EQ(Open(session, "second.td4", c.bytes), c.result);
        std::vector<std::string> messages;
        for (const WebMessage& m : session.Messages()) {
            const std::string text = (m.bNotice ? "notice: " : "") + m.text;
            messages.push_back(
                text.substr(0, c.messages.empty() ? text.size() : c.messages.front().size()));
        }
        EXPECT_EQ(messages, c.messages);
        EXPECT_EQ(LabelOf(session, WebLabel::rideType).has_value(), c.bListed);
        EXPECT_EQ(LabelOf(session, WebLabel::segments).has_value(), c.bListed);
        EXPECT_EQ(session.Lines().Count() > 0, c.bListed && c.bExports);
        EXPECT_EQ(ExportedText(session, 1).has_value(), c.bExports);
        EXPECT_EQ(session.ChecksumNote() != nullptr, c.bChecksumNote);
        if (c.bChecksumNote) {
            EXPECT_NE(std::string(session.ChecksumNote()).find("Checksum"), std::string::npos);
        }
    }
}

// The picture on the page is drawn for the space it has and in the page's colours; the
// download stays the lister's picture.
TEST(WebSession, DrawsThePictureForTheSpaceAndColoursOfThePage) {
    CWebSession session;
    ASSERT_EQ(Open(session, "Line.td4", td4::EncodeDesign(examples::kClimbAndDrop)),
              WebOpenResult::opened);
    const std::string download = *session.ProfileSvg(1);
    EXPECT_NE(download.find("width=\"960\" height=\"360\""), std::string::npos);
    EXPECT_EQ(*session.ProfilePicture(1, {}), download);

    const std::string phone = *session.ProfilePicture(1, {370, 240, SvgPalette::light, {}});
    EXPECT_NE(phone.find("width=\"370\" height=\"240\" viewBox=\"0 0 370 240\""),
              std::string::npos);
    EXPECT_NE(phone.find("font-size=\"12\""), std::string::npos);

    const std::string dark = *session.ProfilePicture(1, {960, 360, SvgPalette::dark, {}});
    EXPECT_EQ(dark.find("#ffffff"), std::string::npos);
    EXPECT_NE(dark.find("fill=\"#202220\""), std::string::npos);
    EXPECT_NE(download.find("fill=\"#ffffff\""), std::string::npos);
    // The same picture but for its colours.
    const auto shapes = [](std::string svg) {
        for (std::size_t at; (at = svg.find('#')) != std::string::npos;)
            svg.erase(at, 7);
        return svg;
    };
    EXPECT_EQ(shapes(dark), shapes(download));
}

// The page's own picture speaks the reader's words once the page has given them; the
// download stays the lister's, in English.
TEST(WebSession, DrawsThePicturesMessagesInTheReadersWords) {
    CWebSession session;
    ASSERT_EQ(Open(session, "Line.td4", td4::EncodeDesign(examples::kClimbAndDrop)),
              WebOpenResult::opened);
    const std::string download = *session.ProfileSvg(1);
    session.SetTranslation("Lowest %1", "Tiefste %1");
    session.SetTranslation("Chain lift (%1)", "%1 \u00d7 Kettenlift");
    const std::string shown = *session.ProfilePicture(1, {});
    EXPECT_EQ(shown.find("Lowest"), std::string::npos);
    EXPECT_NE(shown.find(">Tiefste "), std::string::npos);
    EXPECT_NE(shown.find(" \u00d7 Kettenlift<"), std::string::npos);
    EXPECT_EQ(*session.ProfileSvg(1), download);
    EXPECT_NE(download.find(">Lowest "), std::string::npos);
    EXPECT_EQ(session.Words({MessageId::cannotOpen, {"%2 & 3.td4", "-1"}}),
              "Cannot open %2 & 3.td4.\n-1.");
}

// The figures as the page shows them: the core's, in their order, a yes-or-no figure in
// words; none for a design without segment lines.
TEST(WebSession, GivesTheFiguresAsText) {
    const Bytes bytes = td4::EncodeDesign(examples::kClimbAndDrop);
    CWebSession session;
    ASSERT_EQ(Open(session, "climb.td4", bytes), WebOpenResult::opened);
    RecordingMessageBox messages;
    CKorvaneDoc doc(messages);
    ASSERT_EQ(OnOpenMemory(doc, "climb.td4", bytes.data(), bytes.size()), OpenResult::opened);
    for (int nStart : {1, 45}) {
        SCOPED_TRACE(nStart);
        const auto& figures = session.Figures(nStart);
        const auto expected = FigureValues(CElevationProfile(doc, nStart).GetFigures());
        ASSERT_EQ(figures.size(), expected.size());
        for (std::size_t i = 0; i < figures.size(); ++i) {
            EXPECT_EQ(figures[i].strKey, expected[i].key);
            EXPECT_EQ(figures[i].strLabel, expected[i].label);
            EXPECT_EQ(figures[i].strValue, expected[i].bYesNo ? (expected[i].nValue ? "yes" : "no")
                                                              : std::to_string(expected[i].nValue));
        }
    }
    ASSERT_EQ(Open(session, "maze.td4",
                   td4::EncodeDesign({.rideType = 20, .segments = {{0, 0}, {0, 0}}})),
              WebOpenResult::opened);
    EXPECT_TRUE(session.Figures(1).empty());
}

TEST(WebSession, AFileTheBrowserCannotReadLeavesTheDesignOnShow) {
    CWebSession session;
    ASSERT_EQ(Open(session, "first.td4", td4::EncodeDesign(examples::kClimbAndDrop)),
              WebOpenResult::opened);
    const std::vector<std::string> shown = Lines(session);
    const char* reasons[][2] = {
        {"The requested file could not be read.", "The requested file could not be read."},
        {"Permission denied", "Permission denied."},
    };
    for (const auto& [reason, said] : reasons) {
        session.ReportUnreadable("second.td4", reason);
        ASSERT_EQ(session.Messages().size(), 1u);
        EXPECT_EQ(session.Messages()[0].text, std::string("Cannot read second.td4.\n") + said);
        EXPECT_FALSE(session.Messages()[0].bNotice);
    }
    EXPECT_EQ(session.Title(), "first.td4");
    EXPECT_EQ(Lines(session), shown);
}

// The page's download takes the export's pieces; where they cannot be taken the export says
// so and ends.
TEST(WebSession, AnExportThatCannotBeWrittenSaysSo) {
    CWebSession session;
    ASSERT_EQ(Open(session, "first.td4", td4::EncodeDesign(examples::kClimbAndDrop)),
              WebOpenResult::opened);
    CStdioFile full;
    ASSERT_TRUE(full.Open("/dev/full", CStdioFile::modeWrite));
    EXPECT_FALSE(session.WriteExportText(1, full));
    ASSERT_EQ(session.Messages().size(), 1u);
    EXPECT_EQ(session.Messages()[0].text, "Error writing output file");
    EXPECT_TRUE(ExportedText(session, 1));
    EXPECT_TRUE(session.Messages().empty());
}

// The page's module is built without a file system: every open, listing and export works
// where no file can be opened, created or removed at all.
TEST(WebSession, OpensListsAndExportsWithoutAFileSystem) {
    const Bytes good = td4::EncodeDesign(examples::kStationsAndChainLift);
    const Bytes mismatch = td4::WithTrailer(
        td4::EncodeGroups(td4::MakeImage(examples::kStationsAndChainLift)), 0x12345678);
    const Bytes cut(good.begin(), good.end() - 3);
    const ForkedResult r = RunWithoutFileSystemCalls([&]() -> std::string {
        CWebSession session;
        const struct {
            const char* name;
            const Bytes& bytes;
            WebOpenResult result;
            bool bExports;
        } cases[] = {
            {"good.td4", good, WebOpenResult::opened, true},
            {"mismatch.td4", mismatch, WebOpenResult::opened, true},
            {"cut.td4", cut, WebOpenResult::failed, false},
        };
        std::string strWrong;
        for (const auto& c : cases) {
            if (Open(session, c.name, c.bytes) != c.result)
                strWrong += std::string(c.name) + ": not the outcome expected\n";
            if ((session.Lines().Count() > 0) != c.bExports)
                strWrong += std::string(c.name) + ": lines\n";
            const std::optional<std::string> exported = ExportedText(session, 1);
            if (exported.has_value() != c.bExports ||
                (exported && exported->find("Filename:\t" + std::string(c.name) + "\r\n") != 0))
                strWrong += std::string(c.name) + ": export\n";
            if (ExportedJson(session, 1).has_value() != c.bExports)
                strWrong += std::string(c.name) + ": JSON\n";
            if ((session.ProfileSvg(1) != nullptr) != c.bExports)
                strWrong += std::string(c.name) + ": profile\n";
        }
        return strWrong;
    });
    if (r.bSkipped)
        GTEST_SKIP() << r.strWhy;
    EXPECT_TRUE(r.Passed()) << r.strWhy;
}

// A small file whose runs expand past the image cap, and the longest file the page hands
// over: zero bytes, groups of one literal byte each, two bytes of file for one of image, the
// least image a file can give. Both pass the cap and are refused.
TEST(WebSession, FilesPastTheImageCapAreRefused) {
    Bytes runs;
    for (int i = 0; i < 512 * 1024; ++i)
        runs.insert(runs.end(), {0x80, 0x55});
    const Bytes files[] = {td4::WithTrailer(runs), Bytes(CWebSession::LongestDesignFile() + 1, 0)};
    for (const Bytes& bytes : files) {
        SCOPED_TRACE(bytes.size());
        CWebSession session;
        ASSERT_EQ(Open(session, "first.td4", td4::EncodeDesign(examples::kClimbAndDrop)),
                  WebOpenResult::opened);
        EXPECT_EQ(Open(session, "long.td4", bytes), WebOpenResult::failed);
        ASSERT_EQ(session.Messages().size(), 1u);
        EXPECT_EQ(session.Messages()[0].text, "Failed to open document.");
        EXPECT_EQ(session.Label(WebLabel::rideType), nullptr);
        EXPECT_EQ(session.Lines().Count(), 0u);
    }
}

} // namespace
