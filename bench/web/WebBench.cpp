// The page beside korvane-list: a 1,000,000-segment design opened in the page in headless
// Chromium until its first rows are on the screen (the page's own clock, from the file's
// choice to the frame that shows them), and listed by korvane-list to /dev/null, the
// native program's whole job on the same file; the page's collection of 1,000 and 10,000
// small designs (from the folder's choice to the frame that shows its table) beside the
// browser's floor, a page that only reads the same files and lays out the rows in view,
// with korvane-list --format=csv on the 1,000 for reference; the page's longest task of its
// own meanwhile; 50,000 designs in a browser of their own, for the renderer's peak memory;
// then the page's peak memory with the costliest design there can be, after its open and
// after each download.
#include "BenchSupport.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

constexpr std::int32_t kSegments = 1'000'000;
constexpr double kGoal = 8.0; // the page may take at most this many times korvane-list's time

const bench::DesignFile& TheFixture() {
    static const bench::DesignFile fixture("web.td4", kSegments);
    return fixture;
}

// The page open in a browser of its own, driven through the driver script's pipes.
class CPageDriver {
public:
    CPageDriver() {
        int toDriver[2], fromDriver[2];
        if (pipe(toDriver) != 0 || pipe(fromDriver) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, toDriver[0], 0);
        posix_spawn_file_actions_adddup2(&actions, fromDriver[1], 1);
        posix_spawn_file_actions_addclose(&actions, toDriver[1]);
        posix_spawn_file_actions_addclose(&actions, fromDriver[0]);
        char* argv[] = {const_cast<char*>(KORVANE_WEB_PYTHON),
                        const_cast<char*>(KORVANE_PAGE_DRIVER), const_cast<char*>(KORVANE_WEB_PAGE),
                        nullptr};
        const int rc = posix_spawn(&m_pid, KORVANE_WEB_PYTHON, &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        close(toDriver[0]);
        close(fromDriver[1]);
        m_pIn = fdopen(toDriver[1], "w");
        m_pOut = fdopen(fromDriver[0], "r");
        if (rc != 0)
            m_pid = -1;
        m_bReady = m_pid > 0 && Answer() == "ready";
    }
    ~CPageDriver() {
        if (m_pIn) {
            std::fputs("quit\n", m_pIn);
            std::fclose(m_pIn);
        }
        if (m_pOut)
            std::fclose(m_pOut);
        if (m_pid > 0)
            waitpid(m_pid, nullptr, 0);
    }

    bool IsReady() const { return m_bReady; }

    // Milliseconds the page took to show the file, or a negative value when it failed.
    double Open(const std::string& path) { return Ask("open " + path); }
    // Milliseconds the page took from the folder's choice to its table laid out.
    double Collection(const std::string& folder) { return Ask("collection " + folder); }
    // The same for the browser's floor: the files read and the rows in view laid out.
    double Floor(const std::string& folder) { return Ask("floor " + folder); }
    // The page's longest task of its own over 50 ms since the last time asked, or 0.
    double LongestTaskMs() { return Ask("longest"); }
    // The size of the file an export button saved, or a negative value when none came.
    double Export(const std::string& strButton) { return Ask("export " + strButton); }
    // The page's peak resident memory so far, in KiB.
    double PeakKb() { return Ask("peak"); }

private:
    double Ask(const std::string& strCommand) {
        std::fprintf(m_pIn, "%s\n", strCommand.c_str());
        std::fflush(m_pIn);
        const std::string answer = Answer();
        char* pEnd = nullptr;
        const double d = std::strtod(answer.c_str(), &pEnd);
        if (answer.empty() || *pEnd != '\0') {
            std::fprintf(stderr, "web_bench: the page driver said: %s\n", answer.c_str());
            return -1;
        }
        return d;
    }

    std::string Answer() {
        std::string line;
        for (int c; m_pOut && (c = std::fgetc(m_pOut)) != EOF && c != '\n';)
            line += static_cast<char>(c);
        return line;
    }

    pid_t m_pid = -1;
    FILE* m_pIn = nullptr;
    FILE* m_pOut = nullptr;
    bool m_bReady = false;
};

CPageDriver& ThePage() {
    static CPageDriver page;
    return page;
}

double g_dFirstOpenMs = -1;

void BM_PageOpenToFirstLines(benchmark::State& state) {
    CPageDriver& page = ThePage();
    if (!page.IsReady()) {
        state.SkipWithError("the page could not be opened (make web builds it)");
        return;
    }
    for (auto _ : state) {
        const double ms = page.Open(TheFixture().path);
        if (ms < 0) {
            state.SkipWithError("the page could not open the design");
            break;
        }
        state.SetIterationTime(ms / 1e3);
    }
}

// A player's folder of small designs, or an exchange site's.
struct CollectionFolder {
    explicit CollectionFolder(int nDesigns) {
        for (int i = 0; i < nDesigns; ++i) {
            char szName[32];
            std::snprintf(szName, sizeof szName, "design-%05d.td4", i);
            files.push_back(folder.Write(szName, td4::EncodeDesign(bench::Design(40 + i % 200))));
        }
    }
    TempDir folder;
    std::vector<std::string> files;
};

constexpr int kCollectionDesigns = 1000;
constexpr int kLargeCollectionDesigns = 10000;
constexpr int kLargestCollectionDesigns = 50000;
constexpr double kFloorGoal = 1.5;   // the page's collection at most this many times the floor
constexpr double kGrowthGoal = 12.0; // 10,000 designs at most this many times 1,000
constexpr double kLongestTaskGoalMs = 50;

const CollectionFolder& TheCollection(int nDesigns) {
    static std::map<int, std::unique_ptr<CollectionFolder>> folders;
    auto& folder = folders[nDesigns];
    if (!folder)
        folder = std::make_unique<CollectionFolder>(nDesigns);
    return *folder;
}

// The page's longest task of its own during every collection it read.
double g_dLongestTaskMs = 0;

void BM_PageCollection(benchmark::State& state, int nDesigns) {
    CPageDriver& page = ThePage();
    if (!page.IsReady()) {
        state.SkipWithError("the page could not be opened (make web builds it)");
        return;
    }
    for (auto _ : state) {
        // What came before (the large design's opens) is not the collection's.
        page.LongestTaskMs();
        const double ms = page.Collection(TheCollection(nDesigns).folder.path().string());
        if (ms < 0) {
            state.SkipWithError("the page could not read the collection");
            break;
        }
        state.SetIterationTime(ms / 1e3);
        g_dLongestTaskMs = std::max(g_dLongestTaskMs, page.LongestTaskMs());
    }
}

void BM_PageFloor(benchmark::State& state, int nDesigns) {
    CPageDriver& page = ThePage();
    if (!page.IsReady()) {
        state.SkipWithError("the page could not be opened (make web builds it)");
        return;
    }
    for (auto _ : state) {
        const double ms = page.Floor(TheCollection(nDesigns).folder.path().string());
        if (ms < 0) {
            state.SkipWithError("the floor page could not read the folder");
            break;
        }
        state.SetIterationTime(ms / 1e3);
    }
}

// The same designs as one table by korvane-list, to /dev/null.
void BM_KorvaneListCsv(benchmark::State& state) {
    std::vector<std::string> args = {"--format=csv"};
    const CollectionFolder& collection = TheCollection(kCollectionDesigns);
    args.insert(args.end(), collection.files.begin(), collection.files.end());
    for (auto _ : state) {
        const ChildResult r = bench::RunQuietly(KORVANE_LIST_PATH, args, collection.folder);
        if (!r.bExited || r.nExitStatus != 0) {
            state.SkipWithError("korvane-list failed");
            break;
        }
    }
}

void BM_KorvaneList(benchmark::State& state) {
    bench::RunEachOnDesign(state, KORVANE_LIST_PATH, TheFixture());
}

BENCHMARK(BM_PageOpenToFirstLines)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3)
    ->Repetitions(5)
    ->ReportAggregatesOnly();
