// The chart's picture without texts, as a canvas sees it: not one text, not one measurement
// of a text, and every stroke within the picture, for short tracks drawn boundary by
// boundary, long ones drawn column by column, tracks far outside the band and none at all.
// Then the layout options of the window's chart: a scale fitted to the design, and the axis
// titles; a picture laid out without them keeps the whole band in view.
#include "profile/ProfileChart.h"

#include "document/OpenDocument.h"
#include "support/DiscardingSinks.h"
#include "support/ExampleDesigns.h"
#include "support/Td4Encoder.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Records how far the picture reaches and what it writes.
class ExtentCanvas : public CProfileCanvas {
public:
    double TextWidth(std::string_view) override {
        ++nMeasured;
        return 10;
    }
    double FontAscent() override {
        ++nMeasured;
        return 10;
    }
    double FontHeight() override {
        ++nMeasured;
        return 14;
    }
    void DrawText(CHART_POINT, std::string_view strText, ChartInk, TextAlign) override {
        texts.emplace_back(strText);
    }
    void FillRect(const CHART_RECT& rc, ChartInk ink) override {
        Reach(rc.x, rc.y, 0);
        Reach(rc.Right(), rc.Bottom(), 0);
        inks.push_back(ink);
    }
    void DrawLine(CHART_POINT from, CHART_POINT to, ChartInk ink, double dWidth) override {
        Reach(from.x, from.y, dWidth / 2);
        Reach(to.x, to.y, dWidth / 2);
        inks.push_back(ink);
    }
    void DrawPolyline(const std::vector<CHART_POINT>& points, ChartInk ink, double dWidth,
                      const std::vector<CHART_RECT>&) override {
        for (const CHART_POINT& point : points)
            Reach(point.x, point.y, dWidth / 2);
        Stroke(ink, dWidth);
    }
    void DrawSpans(const std::vector<CHART_SPAN>& spans, ChartInk ink, double dWidth,
                   const std::vector<CHART_RECT>&) override {
        for (const CHART_SPAN& span : spans) {
            Reach(span.x, span.yTop, dWidth / 2);
            Reach(span.x, span.yBottom, dWidth / 2);
        }
        Stroke(ink, dWidth);
    }

    int nMeasured = 0;
    std::vector<std::string> texts;
    std::vector<ChartInk> inks;
    double dTrackWidth = 0;   // the stroke of the track within the band
    double dOutsideWidth = 0; // and of its red
    double xMin = 1e300, yMin = 1e300, xMax = -1e300, yMax = -1e300;

private:
    void Reach(double x, double y, double dHalfWidth) {
        xMin = std::min(xMin, x - dHalfWidth);
        yMin = std::min(yMin, y - dHalfWidth);
        xMax = std::max(xMax, x + dHalfWidth);
        yMax = std::max(yMax, y + dHalfWidth);
    }
    void Stroke(ChartInk ink, double dWidth) {
        inks.push_back(ink);
        (ink == ChartInk::outside ? dOutsideWidth : dTrackWidth) = dWidth;
    }
};

td4::Design Repeated(std::uint8_t bType, int nCount) {
    td4::Design design;
    design.segments.assign(static_cast<std::size_t>(nCount), {bType, 0});
    return design;
}

