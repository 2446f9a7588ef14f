// The profile's SVG document as other programs meet it: xmllint reads it as well-formed
// XML, rsvg-convert renders it, and its one red shows exactly where a design leaves the
// allowed elevations. Both tools run as processes with a home and XDG folders of their own.
#include "profile/ProfileSvg.h"

#include "document/OpenDocument.h"
#include "profile/ProfileChart.h"
#include "support/ChildProcess.h"
#include "support/DiscardingSinks.h"
#include "support/ExampleDesigns.h"
#include "support/PrivateHome.h"
#include "support/Td4Encoder.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#ifdef KORVANE_TEST_WITH_QT
#include <QImage>
#endif

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

// The tool's path in PATH, or its bare name when it is not there.
std::string FindTool(const std::string& name) {
    // The tool is looked up here, in the test's own PATH, because the child runs in an environment
    // of its own.
    const char* pszPath = std::getenv("PATH");
    std::string_view path = pszPath ? pszPath : "";
    while (!path.empty()) {
        const std::size_t n = path.find(':');
        const std::string candidate = std::string(path.substr(0, n)) + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0)
            return candidate;
        // Drops the folder with its colon, so "/usr/bin:/bin" loses 9 characters and leaves
        // "/bin". The last folder has no colon and takes the whole rest, which ends the loop.
        path.remove_prefix(n == std::string_view::npos ? path.size() : n + 1);
    }
    return name;
}

ChildResult RunTool(const TempDir& dir, const std::string& name,
                    const std::vector<std::string>& args) {
    // Each run writes its output to the same two files in dir and reads them back before it
    // returns, so runs must follow one another.
    const ChildResult r = RunChild(FindTool(name), args, dir.path().string());
    // A tool that did not start leaves nExitStatus at -1, so the callers' comparison with 0 fails
    // as well.
    EXPECT_TRUE(r.bStarted) << name << " cannot be started; tools/install-deps.sh installs it";
    return r;
}

void WriteText(const std::string& path, const std::string& text) {
    // The temporary stream is closed at the end of this statement, so the text is written out
    // before a tool opens the file.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

bool IsRed(int r, int g, int b) {
    // Applied to named colours and to rendered pixels alike. Pure red blended half with white,
    // about (255, 128, 128), does not count, so a faint edge alone is no red.
    return r > 150 && g < 80 && b < 80;
}

// Whether any colour the document names is a red.
bool NamesRed(const std::string& svg) {
    // Only six-digit colours are matched; a keyword such as red or a three-digit form would go
    // unnoticed here.
    static const std::regex colour("#([0-9a-fA-F]{2})([0-9a-fA-F]{2})([0-9a-fA-F]{2})");
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), colour);
         it != std::sregex_iterator(); ++it) {
        // Groups 1 to 3 are the channels: #C81E1E gives 200, 30 and 30, which is a red.
        const auto hex = [&](int n) { return std::stoi((*it)[n].str(), nullptr, 16); };
        if (IsRed(hex(1), hex(2), hex(3)))
            return true;
    }
    return false;
}

// Width and height from a PNG's header chunk.
std::pair<std::uint32_t, std::uint32_t> PngSize(const std::vector<std::uint8_t>& png) {
    const std::uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // The signature takes 8 bytes and the header chunk's length and type 8 more, so width starts
    // at byte 16 and height at 20, ending at 24. Anything shorter yields 0 by 0, which fails the
    // size check.
    if (png.size() < 24 || !std::equal(std::begin(kSignature), std::end(kSignature), png.begin()))
        return {0, 0};
    // PNG stores numbers with the high byte first: 00 00 03 20 is 3 * 256 + 32 = 800. The casts
    // keep a high first byte from being shifted into the sign of an int.
    const auto be32 = [&](std::size_t i) {
        return std::uint32_t(png[i]) << 24 | std::uint32_t(png[i + 1]) << 16 |
               std::uint32_t(png[i + 2]) << 8 | png[i + 3];
    };
    return {be32(16), be32(20)};
}

class ProfileSvgTest : public ::testing::Test {
protected:
    CElevationProfile Profile(const td4::Design& design, std::int32_t nStart) {
        const td4::Bytes bytes = td4::EncodeDesign(design);
        EXPECT_EQ(OnOpenMemory(doc, "design.td4", bytes.data(), bytes.size()), OpenResult::opened);
        return CElevationProfile(doc, nStart);
    }