BENCHMARK(BM_KorvaneList)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3)
    ->Repetitions(5)
    ->ReportAggregatesOnly();
BENCHMARK(BM_KorvaneListCsv)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

// "BM_PageFloor1000": a benchmark's name with its number of designs.
std::string CollectionBenchmark(const char* pszName, int nDesigns) {
    char szName[64];
    std::snprintf(szName, sizeof szName, "%s%d", pszName, nDesigns);
    return szName;
}

// The floor and the page in turn, each repeated, for each size.
void RegisterCollections() {
    for (const int nDesigns : {kCollectionDesigns, kLargeCollectionDesigns}) {
        const int nRepetitions = nDesigns == kCollectionDesigns ? 5 : 3;
        for (const auto& [pszName, fn] : {std::pair{"BM_PageFloor", &BM_PageFloor},
                                          std::pair{"BM_PageCollection", &BM_PageCollection}}) {
            benchmark::RegisterBenchmark(CollectionBenchmark(pszName, nDesigns).c_str(), fn,
                                         nDesigns)
                ->Unit(benchmark::kMillisecond)
                ->UseManualTime()
                ->Iterations(1)
                ->Repetitions(nRepetitions)
                ->ReportAggregatesOnly();
        }
    }
}

// The page's collection of the most designs, in a browser of its own: its time, its longest
// task and its renderer's peak memory.
bool PrintLargestCollection() {
    const CollectionFolder& collection = TheCollection(kLargestCollectionDesigns);
    CPageDriver page;
    const double ms = page.IsReady() ? page.Collection(collection.folder.path().string()) : -1;
    if (ms < 0) {
        std::printf("page collection of %d designs: not measured\n", kLargestCollectionDesigns);
        return false;
    }
    const double dLongestMs = page.LongestTaskMs();
    const double dPeakKb = page.PeakKb();
    const bool bMet = dPeakKb > 0 && dPeakKb <= static_cast<double>(bench::kPeakBoundKb) &&
                      dLongestMs <= kLongestTaskGoalMs;
    std::printf("page collection of %d designs: %.1f ms, longest task of its own %.1f ms, "
                "renderer peak %.1f MiB (bound %.0f MiB, task at most %.0f ms: %s)\n",
                kLargestCollectionDesigns, ms, dLongestMs, dPeakKb / 1024,
                static_cast<double>(bench::kPeakBoundKb) / 1024, kLongestTaskGoalMs,
                bMet ? "met" : "NOT MET");
    return true;
}

} // namespace

