// The profile chart's layout options: a scale fitted to the design, and the axis titles. A
// picture laid out without them keeps the whole band in view.
#include "profile/ProfileChart.h"

#include "document/OpenDocument.h"
#include "support/Td4Encoder.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Measures every character as 7 units wide and records the texts drawn.
class RecordingCanvas : public CProfileCanvas {
public:
    double TextWidth(std::string_view strText) override { return 7.0 * strText.size(); }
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

class ProfileChartTest : public ::testing::Test {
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

TEST_F(ProfileChartTest, FittedScaleSpansTheDesignWithRoomAboveAndBelow) {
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
        if (summary.nHighest > summary.nLowest)
            EXPECT_GT(yLowest - yHighest, 0.7 * rc.cy);
        // The whole band's scale shows 1 and 61 wherever the design is.
        EXPECT_LE(whole.Y(kHighestElevation), whole.PlotRect().Bottom());
        EXPECT_GE(whole.Y(kHighestElevation), whole.PlotRect().y);
        EXPECT_LE(whole.Y(kLowestElevation), whole.PlotRect().Bottom());
    }
}

TEST_F(ProfileChartTest, AxisTitlesOnlyWhenAskedFor) {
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
        if (text.strText != "Segment" && text.at.y > chart.PlotRect().Bottom())
            EXPECT_LT(text.at.y, pSegment->at.y) << text.strText;
    }
    EXPECT_LE(pSegment->at.y, 300);
}

TEST_F(ProfileChartTest, FittedScaleOfALowPlotStillHasTwoNumbers) {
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