TEST(ProfileChartTest, PictureWithoutTextsWritesNothingAndStaysInside) {
    td4::Design longTrack;
    for (int i = 0; i < 20'000; ++i)
        longTrack.segments.push_back({static_cast<std::uint8_t>(i / 25 % 2 ? 0x0A : 0x04), 0});
    struct Case {
        const char* pszWhat;
        td4::Design design;
        bool bTrack;
        bool bRed;
    };
    const Case cases[] = {
        {"a short track", examples::kStationsAndChainLift, true, false},
        {"a long track", longTrack, true, false},
        {"far above the band", Repeated(0x05, 400), true, true},
        {"far below the band", Repeated(0x0B, 400), true, true},
        {"no segment lines", {.rideType = 20, .segments = {{4, 0}}}, false, false},
    };
    for (const Case& c : cases) {
        DiscardingMessageBox messages;
        CKorvaneDoc doc(messages);
        TempDir dir;
        ASSERT_EQ(OnOpenDocument(doc, dir.Write("design.td4", td4::EncodeDesign(c.design))),
                  OpenResult::opened);
        const CElevationProfile profile(doc, 1);
        for (const auto& [cx, cy, dWidth] :
             {std::tuple{32.0, 24.0, 2.5}, std::tuple{128.0, 96.0, 3.0},
              std::tuple{256.0, 192.0, 5.0}}) {
            SCOPED_TRACE(std::string(c.pszWhat) + " at " + std::to_string(cx));
            ExtentCanvas canvas;
            CProfileChart(profile, cx, cy, dWidth).Draw(canvas);
            EXPECT_EQ(canvas.nMeasured, 0);
            EXPECT_EQ(canvas.texts, std::vector<std::string>{});
            EXPECT_EQ(canvas.xMin, 0);
            EXPECT_EQ(canvas.yMin, 0);
            EXPECT_EQ(canvas.xMax, cx);
            EXPECT_EQ(canvas.yMax, cy);
            const auto has = [&](ChartInk ink) {
                return std::count(canvas.inks.begin(), canvas.inks.end(), ink) > 0;
            };
            EXPECT_TRUE(has(ChartInk::band));
            EXPECT_EQ(has(ChartInk::track), c.bTrack);
            EXPECT_EQ(canvas.dTrackWidth, c.bTrack ? dWidth : 0);
            EXPECT_EQ(has(ChartInk::outside), c.bRed);
            EXPECT_EQ(canvas.dOutsideWidth, c.bRed ? dWidth * 1.5 : 0);
        }
    }
}

} // namespace

namespace {

// Measures every character as 7 units wide and records the texts drawn.
class RecordingCanvas : public CProfileCanvas {
public:
    double TextWidth(std::string_view strText) override {
        return 7.0 * static_cast<double>(strText.size());
    }
    double FontAscent() override { return 10; }
    double FontHeight() override { return 14; }
    void FillRect(const CHART_RECT&, ChartInk) override {}
    void DrawLine(CHART_POINT, CHART_POINT, ChartInk, double) override {}
    void DrawPolyline(const std::vector<CHART_POINT>&, ChartInk, double,
                      const std::vector<CHART_RECT>&) override {}
    void DrawSpans(const std::vector<CHART_SPAN>&, ChartInk, double,
                   const std::vector<CHART_RECT>&) override {}
    void DrawText(CHART_POINT at, std::string_view strText, ChartInk, TextAlign) override {
        texts.push_back({at, std::string(strText)});
    }
    struct TEXT {
        CHART_POINT at;
        std::string strText;
    };
    std::vector<TEXT> texts;

    const TEXT* Find(std::string_view strText) const {
        for (const TEXT& text : texts) {
            if (text.strText == strText)
                return &text;
        }
        return nullptr;
    }
};

// Level track from nStart: a flat design at one elevation, or, with climbs, one that rises
// by one step per segment (0x04 is a gentle climb).
td4::Design Track(int nLevel, int nClimbs) {
    td4::Design design;
    for (int i = 0; i < nLevel; ++i)
        design.segments.push_back({0x00, 0});
    for (int i = 0; i < nClimbs; ++i)
        design.segments.push_back({0x04, 0});
    return design;
}

class ProfileChartLayoutTest : public ::testing::Test {
protected:
    CElevationProfile Profile(const td4::Design& design, int nStart) {
        const td4::Bytes bytes = td4::EncodeDesign(design);
        EXPECT_TRUE(OpenMemory(doc, "design.td4", bytes.data(), bytes.size()).IsOpened());
        return CElevationProfile(doc, nStart);
    }
    RecordingMessageBox messages;
    CKorvaneDoc doc{messages};
};

} // namespace