    // The document is well-formed and renders to a picture of its size; returns the path of
    // the rendered picture.
    std::string CheckWithTools(const std::string& svg) {
        const std::string svgPath = dir.File("profile.svg");
        const std::string pngPath = dir.File("profile.png");
        WriteText(svgPath, svg);
        const ChildResult lint = RunTool(dir, "xmllint", {"--noout", svgPath});
        EXPECT_EQ(lint.nExitStatus, 0) << lint.err;
        // A warning that leaves the exit status at 0 fails here too.
        EXPECT_EQ(lint.err, "");
        // The cases of a test share these file names. Without the removal, a failed render could
        // be measured by the picture of the case before.
        std::filesystem::remove(pngPath);
        const ChildResult render = RunTool(dir, "rsvg-convert", {"-o", pngPath, svgPath});
        EXPECT_EQ(render.nExitStatus, 0) << render.err;
        EXPECT_EQ(PngSize(ReadBytes(pngPath)), std::make_pair(std::uint32_t(kProfileSvgWidth),
                                                              std::uint32_t(kProfileSvgHeight)));
        return pngPath;
    }

    void SetUp() override { UsePrivateHome(dir.File("home")); }

    TempDir dir;
    // Declared before doc, which is constructed from it.
    DiscardingMessageBox messages;
    CKorvaneDoc doc{messages};
};

TEST_F(ProfileSvgTest, RedWhereTheTrackLeavesTheBandAndNowhereElse) {
    // Starts at the lowest allowed elevation and goes down at once, then turns up again.
    const td4::Design kDown = {.segments = {{10, 0x80}, {15, 0}, {6, 0}, {4, 0}}};
    const td4::Design kHedgeMaze = {.rideType = 20, .segments = {{4, 0}}};
    struct Case {
        const char* pszWhat;
        td4::Design design;
        std::int32_t nStart;
        bool bRed;
        const char* pszText; // a text the picture shows
    };
    // The first design climbs 4, from 1 to 5. Started at 57 it just touches 61, which is still
    // allowed; the same climb from 58 would reach 62.
    const Case cases[] = {
        {"within the band", examples::kStationsAndChainLift, 1, false,
         "Lowest 1 \u00b7 Highest 5 \u00b7 all within 1 to 61"},
        {"level at the top of the band", examples::kStationsAndChainLift, 57, false, "Highest 61"},
        {"too high", examples::kClimbAndDrop, 58, true, "5 segments too high"},
        {"too low", kDown, 1, true, "3 segments too low"},
        {"no segment lines", kHedgeMaze, 1, false, "This design has no segment lines to draw."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        const std::string svg = ProfileSvg(Profile(c.design, c.nStart), "Line.td4");
        EXPECT_NE(svg.find(c.pszText), std::string::npos);
        // The markup and the rendered pixels are checked separately, since a colour that is named
        // need not be visible.
        EXPECT_EQ(NamesRed(svg), c.bRed);
        const std::string pngPath = CheckWithTools(svg);
#ifdef KORVANE_TEST_WITH_QT
        const QImage image =
            QImage(QString::fromStdString(pngPath)).convertToFormat(QImage::Format_RGB32);
        // Must stop the test: a null image has no rows, so the count would stay 0 and the cases
        // without red would pass.
        ASSERT_FALSE(image.isNull());
        int nRed = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QRgb px = image.pixel(x, y);
                nRed += IsRed(qRed(px), qGreen(px), qBlue(px));
            }
        }
        EXPECT_EQ(nRed > 0, c.bRed) << nRed << " red pixels";
#endif
    }
}

// xmllint undoes the escaping when it prints the title, so a match shows that markup characters
// survived as text.
TEST_F(ProfileSvgTest, TitleIsTheFileNameAsText) {
    struct Case {
        const char* pszName;
        const char* pszTitle;
    };
    // In the fifth name, E9 opens a longer sequence that 01 does not continue, so each of the two
    // becomes one U+FFFD (EF BF BD). ED A0 80 would encode a surrogate, which UTF-8 forbids, and
    // its three bytes become three of them.
    const Case cases[] = {
        {"small-coaster.td4", "small-coaster.td4"},
        {"<a & \"b\" 'c'>.td4", "<a & \"b\" 'c'>.td4"},
        {"caf\xc3\xa9.td4", "caf\xc3\xa9.td4"},
        // Bytes of another encoding, and a control character, which XML cannot carry.
        {"caf\xe9\x01.td4", "caf\xef\xbf\xbd\xef\xbf\xbd.td4"},
        {"\xed\xa0\x80.td4", "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd.td4"},
    };
    const CElevationProfile profile = Profile(examples::kStationsAndChainLift, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        const std::string svgPath = dir.File("title.svg");
        WriteText(svgPath, ProfileSvg(profile, c.pszName));
        // The elements are matched by local-name() because a plain name in XPath does not match an
        // element in a namespace. xmllint ends the string with a newline, hence the one added
        // below.
        const ChildResult title =
            RunTool(dir, "xmllint",
                    {"--xpath", "string(/*[local-name()='svg']/*[local-name()='title'])", svgPath});
        EXPECT_EQ(title.nExitStatus, 0) << title.err;
        EXPECT_EQ(title.out, std::string(c.pszTitle) + "\n");
    }
    // Tab and newline are control characters that XML does allow, so they pass unchanged.
    EXPECT_EQ(XmlText("a\tb\nc"), "a\tb\nc");
}

