// The form view with a 1,000,000-segment design: opening the file, filling the list and
// showing it, beside korvane-list listing the same file to /dev/null, measured in the same
// run; then scrolling to the end, and the resident memory the filled view holds per segment;
// last the peak memory of a window that shows the costliest design there can be, beside one
// that shows a small design.
#include "bench/BenchSupport.h"
#include "support/DiscardingSinks.h"
#include "support/PrivateHome.h"

#include "document/OpenDocument.h"
#include "ui/KorvaneView.h"
#include "ui/TrackListModel.h"

#include <QApplication>
#include <QListView>
#include <QMainWindow>
#include <QScrollBar>

#include <fstream>
#include <memory>
#include <string_view>

namespace {

constexpr std::int32_t kSegments = 1'000'000;
constexpr double kTimeGoal = 1.5;        // at most this many times the lister's time
constexpr double kBytesPerSegment = 120; // at most this much resident memory per segment

const bench::DesignFile& TheFixture() {
    static const bench::DesignFile fixture("view.td4", kSegments);
    return fixture;
}

// The program's window as the desktop program has it: the view inside a frame.
struct Window {
    Window() {
        frame.setMinimumSize(420, 400);
        frame.setCentralWidget(pView);
        frame.resize(800, 600);
        frame.show();
        QApplication::processEvents();
    }
    // Opens the design and shows it: the list filled, laid out and painted.
    void OpenAndShow(const std::string& path) {
        if (OnOpenDocument(doc, path) != OpenResult::opened)
            throw std::runtime_error("the design did not open");
        pView->OnInitialUpdate();
        Paint();
    }
    void Paint() {
        QApplication::processEvents();
        pView->m_ctlTrackList->viewport()->repaint();
    }

    DiscardingMessageBox messages;
    CKorvaneDoc doc{messages};
    QMainWindow frame;
    CKorvaneView* pView = new CKorvaneView(doc, messages);
};

void BM_KorvaneListToDevNull(benchmark::State& state) {
    bench::RunEachOnDesign(state, KORVANE_LIST_PATH, TheFixture());
}

void BM_ViewOpenAndShow(benchmark::State& state) {
    Window window;
    for (auto _ : state)
        window.OpenAndShow(TheFixture().path);
    state.counters["lines"] = window.pView->GetTrackListModel().GetCount();
}

void BM_ViewScrollToEnd(benchmark::State& state) {
    Window window;
    window.OpenAndShow(TheFixture().path);
    QScrollBar* pBar = window.pView->m_ctlTrackList->verticalScrollBar();
    bool bEnd = false;
    for (auto _ : state) {
        pBar->setValue(bEnd ? pBar->minimum() : pBar->maximum());
        bEnd = !bEnd;
        window.Paint();
    }
}

BENCHMARK(BM_KorvaneListToDevNull)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly();
BENCHMARK(BM_ViewOpenAndShow)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly();
BENCHMARK(BM_ViewScrollToEnd)->Unit(benchmark::kMillisecond)->UseRealTime();

// Resident memory the filled view holds per segment: the growth from the open document
// with an empty view to the same document listed and shown.
double ViewBytesPerSegment() {
    Window window;
    if (OnOpenDocument(window.doc, TheFixture().path) != OpenResult::opened)
        return -1;
    window.Paint();
    const long nBefore = bench::ResidentBytes();
    window.pView->OnInitialUpdate();
    window.Paint();
    const long nAfter = bench::ResidentBytes();
    return static_cast<double>(nAfter - nBefore) / kSegments;
}

// The window's peak for the costliest design, measured as a process of its own (this program
// again, showing one design and ending), beside the same for a small design. Measured first,
// while this program holds little.
void PrintWorstCase(const TempDir& folder) {
    const std::string costliest =
        folder.Write("costliest.td4", td4::EncodeDesign(bench::WorstCaseDesign()));
    const std::string small = folder.Write("small.td4", td4::EncodeDesign(bench::Design(20)));
    const ChildResult ours =
        bench::RunQuietly("/proc/self/exe", {"--show", costliest}, folder, true);
    const ChildResult reference =
        bench::RunQuietly("/proc/self/exe", {"--show", small}, folder, true);
    bench::PrintPeak("window with the costliest design", "with a small design", ours, reference);
}

} // namespace

int main(int argc, char** argv) {
    const PrivateHome home;
    // view_bench --show FILE: the window showing FILE, then the end; for PrintWorstCase.
    if (argc == 3 && std::string_view(argv[1]) == "--show") {
        QApplication app(argc, argv);
        Window window;
        window.OpenAndShow(argv[2]);
        return window.pView->GetTrackListModel().GetCount() > 0 ? 0 : 1;
    }
    // Printed at once: the table of the timed runs follows.
    const TempDir worstCaseFolder;
    PrintWorstCase(worstCaseFolder);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    TheFixture();
    const double dBytes = ViewBytesPerSegment();

    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const auto view = reporter.Seconds("BM_ViewOpenAndShow");
    const auto lister = reporter.Seconds("BM_KorvaneListToDevNull");
    if (view && lister && *lister > 0) {
        const double dRatio = *view / *lister;
        std::printf("view open and show of %d segments: %.1f ms, korvane-list to /dev/null "
                    "%.1f ms, ratio %.2f (goal <= %.2f: %s)\n",
                    kSegments, *view * 1e3, *lister * 1e3, dRatio, kTimeGoal,
                    dRatio <= kTimeGoal ? "met" : "NOT MET");
    } else {
        std::printf("view open and show: not measured\n");
    }
    std::printf("view resident memory: %.1f bytes per segment (goal <= %.0f: %s)\n", dBytes,
                kBytesPerSegment, dBytes >= 0 && dBytes <= kBytesPerSegment ? "met" : "NOT MET");
    return 0;
}