TEST_F(ProfileChartLayoutTest, FittedScaleSpansTheDesignWithRoomAboveAndBelow) {
    struct ROW {
        int nStart;
        int nLevel;
        int nClimbs;
    };
    for (const ROW& row : {ROW{1, 4, 0}, ROW{10, 2, 8}, ROW{55, 1, 12}, ROW{30, 6, 0}}) {
        SCOPED_TRACE(row.nStart);
        const CElevationProfile profile = Profile(Track(row.nLevel, row.nClimbs), row.nStart);
        const PROFILE_SUMMARY& summary = profile.GetSummary();
        RecordingCanvas canvas;
        const CProfileChart whole(profile, canvas, 600, 300);
        const CProfileChart fitted(profile, canvas, 600, 300, {}, 1.0, {.bFitDesign = true});
        const CHART_RECT& rc = fitted.PlotRect();

        // The lowest and highest elevations lie inside the plot, off its edges.
        const double yLowest = fitted.Y(summary.nLowest);
        const double yHighest = fitted.Y(summary.nHighest);
        EXPECT_LT(yLowest, rc.Bottom());
        EXPECT_GT(yHighest, rc.y);
        EXPECT_GT(rc.Bottom() - yLowest, 1.0);
        EXPECT_GT(yHighest - rc.y, 1.0);
        // The room is a little: the design takes most of the height.
        if (summary.nHighest > summary.nLowest) {
            EXPECT_GT(yLowest - yHighest, 0.7 * rc.cy);
        }
        // The whole band's scale shows 1 and 61 wherever the design is.
        EXPECT_LE(whole.Y(kHighestElevation), whole.PlotRect().Bottom());
        EXPECT_GE(whole.Y(kHighestElevation), whole.PlotRect().y);
        EXPECT_LE(whole.Y(kLowestElevation), whole.PlotRect().Bottom());
    }
}

TEST_F(ProfileChartLayoutTest, AxisTitlesOnlyWhenAskedFor) {
    const CElevationProfile profile = Profile(Track(3, 5), 4);
    RecordingCanvas plain;
    CProfileChart(profile, plain, 600, 300).Draw(plain);
    EXPECT_EQ(plain.Find("Elevation"), nullptr);
    EXPECT_EQ(plain.Find("Segment"), nullptr);

    RecordingCanvas titled;
    const CProfileChart chart(profile, titled, 600, 300, {}, 1.0, {.bAxisTitles = true});
    chart.Draw(titled);
    const RecordingCanvas::TEXT* pElevation = titled.Find("Elevation");
    const RecordingCanvas::TEXT* pSegment = titled.Find("Segment");
    ASSERT_NE(pElevation, nullptr);
    ASSERT_NE(pSegment, nullptr);
    // "Elevation" above the plot, "Segment" below the segment numbers, inside the picture.
    EXPECT_LT(pElevation->at.y, chart.PlotRect().y);
    EXPECT_GT(pSegment->at.y, chart.PlotRect().Bottom());
    for (const RecordingCanvas::TEXT& text : titled.texts) {
        if (text.strText != "Segment" && text.at.y > chart.PlotRect().Bottom()) {
            EXPECT_LT(text.at.y, pSegment->at.y) << text.strText;
        }
    }
    EXPECT_LE(pSegment->at.y, 300);
}

TEST_F(ProfileChartLayoutTest, FittedScaleOfALowPlotStillHasTwoNumbers) {
    const CElevationProfile profile = Profile(Track(4, 17), 1);
    for (const double cy : {110.0, 130.0, 160.0, 300.0}) {
        SCOPED_TRACE(cy);
        RecordingCanvas canvas;
        const CProfileChart chart(profile, canvas, 420, cy, {}, 1.0,
                                  {.bFitDesign = true, .bAxisTitles = true});
        chart.Draw(canvas);
        int nNumbers = 0;
        for (const RecordingCanvas::TEXT& text : canvas.texts)
            nNumbers += text.at.x < chart.PlotRect().x && text.strText != "Elevation";
        EXPECT_GE(nNumbers, 2);
    }
}
