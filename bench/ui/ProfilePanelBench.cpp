// One repaint of the profile panel at 1600 pixels wide with a 1,000,000-segment design, the
// median of single repaints, beside the least a repaint can do: a widget of the same size that
// only fills itself, measured in the same run. The first repaint after a change of size lays
// the chart out again and reduces the profile anew; the next ones draw what is laid out.
#include "bench/BenchSupport.h"
#include "support/DiscardingSinks.h"
#include "support/PrivateHome.h"

#include "document/OpenDocument.h"
#include "ui/ProfilePanel.h"

#include <QApplication>
#include <QPainter>

#include <memory>

namespace {

constexpr std::int32_t kSegments = 1'000'000;
constexpr int kWidth = 1600;
constexpr int kHeight = 320;
constexpr double kGoalMs = 16;

class CFillOnly : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), Qt::white); }
};

struct Fixture {
    Fixture() {
        DiscardingMessageBox messages;
        CKorvaneDoc doc(messages);
        if (OnOpenDocument(doc, file.path) != OpenResult::opened)
            return;
        panel.SetProfile(CElevationProfile(doc, 1));
        for (QWidget* pWidget : {static_cast<QWidget*>(&panel), static_cast<QWidget*>(&fill)}) {
            pWidget->resize(kWidth, kHeight);
            pWidget->show();
        }
        QApplication::processEvents();
        bReady = panel.GetProfile().HasSegments();
    }
    bench::DesignFile file{"panel.td4", kSegments};
    CProfilePanel panel;
    CFillOnly fill;
    bool bReady = false;
};

// Made in main and gone before the application object, as widgets must be.
std::unique_ptr<Fixture> g_pFixture;

Fixture& TheFixture() {
    return *g_pFixture;
}

// Every repaint follows a change of width by one pixel, so each one reduces the profile.
void BM_PanelRepaintAfterResize(benchmark::State& state) {
    Fixture& fx = TheFixture();
    bool bWide = false;
    for (auto _ : state) {
        state.PauseTiming();
        fx.panel.resize(kWidth - (bWide ? 0 : 1), kHeight);
        bWide = !bWide;
        QApplication::processEvents();
        state.ResumeTiming();
        fx.panel.repaint();
    }
}

void BM_PanelRepaint(benchmark::State& state) {
    Fixture& fx = TheFixture();
    fx.panel.resize(kWidth, kHeight);
    QApplication::processEvents();
    for (auto _ : state)
        fx.panel.repaint();
}

void BM_ReferenceFill(benchmark::State& state) {
    Fixture& fx = TheFixture();
    for (auto _ : state)
        fx.fill.repaint();
}

// Single repaints, many times over: the median is the median of one repaint.
BENCHMARK(BM_PanelRepaintAfterResize)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(41)
    ->ReportAggregatesOnly();
BENCHMARK(BM_PanelRepaint)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(41)
    ->ReportAggregatesOnly();
BENCHMARK(BM_ReferenceFill)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(41)
    ->ReportAggregatesOnly();

} // namespace

int main(int argc, char** argv) {
    const PrivateHome home;
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    g_pFixture = std::make_unique<Fixture>();
    if (!TheFixture().bReady) {
        std::fprintf(stderr, "profile panel bench: the design did not open\n");
        return 1;
    }
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    g_pFixture.reset();
    const auto fill = reporter.Milliseconds("BM_ReferenceFill");
    for (const auto& [pszWhat, pszName] :
         {std::pair{"profile panel repaint at 1600 px after a resize, median, to 16 ms",
                    "BM_PanelRepaintAfterResize"},
          std::pair{"profile panel repaint at 1600 px, median, to 16 ms", "BM_PanelRepaint"}}) {
        const auto ours = reporter.Milliseconds(pszName);
        bench::PrintRatioAtMost(pszWhat, ours, kGoalMs, "ms", 1.0);
        if (ours && fill && *fill > 0)
            std::printf("  against a plain fill of the same size (%.2f ms): %.1f times\n", *fill,
                        *ours / *fill);
    }
    return 0;
}
