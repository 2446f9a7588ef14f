// korvane-list end to end: a 1,000,000-segment design listed to /dev/null by the real
// program, beside `cat` of the same file to /dev/null, the least a process can do with it;
// then the peak memory of a run on the costliest design there can be, beside cat's.
#include "BenchSupport.h"

#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr std::int32_t kSegments = 1'000'000;

const bench::DesignFile& TheFixture() {
    static const bench::DesignFile fixture("cli.td4", kSegments);
    return fixture;
}

void RunEach(benchmark::State& state, const char* pszProgram, const char* pszFormat = nullptr) {
    const bench::DesignFile& fixture = TheFixture();
    std::vector<std::string> args = {fixture.path};
    if (pszFormat)
        args.insert(args.begin(), std::string("--format=") + pszFormat);
    for (auto _ : state) {
        const ChildResult r = bench::RunQuietly(pszProgram, args, fixture.folder);
        if (!r.bExited || r.nExitStatus != 0) {
            state.SkipWithError("the program failed");
            break;
        }
    }
}

void BM_KorvaneList(benchmark::State& state) {
    RunEach(state, KORVANE_LIST_PATH);
}

void BM_KorvaneListJson(benchmark::State& state) {
    RunEach(state, KORVANE_LIST_PATH, "json");
}

void BM_KorvaneListSvg(benchmark::State& state) {
    RunEach(state, KORVANE_LIST_PATH, "svg");
}

void BM_ReferenceCat(benchmark::State& state) {
    RunEach(state, "cat");
}

BENCHMARK(BM_KorvaneList)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly();
BENCHMARK(BM_KorvaneListJson)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly();
BENCHMARK(BM_KorvaneListSvg)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly();
BENCHMARK(BM_ReferenceCat)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly();

// A collection: 3,000 small designs of 20 to 400 segments in one folder, listed by one run
// as one table and as JSON lines.
constexpr int kCollectionDesigns = 3000;

struct Collection {
    Collection() {
        std::mt19937 rng(3000);
        for (int i = 0; i < kCollectionDesigns; ++i) {
            const std::int32_t nSegments = 20 + static_cast<std::int32_t>(rng() % 381);
            files.push_back(folder.Write("design-" + std::to_string(i) + ".td4",
                                         td4::EncodeDesign(bench::Design(nSegments))));
        }
    }
    TempDir folder;
    std::vector<std::string> files;
};

const Collection& TheCollection() {
    static const Collection collection;
    return collection;
}

void RunOnCollection(benchmark::State& state, const char* pszFormat) {
    const Collection& collection = TheCollection();
    std::vector<std::string> args = {std::string("--format=") + pszFormat};
    args.insert(args.end(), collection.files.begin(), collection.files.end());
    for (auto _ : state) {
        const ChildResult r = bench::RunQuietly(KORVANE_LIST_PATH, args, collection.folder);
        if (!r.bExited || r.nExitStatus != 0) {
            state.SkipWithError("the program failed");
            break;
        }
    }
}

void BM_CollectionCsv(benchmark::State& state) {
    RunOnCollection(state, "csv");
}

void BM_CollectionJson(benchmark::State& state) {
    RunOnCollection(state, "json");
}

BENCHMARK(BM_CollectionCsv)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly();
BENCHMARK(BM_CollectionJson)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly();

// The costliest design listed to /dev/null: what it costs at its peak, beside cat of the
// same file, and against the bound. Measured first, while this program holds little.
void PrintWorstCase(const TempDir& folder) {
    std::size_t nSegments = 0;
    std::size_t nBytes = 0;
    std::string path;
    {
        const td4::Design design = bench::WorstCaseDesign();
        const td4::Bytes bytes = td4::EncodeDesign(design);
        nSegments = design.segments.size();
        nBytes = bytes.size();
        path = folder.Write("costliest.td4", bytes);
    }
    const ChildResult ours = bench::RunQuietly(KORVANE_LIST_PATH, {path}, folder, true);
    const ChildResult reference = bench::RunQuietly("cat", {path}, folder, true);
    char szWhat[128];
    std::snprintf(szWhat, sizeof szWhat,
                  "korvane-list of the costliest design (%zu segments, a %.1f MB file)", nSegments,
                  static_cast<double>(nBytes) / 1e6);
    bench::PrintPeak(szWhat, "cat of the file", ours, reference);
}

// The size of the picture the lister writes of the fixture.
std::size_t SvgSize() {
    const std::string command =
        std::string(KORVANE_LIST_PATH) + " --format=svg '" + TheFixture().path + "' | wc -c";
    std::size_t n = 0;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        if (std::fscanf(pipe, "%zu", &n) != 1)
            n = 0;
        ::pclose(pipe);
    }
    return n;
}

} // namespace

int main(int argc, char** argv) {
    // Printed at once: the table of the timed runs follows.
    const TempDir worstCaseFolder;
    PrintWorstCase(worstCaseFolder);
    benchmark::Initialize(&argc, argv);
    TheFixture();
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // Times, so the reference's time over ours: how much of a bare process run is left.
    auto ours = reporter.Seconds("BM_KorvaneList");
    auto reference = reporter.Seconds("BM_ReferenceCat");
    if (ours && reference) {
        std::printf("korvane-list of %d segments to /dev/null: %.1f ms, cat of the file %.1f ms, "
                    "ratio %.3f\n",
                    kSegments, *ours * 1e3, *reference * 1e3, *reference / *ours);
    } else {
        std::printf("korvane-list end to end: not measured\n");
    }
    // The other formats against the text listing of the same design.
    auto json = reporter.Seconds("BM_KorvaneListJson");
    auto svg = reporter.Seconds("BM_KorvaneListSvg");
    if (ours && json && svg) {
        std::printf("korvane-list --format=json: %.1f ms, ratio to the text listing %.2f (goal at "
                    "most 2)\n",
                    *json * 1e3, *json / *ours);
        std::printf("korvane-list --format=svg: %.1f ms, ratio to the text listing %.2f (goal at "
                    "most 1)\n",
                    *svg * 1e3, *svg / *ours);
    }
    auto csvMany = reporter.Seconds("BM_CollectionCsv");
    auto jsonMany = reporter.Seconds("BM_CollectionJson");
    if (csvMany && jsonMany) {
        std::printf(
            "korvane-list --format=csv of %d small designs: %.1f ms, --format=json %.1f ms, "
            "ratio %.2f (goal at most 1.5: %s)\n",
            kCollectionDesigns, *csvMany * 1e3, *jsonMany * 1e3, *csvMany / *jsonMany,
            *csvMany <= 1.5 * *jsonMany ? "met" : "NOT met");
    }
    const std::size_t nSvgBytes = SvgSize();
    std::printf("korvane-list --format=svg of %d segments: %zu bytes, %.2f of 1 MiB (goal at most "
                "1)\n",
                kSegments, nSvgBytes, static_cast<double>(nSvgBytes) / (1024.0 * 1024.0));
    return 0;
}
