// The collection panel reading a folder of 10,000 small designs, beside korvane-list writing
// the CSV table of the same files, measured in the same run; the longest stall of the event
// loop while the panel reads, and the resident memory its rows hold.
#include "bench/BenchSupport.h"
#include "support/PrivateHome.h"

#include "ui/CollectionPanel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTableView>
#include <QTimer>

#include <algorithm>
#include <fstream>
#include <string_view>

namespace {

constexpr int kDesigns = 10'000;
constexpr double kTimeGoal = 2.0;     // at most this many times the lister's time
constexpr double kStallGoalMs = 50;   // the longest the window may not answer
constexpr double kMemoryGoalMb = 200; // resident memory for the rows

struct Folder {
    Folder() {
        std::mt19937 rng(20);
        for (int i = 0; i < kDesigns; ++i) {
            char szName[32];
            std::snprintf(szName, sizeof szName, "design-%05d.td4", i);
            const std::int32_t nSegments = 20 + static_cast<std::int32_t>(rng() % 180);
            paths.push_back(dir.Write(szName, td4::EncodeDesign(bench::Design(nSegments))));
        }
        args = {"--format=csv"};
        args.insert(args.end(), paths.begin(), paths.end());
    }
    TempDir dir;
    std::vector<std::string> paths;
    std::vector<std::string> args;
};

const Folder& TheFolder() {
    static const Folder folder;
    return folder;
}

// Shows the folder in a shown panel and runs the event loop until every row is in; the
// longest gap between two turns of the loop goes into dMaxStallMs.
void LoadFolder(CCollectionPanel& panel, double& dMaxStallMs) {
    QElapsedTimer sinceTick;
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    ticker.setInterval(1);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        dMaxStallMs = std::max(dMaxStallMs, static_cast<double>(sinceTick.nsecsElapsed()) / 1e6);
        sinceTick.restart();
    });
    ticker.start();
    sinceTick.start();
    panel.ShowFolder(TheFolder().dir.path().string(), 1);
    while (panel.IsLoading())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QApplication::processEvents();
    ticker.stop();
}

double g_dMaxStallMs = 0;

void BM_KorvaneListCsv(benchmark::State& state) {
    const Folder& folder = TheFolder();
    for (auto _ : state) {
        const ChildResult r = bench::RunQuietly(KORVANE_LIST_PATH, folder.args, folder.dir);
        if (!r.bExited || r.nExitStatus != 0) {
            state.SkipWithError("korvane-list failed");
            break;
        }
    }
}

void BM_CollectionLoad(benchmark::State& state) {
    TheFolder();
    for (auto _ : state) {
        CCollectionPanel panel;
        panel.resize(1200, 800);
        panel.show();
        QApplication::processEvents();
        LoadFolder(panel, g_dMaxStallMs);
        if (panel.GetModel().rowCount() != kDesigns) {
            state.SkipWithError("not every design was read");
            break;
        }
    }
}

BENCHMARK(BM_KorvaneListCsv)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly();
BENCHMARK(BM_CollectionLoad)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly();

// The growth of resident memory from an empty panel to one holding every row, the table
// shown and painted.
double RowsMegabytes() {
    CCollectionPanel panel;
    panel.resize(1200, 800);
    panel.show();
    QApplication::processEvents();
    const long nBefore = bench::ResidentBytes();
    double dIgnored = 0;
    LoadFolder(panel, dIgnored);
    panel.GetTable()->viewport()->repaint();
    const long nAfter = bench::ResidentBytes();
    return static_cast<double>(nAfter - nBefore) / (1024.0 * 1024.0);
}

} // namespace

int main(int argc, char** argv) {
    const PrivateHome home;
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    TheFolder();
    const double dMegabytes = RowsMegabytes();

    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    bench::PrintRatioAtMost("collection of 10,000 designs vs korvane-list --format=csv",
                            reporter.Milliseconds("BM_CollectionLoad"),
                            reporter.Milliseconds("BM_KorvaneListCsv"), "ms", kTimeGoal);
    std::printf("collection longest event-loop stall: %.1f ms (goal <= %.0f ms: %s)\n",
                g_dMaxStallMs, kStallGoalMs, g_dMaxStallMs <= kStallGoalMs ? "met" : "NOT MET");
    std::printf("collection resident memory for 10,000 rows: %.1f MiB (goal <= %.0f MiB: %s)\n",
                dMegabytes, kMemoryGoalMb,
                dMegabytes >= 0 && dMegabytes <= kMemoryGoalMb ? "met" : "NOT MET");
    return 0;
}