// The page's peak memory for the costliest design there can be, in a browser of its own:
// after the open and after each download, beside the bound every program keeps.
void PrintCostliestPeaks() {
    const TempDir folder;
    const std::string costliest =
        folder.Write("costliest.td4", td4::EncodeDesign(bench::WorstCaseDesign()));
    CPageDriver page;
    if (!page.IsReady() || page.Open(costliest) < 0) {
        std::printf("page with the costliest design: not measured\n");
        return;
    }
    const double dOpenKb = page.PeakKb();
    const double dTextBytes = page.Export("export");
    const double dTextKb = page.PeakKb();
    const double dJsonBytes = page.Export("export-json");
    const double dJsonKb = page.PeakKb();
    const auto mib = [](double dKb) { return dKb / 1024; };
    const auto saved = [](double dBytes) {
        return dBytes < 0 ? std::string("not saved") : std::to_string(dBytes / 1e6) + " MB";
    };
    std::printf("page with the costliest design: peak memory %.1f MiB after the open, %.1f MiB "
                "after Export text (%s), %.1f MiB after Export JSON (%s) (bound %.0f MiB: %s)\n",
                mib(dOpenKb), mib(dTextKb), saved(dTextBytes).c_str(), mib(dJsonKb),
                saved(dJsonBytes).c_str(), static_cast<double>(bench::kPeakBoundKb) / 1024,
                dOpenKb > 0 && std::max({dOpenKb, dTextKb, dJsonKb}) <=
                                   static_cast<double>(bench::kPeakBoundKb)
                    ? "met"
                    : "NOT MET");
}