TEST_F(ProfileSvgTest, NoDesignGivesANote) {
    const std::string svg = ProfileSvg(CElevationProfile(), "");
    EXPECT_NE(svg.find("No track design is open."), std::string::npos);
    CheckWithTools(svg);
}

TEST_F(ProfileSvgTest, SizeDoesNotGrowWithTheSegments) {
    // Up and down in long runs that never merge with their neighbours.
    td4::Design design{.rideType = 15, .segments = {}};
    // Types alternate every 7 segments: 0 to 6 are 4, 7 to 13 are 10, and so on, which makes
    // 42,858 runs.
    for (int i = 0; i < 300'000; ++i)
        design.segments.push_back({static_cast<std::uint8_t>(i / 7 % 2 == 0 ? 4 : 10), 0});
    const std::string svg = ProfileSvg(Profile(design, 30), "long.td4");
    // One MiB leaves about 24 bytes for each run, too little to write out every run as an element
    // of its own.
    EXPECT_LT(svg.size(), 1024u * 1024u);
    CheckWithTools(svg);
}

// A design of n segments, flat but for the ones given: station pieces and chain-lifted
// climbs in runs [first, last].
td4::Design LongDesign(int n, std::pair<int, int> stations, std::pair<int, int> chainLifts) {
    td4::Design design{.rideType = 0, .segments = {}};
    for (int i = 0; i < n; ++i) {
        if (i >= stations.first && i <= stations.second)
            design.segments.push_back({0x03, 0x08});
        else if (i >= chainLifts.first && i <= chainLifts.second)
            design.segments.push_back({0x04, 0x80});
        else
            design.segments.push_back({static_cast<std::uint8_t>(i % 2 ? 0x00 : 0x09), 0});
    }
    design.segments[0] = {0x02, 0x08};
    return design;
}

// The strips below the plot, one colour for each kind: a station strip exactly under the
// station pieces, a chain-lift strip exactly under the chain-lifted segments (never under a
// station piece or brakes whose flag byte has the chain-lift bit), and neither where
// neither is. Positions are read from the document's rectangles, in the plot's own units:
// the band spans the plot's width, so segment i runs from i / n to (i + 1) / n of it.
TEST_F(ProfileSvgTest, StripsStandUnderTheirOwnKindOfSegment) {
    using Run = std::pair<int, int>; // first and last segment, 0-based
    struct Case {
        const char* pszWhat;
        td4::Design design;
        std::vector<Run> stations;
        std::vector<Run> chainLifts;
        double dTolerance; // in plot units: a column of the reduction for a long design
    };
    // Segment indices as runs of neighbours.
    const auto runsOf = [](const std::vector<int>& segments) {
        std::vector<Run> runs;
        for (int i : segments) {
            if (!runs.empty() && runs.back().second + 1 == i)
                runs.back().second = i;
            else
                runs.push_back({i, i});
        }
        return runs;
    };
    std::vector<Case> cases;
    for (const examples::STRIP_EXAMPLE& e : examples::kStripExamples)
        cases.push_back({e.pszWhat, e.design, runsOf(e.stations), runsOf(e.chainLifts), 0.1});
    cases.push_back({"long, one column per pixel",
                     LongDesign(4000, {0, 399}, {1000, 1999}),
                     {{0, 399}},
                     {{1000, 1999}},
                     1.5});
    static const std::regex rect(
        R"re(<rect x="([-\d.]+)" y="([-\d.]+)" width="([\d.]+)" height="([\d.]+)" fill="(#[0-9a-f]{6})"/>)re");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        const std::string svg = ProfileSvg(Profile(c.design, 10), "strips.td4");
        CHART_RECT band{};
        std::vector<std::pair<CHART_RECT, std::string>> rects;
        for (auto it = std::sregex_iterator(svg.begin(), svg.end(), rect);
             it != std::sregex_iterator(); ++it) {
            const CHART_RECT rc{std::stod((*it)[1]), std::stod((*it)[2]), std::stod((*it)[3]),
                                std::stod((*it)[4])};
            if ((*it)[5] == "#e3ecf8")
                band = rc;
            else
                rects.emplace_back(rc, (*it)[5]);
        }
        ASSERT_GT(band.cx, 0) << "no band in\n" << svg;
        const double n = static_cast<double>(c.design.segments.size());
        // Strips lie below the band; the legend's swatches, of the same colours, above it.
        const auto check = [&](const std::string& colour, const std::vector<Run>& runs,
                               const char* pszKind) -> std::vector<CHART_RECT> {
            SCOPED_TRACE(pszKind);
            std::vector<CHART_RECT> found;
            for (const auto& [rc, strColour] : rects) {
                if (strColour == colour && rc.y > band.Bottom())
                    found.push_back(rc);
            }
            std::sort(found.begin(), found.end(),
                      [](const CHART_RECT& a, const CHART_RECT& b) { return a.x < b.x; });
            EXPECT_EQ(found.size(), runs.size());
            for (std::size_t k = 0; k < std::min(runs.size(), found.size()); ++k) {
                EXPECT_NEAR(found[k].x, band.x + runs[k].first / n * band.cx, c.dTolerance);
                EXPECT_NEAR(found[k].Right(), band.x + (runs[k].second + 1) / n * band.cx,
                            c.dTolerance);
            }
            return found;
        };
        const std::vector<CHART_RECT> stations = check("#2f6fd0", c.stations, "stations");
        const std::vector<CHART_RECT> chainLifts = check("#2e9a4c", c.chainLifts, "chain lifts");
        // Each kind has a row of its own: stations above chain lifts.
        for (const CHART_RECT& s : stations) {
            for (const CHART_RECT& l : chainLifts)
                EXPECT_LE(s.Bottom(), l.y);
        }
    }
}

// A collection row's picture: a bar per column, within or outside the band by its span, the
// scale stretched to the highest and lowest column; nothing but the frame without columns.
TEST(SmallProfileSvgTest, BarsStandWithinOrOutsideTheBandByTheirSpan) {
    const auto column = [](double dMin, double dMax) {
        return PROFILE_COLUMN{dMin, dMax, 0, 0, 0};
    };
    struct Case {
        const char* pszName;
        std::vector<PROFILE_COLUMN> columns;
        std::string strBand;    // the band's place and size
        std::string strWithin;  // the path of the bars within it, "" for none
        std::string strOutside; // and of those outside it
    };
    // 40 by 28: the band from 61 down to 1 fills the 24 units between the margins.
    const Case cases[] = {
        {"within",
         {column(1, 1), column(31, 61)},
         "y=\"2\" width=\"40\" height=\"24\"",
         "M0 25h20V27h-20zM20 1h20V15h-20z",
         ""},
        // 0 to 120: a fifth of a unit for each step of elevation.
        {"too low and too high",
         {column(0, 20), column(40, 120)},
         "y=\"13.8\" width=\"40\" height=\"12\"",
         "",
         "M0 21h20V27h-20zM20 1h20V19h-20z"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        const std::string svg = SmallProfileSvg(c.columns, 40, 28);
        EXPECT_TRUE(svg.starts_with("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" "
                                    "height=\"28\" viewBox=\"0 0 40 28\">"));
        EXPECT_NE(svg.find("<rect class=\"band\" x=\"0\" " + c.strBand), std::string::npos) << svg;
        for (const auto& [strClass, strPath] :
             {std::pair{"within", c.strWithin}, std::pair{"outside", c.strOutside}}) {
            const std::string strWanted = std::string("<path class=\"") + strClass + "\" d=\"";
            if (strPath.empty())
                EXPECT_EQ(svg.find(strWanted), std::string::npos) << svg;
            else
                EXPECT_NE(svg.find(strWanted + strPath + "\"/>"), std::string::npos) << svg;
        }
    }
    EXPECT_EQ(SmallProfileSvg({}, 96, 28),
              "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"96\" height=\"28\" "
              "viewBox=\"0 0 96 28\"></svg>");
}

} // namespace
