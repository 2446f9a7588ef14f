// The collection panel reading folders of 10,000 and 100,000 small designs, beside
// korvane-list writing the CSV table of the same files in one process, measured in the same
// run; the longest stall of the event loop while the panel reads, while 50,000 rows sorted by
// a figure are computed again, while half of them go, and over 30,000 subfolders; the
// resident memory 100,000 rows hold.
#include "bench/BenchSupport.h"
#include "support/PrivateHome.h"

#include "ui/CollectionPanel.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QTableView>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>

#include <sys/resource.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

constexpr double kTimeGoal = 2.0;     // 100,000 at most this many times the lister's time
constexpr double kGrowthGoal = 12.0;  // 100,000 at most this many times 10,000
constexpr double kStallGoalMs = 50;   // the longest the window may not answer
constexpr double kMemoryGoalMb = 300; // resident memory for 100,000 rows

// A folder of nDesigns small designs (and nSubfolders folders below it, one design each).
struct Folder {
    explicit Folder(int nDesigns, int nSubfolders = 0) {
        std::mt19937 rng(static_cast<unsigned>(nDesigns));
        const auto design = [&rng] {
            const std::int32_t nSegments = 20 + static_cast<std::int32_t>(rng() % 180);
            return td4::EncodeDesign(bench::Design(nSegments));
        };
        for (int i = 0; i < nDesigns; ++i) {
            char szName[32];
            std::snprintf(szName, sizeof szName, "d%06d.td4", i);
            names.push_back(szName);
            paths.push_back(dir.Write(szName, design()));
        }
        for (int i = 0; i < nSubfolders; ++i) {
            char szName[32];
            std::snprintf(szName, sizeof szName, "s%05d", i);
            std::filesystem::create_directory(dir.path() / szName);
            paths.push_back(dir.Write(std::string(szName) + "/in.td4", design()));
        }
    }
    TempDir dir;
    std::vector<std::string> names; // of the designs at the top, for the lister
    std::vector<std::string> paths;
};

// The longest gap between two turns of the event loop while it runs.
class StallMeter {
public:
    StallMeter() {
        m_ticker.setTimerType(Qt::PreciseTimer);
        m_ticker.setInterval(1);
        QObject::connect(&m_ticker, &QTimer::timeout, [this] {
            m_dMaxMs = std::max(m_dMaxMs, static_cast<double>(m_sinceTick.nsecsElapsed()) / 1e6);
            m_sinceTick.restart();
        });
        m_ticker.start();
        m_sinceTick.start();
    }
    double MaxMs() const { return m_dMaxMs; }

private:
    QTimer m_ticker;
    QElapsedTimer m_sinceTick;
    double m_dMaxMs = 0;
};

