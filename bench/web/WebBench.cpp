// The page beside korvane-list: a 1,000,000-segment design opened in the page in headless
// Chromium until its first rows are on the screen (the page's own clock, from the file's
// choice to the frame that shows them), and listed by korvane-list to /dev/null, the
// native program's whole job on the same file; the page's collection of a thousand designs
// (until its table is laid out with every row) beside korvane-list --format=csv on them;
// then the page's peak memory with the costliest design there can be, after its open and
// after each download.
#include "BenchSupport.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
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
    // Milliseconds the page took to read every design of the folder into its collection.
    double Collection(const std::string& folder) { return Ask("collection " + folder); }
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

// A player's folder of designs: a thousand small ones.
constexpr int kCollectionDesigns = 1000;

struct CollectionFolder {
    CollectionFolder() {
        for (int i = 0; i < kCollectionDesigns; ++i) {
            char szName[32];
            std::snprintf(szName, sizeof szName, "design-%04d.td4", i);
            files.push_back(folder.Write(szName, td4::EncodeDesign(bench::Design(40 + i % 200))));
        }
    }
    TempDir folder;
    std::vector<std::string> files;
};

const CollectionFolder& TheCollection() {
    static const CollectionFolder collection;
    return collection;
}

void BM_PageCollection(benchmark::State& state) {
    CPageDriver& page = ThePage();
    if (!page.IsReady()) {
        state.SkipWithError("the page could not be opened (make web builds it)");
        return;
    }
    for (auto _ : state) {
        const double ms = page.Collection(TheCollection().folder.path().string());
        if (ms < 0) {
            state.SkipWithError("the page could not read the collection");
            break;
        }
        state.SetIterationTime(ms / 1e3);
    }
}

// The same designs as one table by korvane-list, to /dev/null.
void BM_KorvaneListCsv(benchmark::State& state) {
    std::vector<std::string> args = {"--format=csv"};
    args.insert(args.end(), TheCollection().files.begin(), TheCollection().files.end());
    for (auto _ : state) {
        const ChildResult r = bench::RunQuietly(KORVANE_LIST_PATH, args, TheCollection().folder);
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
BENCHMARK(BM_PageCollection)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly();
BENCHMARK(BM_KorvaneListCsv)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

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
    benchmark::Initialize(&argc, argv);
    TheFixture();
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
    const auto collection = reporter.Seconds("BM_PageCollection");
    const auto table = reporter.Seconds("BM_KorvaneListCsv");
    if (collection && table && *table > 0) {
        const double dCollectionRatio = *collection / *table;
        std::printf("page collection of %d designs: %.1f ms, korvane-list --format=csv %.1f ms, "
                    "ratio %.2f (goal <= %.0f: %s)\n",
                    kCollectionDesigns, *collection * 1e3, *table * 1e3, dCollectionRatio, kGoal,
                    dCollectionRatio <= kGoal ? "met" : "NOT MET");
    } else {
        std::printf("page collection beside korvane-list --format=csv: not measured\n");
        bMeasured = false;
    }
    PrintCostliestPeaks();
    return bMeasured ? 0 : 1;
}