int main(int argc, char** argv) {
    // Each figure as soon as it is measured: the downloads that follow take minutes.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    benchmark::Initialize(&argc, argv);
    TheFixture();
    RegisterCollections();
    // The first open also grows the page's memory and compiles its hot code; it is shown
    // apart and the benchmark measures the opens after it.
    if (ThePage().IsReady())
        g_dFirstOpenMs = ThePage().Open(TheFixture().path);
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    auto page = reporter.Seconds("BM_PageOpenToFirstLines");
    auto native = reporter.Seconds("BM_KorvaneList");
    bool bMeasured = page && native && *native > 0;
    if (bMeasured) {
        const double dRatio = *page / *native;
        std::printf("page open of %d segments to its first lines: %.1f ms (first open %.1f ms), "
                    "korvane-list %.1f ms, ratio %.2f (goal <= %.0f: %s)\n",
                    kSegments, *page * 1e3, g_dFirstOpenMs, *native * 1e3, dRatio, kGoal,
                    dRatio <= kGoal ? "met" : "NOT MET");
    } else {
        std::printf("page beside korvane-list: not measured\n");
    }
    const auto page1k =
        reporter.Seconds(CollectionBenchmark("BM_PageCollection", kCollectionDesigns));
    const auto floor1k = reporter.Seconds(CollectionBenchmark("BM_PageFloor", kCollectionDesigns));
    const auto page10k =
        reporter.Seconds(CollectionBenchmark("BM_PageCollection", kLargeCollectionDesigns));
    const auto floor10k =
        reporter.Seconds(CollectionBenchmark("BM_PageFloor", kLargeCollectionDesigns));
    const auto table = reporter.Seconds("BM_KorvaneListCsv");
    if (page1k && floor1k && *floor1k > 0 && page10k && floor10k && *floor10k > 0 && table) {
        const double dRatio = *page1k / *floor1k;
        const double dGrowth = *page10k / *page1k;
        std::printf("page collection of %d designs: %.1f ms, the browser's floor %.1f ms, ratio "
                    "%.2f (goal <= %.1f: %s); korvane-list --format=csv %.1f ms\n",
                    kCollectionDesigns, *page1k * 1e3, *floor1k * 1e3, dRatio, kFloorGoal,
                    dRatio <= kFloorGoal ? "met" : "NOT MET", *table * 1e3);
        std::printf("page collection of %d designs: %.1f ms, the browser's floor %.1f ms (ratio "
                    "%.2f), %.2f times %d designs (goal <= %.0f: %s)\n",
                    kLargeCollectionDesigns, *page10k * 1e3, *floor10k * 1e3, *page10k / *floor10k,
                    dGrowth, kCollectionDesigns, kGrowthGoal,
                    dGrowth <= kGrowthGoal ? "met" : "NOT MET");
        std::printf("page's longest task of its own during these collections: %.1f ms (goal <= "
                    "%.0f: %s)\n",
                    g_dLongestTaskMs, kLongestTaskGoalMs,
                    g_dLongestTaskMs <= kLongestTaskGoalMs ? "met" : "NOT MET");
    } else {
        std::printf("page collection beside the browser's floor: not measured\n");
        bMeasured = false;
    }
    bMeasured = PrintLargestCollection() && bMeasured;
    PrintCostliestPeaks();
    return bMeasured ? 0 : 1;
}