// Runs the event loop until done() holds; false when it did not within ten minutes.
bool RunUntil(const std::function<bool()>& done) {
    QElapsedTimer since;
    since.start();
    while (!done()) {
        if (since.elapsed() > 600'000)
            return false;
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
    QApplication::processEvents();
    return true;
}

struct Panel {
    explicit Panel(bool bSubfolders = false) {
        panel.resize(1200, 800);
        panel.show();
        panel.findChild<QCheckBox*>("IDC_COLLECTION_SUBFOLDERS")->setChecked(bSubfolders);
        QApplication::processEvents();
    }
    // Shows the folder and runs the event loop until nRows rows are in: the time it took.
    double Load(const Folder& folder, int nRows, double& dMaxStallMs) {
        const StallMeter stalls;
        QElapsedTimer timer;
        timer.start();
        panel.ShowFolder(folder.dir.path().string(), 1);
        const bool bDone =
            RunUntil([&] { return !panel.IsLoading() && panel.GetModel().rowCount() == nRows; });
        const double dMs = static_cast<double>(timer.nsecsElapsed()) / 1e6;
        dMaxStallMs = std::max(dMaxStallMs, stalls.MaxMs());
        return bDone ? dMs : -1;
    }
    CCollectionPanel panel;
};

// The lister's time for the CSV table of the folder's designs, the best of nRuns.
double ListerMs(const Folder& folder, int nRuns) {
    std::vector<std::string> args{"--format=csv"};
    args.insert(args.end(), folder.names.begin(), folder.names.end());
    ChildOptions options;
    options.strStdout = "/dev/null";
    options.strCwd = folder.dir.path().string();
    options.hangGuard = std::chrono::minutes(10);
    double dBest = -1;
    for (int i = 0; i < nRuns; ++i) {
        QElapsedTimer timer;
        timer.start();
        const ChildResult r =
            RunChild(KORVANE_LIST_PATH, args, folder.dir.path().string(), options);
        const double dMs = static_cast<double>(timer.nsecsElapsed()) / 1e6;
        if (!r.bExited || r.nExitStatus != 0)
            return -1;
        dBest = dBest < 0 ? dMs : std::min(dBest, dMs);
    }
    return dBest;
}

// The panel's time for the folder, the best of nRuns, each in a panel of its own.
double PanelMs(const Folder& folder, int nRuns, double& dMaxStallMs) {
    double dBest = -1;
    for (int i = 0; i < nRuns; ++i) {
        Panel p;
        const double dMs = p.Load(folder, static_cast<int>(folder.paths.size()), dMaxStallMs);
        if (dMs < 0)
            return -1;
        dBest = dBest < 0 ? dMs : std::min(dBest, dMs);
    }
    return dBest;
}

void PrintAtMost(const char* pszWhat, double dOurs, double dReference, double dGoal) {
    if (dOurs < 0 || dReference <= 0) {
        std::printf("%s: not measured\n", pszWhat);
        return;
    }
    const double dRatio = dOurs / dReference;
    std::printf("%s: %.0f ms, reference %.0f ms, ratio %.2f", pszWhat, dOurs, dReference, dRatio);
    if (dGoal > 0)
        std::printf(" (goal <= %.0f: %s)", dGoal, dRatio <= dGoal ? "met" : "NOT MET");
    std::printf("\n");
}

void PrintStall(const char* pszWhat, double dMs) {
    std::printf("%s: longest event-loop stall %.1f ms (goal <= %.0f ms: %s)\n", pszWhat, dMs,
                kStallGoalMs, dMs >= 0 && dMs <= kStallGoalMs ? "met" : "NOT MET");
}

} // namespace

int main(int argc, char** argv) {
    const PrivateHome home;
    // 100,000 names on one command line need more room than the usual quarter of 8 MiB.
    rlimit stack{};
    if (::getrlimit(RLIMIT_STACK, &stack) == 0 && stack.rlim_cur != RLIM_INFINITY) {
        stack.rlim_cur =
            std::min<rlim_t>(std::max<rlim_t>(stack.rlim_cur, rlim_t{64} << 20), stack.rlim_max);
        ::setrlimit(RLIMIT_STACK, &stack);
    }
    QApplication app(argc, argv);

    double dLoadStallMs = 0;
    double dMegabytes = -1;
    double dLister10k = -1, dLister100k = -1, dPanel10k = -1, dPanel100k = -1;
    {
        const Folder small(10'000);
        dLister10k = ListerMs(small, 3);
        dPanel10k = PanelMs(small, 3, dLoadStallMs);
    }
    {
        const Folder large(100'000);
        dLister100k = ListerMs(large, 2);
        dPanel100k = PanelMs(large, 1, dLoadStallMs);
        // The memory 100,000 rows hold, the table shown and painted.
#ifdef __GLIBC__
        ::malloc_trim(0);
#endif
        const long nBefore = bench::ResidentBytes();
        Panel p;
        double dIgnored = 0;
        if (p.Load(large, 100'000, dIgnored) >= 0) {
            p.panel.GetTable()->viewport()->repaint();
            dMegabytes = static_cast<double>(bench::ResidentBytes() - nBefore) / (1024.0 * 1024.0);
        }
    }

    // 50,000 rows sorted by a figure, at a new starting elevation; then every other design
    // removed at once.
    double dElevationStallMs = -1;
    double dRemovalStallMs = -1;
    double dRemovalMs = -1;
    {
        const Folder folder(50'000);
        Panel p;
        double dIgnored = 0;
        p.panel.GetTable()->sortByColumn(CCollectionModel::colHighest, Qt::DescendingOrder);
        if (p.Load(folder, 50'000, dIgnored) >= 0) {
            const StallMeter stalls;
            p.panel.SetStartElevation(30);
            if (RunUntil([&] {
                    return !p.panel.IsLoading() && p.panel.GetModel().rowCount() == 50'000;
                }))
                dElevationStallMs = stalls.MaxMs();
        }
        if (dElevationStallMs >= 0) {
            for (std::size_t i = 0; i < folder.paths.size(); i += 2)
                std::filesystem::remove(folder.paths[i]);
            const StallMeter stalls;
            QElapsedTimer timer;
            timer.start();
            if (RunUntil([&] { return p.panel.GetModel().rowCount() == 25'000; })) {
                dRemovalStallMs = stalls.MaxMs();
                dRemovalMs = static_cast<double>(timer.nsecsElapsed()) / 1e6;
            }
        }
    }

    // Include subfolders over 30,000 folders: the load, then a change in one of them.
    double dSubfolderStallMs = -1;
    double dSubfolderChangeStallMs = -1;
    {
        const Folder folder(0, 30'000);
        Panel p(true);
        double dStall = 0;
        if (p.Load(folder, 30'000, dStall) >= 0) {
            dSubfolderStallMs = dStall;
            const StallMeter stalls;
            folder.dir.Write("s12345/new.td4", td4::EncodeDesign(bench::Design(30)));
            if (RunUntil([&] {
                    return !p.panel.IsLoading() && p.panel.GetModel().rowCount() == 30'001;
                }))
                dSubfolderChangeStallMs = stalls.MaxMs();
        }
    }

    std::printf("korvane-list --format=csv: 10,000 designs %.0f ms, 100,000 designs %.0f ms\n",
                dLister10k, dLister100k);
    // At 10,000 the few turns of the event loop a load takes weigh: the goal is at 100,000.
    PrintAtMost("collection of 10,000 designs vs korvane-list --format=csv", dPanel10k, dLister10k,
                0);
    PrintAtMost("collection of 100,000 designs vs korvane-list --format=csv", dPanel100k,
                dLister100k, kTimeGoal);
    PrintAtMost("collection of 100,000 designs vs 10,000", dPanel100k, dPanel10k, kGrowthGoal);
    PrintStall("collection loads", dLoadStallMs);
    PrintStall("collection of 50,000 sorted by Highest, a new starting elevation",
               dElevationStallMs);
    PrintStall("collection losing every other design of 50,000", dRemovalStallMs);
    std::printf("collection losing every other design of 50,000: every row out in %.0f ms\n",
                dRemovalMs);
    PrintStall("collection with 30,000 subfolders, the load", dSubfolderStallMs);
    PrintStall("collection with 30,000 subfolders, a change", dSubfolderChangeStallMs);
    std::printf("collection resident memory for 100,000 rows: %.1f MiB (goal <= %.0f MiB: %s)\n",
                dMegabytes, kMemoryGoalMb,
                dMegabytes >= 0 && dMegabytes <= kMemoryGoalMb ? "met" : "NOT MET");
    return 0;
}
