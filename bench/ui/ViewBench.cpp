// The form view with a 1,000,000-segment design: opening the file, filling the list and
// showing it, beside korvane-list listing the same file to /dev/null, measured in the same
// run; then scrolling to the end, and the resident memory the filled view holds per segment.
#include "bench/BenchSupport.h"

#include "document/OpenDocument.h"
#include "ui/KorvaneView.h"
#include "ui/TrackListModel.h"

#include <QApplication>
#include <QListView>
#include <QMainWindow>
#include <QScrollBar>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <memory>

extern char** environ;

namespace {

constexpr std::int32_t kSegments = 1'000'000;
constexpr double kTimeGoal = 1.5;        // at most this many times the lister's time
constexpr double kBytesPerSegment = 120; // at most this much resident memory per segment

struct NoMessages : CMessageBox {
    void Show(std::string_view, std::string_view, MessageIcon) override { ++nShown; }
    int nShown = 0;
};

struct Fixture {
    bench::ScratchFolder folder;
    std::string path = folder.Write("view.td4", td4::EncodeDesign(bench::Design(kSegments)));
};

Fixture& TheFixture() {
    static Fixture fixture;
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

    NoMessages messages;
    CKorvaneDoc doc{messages};
    QMainWindow frame;
    CKorvaneView* pView = new CKorvaneView(doc, messages);
};

long ResidentBytes() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:") {
            long nKiB = 0;
            status >> nKiB;
            return nKiB * 1024;
        }
        status.ignore(1 << 20, '\n');
    }
    return -1;
}

int RunLister(const std::string& file) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv = {const_cast<char*>(KORVANE_LIST_PATH),
                               const_cast<char*>(file.c_str()), nullptr};
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, KORVANE_LIST_PATH, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        return -1;
    int wstatus = 0;
    if (waitpid(pid, &wstatus, 0) != pid || !WIFEXITED(wstatus))
        return -1;
    return WEXITSTATUS(wstatus);
}

void BM_KorvaneListToDevNull(benchmark::State& state) {
    for (auto _ : state) {
        if (RunLister(TheFixture().path) != 0) {
            state.SkipWithError("korvane-list failed");
            break;
        }
    }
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
    const long nBefore = ResidentBytes();
    window.pView->OnInitialUpdate();
    window.Paint();
    const long nAfter = ResidentBytes();
    return static_cast<double>(nAfter - nBefore) / kSegments;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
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
