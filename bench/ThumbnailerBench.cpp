// korvane-thumbnailer end to end: one 256-pixel picture as a whole process, beside the
// pipeline a person would otherwise write for it, korvane-list's SVG rendered by
// rsvg-convert at the same width. Measured on a design of a few hundred segments, as most
// are, and on one of 1,000,000; then its peak memory with the costliest design there can be.
#include "BenchSupport.h"

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr std::int32_t kSmall = 300;
constexpr std::int32_t kLarge = 1'000'000;

const bench::DesignFile& Fixture(std::int32_t nSegments) {
    static const bench::DesignFile small("small.td4", kSmall);
    static const bench::DesignFile large("large.td4", kLarge);
    return nSegments == kSmall ? small : large;
}

// The shell's words for a file name.
std::string Quoted(const std::string& s) {
    std::string q = "'";
    for (char c : s)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

void Run(benchmark::State& state, const std::string& program, const std::vector<std::string>& args,
         const TempDir& folder) {
    for (auto _ : state) {
        const ChildResult r = bench::RunQuietly(program, args, folder);
        if (!r.bExited || r.nExitStatus != 0) {
            state.SkipWithError("the program failed");
            break;
        }
    }
}

void Thumbnail(benchmark::State& state, std::int32_t nSegments) {
    const bench::DesignFile& fixture = Fixture(nSegments);
    Run(state, KORVANE_THUMBNAILER_PATH,
        {"-s", "256", fixture.path, fixture.folder.File("thumbnail.png")}, fixture.folder);
}

void SvgPipeline(benchmark::State& state, std::int32_t nSegments) {
    const bench::DesignFile& fixture = Fixture(nSegments);
    const std::string command = Quoted(KORVANE_LIST_PATH) + " --format=svg " +
                                Quoted(fixture.path) + " | rsvg-convert -w 256 -o " +
                                Quoted(fixture.folder.File("pipeline.png"));
    Run(state, "sh", {"-c", "set -e; " + command}, fixture.folder);
}

void BM_ThumbnailerSmall(benchmark::State& state) {
    Thumbnail(state, kSmall);
}
void BM_ReferencePipelineSmall(benchmark::State& state) {
    SvgPipeline(state, kSmall);
}
void BM_ThumbnailerLarge(benchmark::State& state) {
    Thumbnail(state, kLarge);
}
void BM_ReferencePipelineLarge(benchmark::State& state) {
    SvgPipeline(state, kLarge);
}

BENCHMARK(BM_ThumbnailerSmall)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly();
BENCHMARK(BM_ReferencePipelineSmall)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly();
BENCHMARK(BM_ThumbnailerLarge)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly();
BENCHMARK(BM_ReferencePipelineLarge)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly();

// The costliest design drawn at 256 pixels: what the thumbnailer holds at its peak, beside
// korvane-list's SVG of the same design, and against the bound. Measured first, while this
// program holds little.
void PrintWorstCase(const TempDir& folder) {
    const std::string path =
        folder.Write("costliest.td4", td4::EncodeDesign(bench::WorstCaseDesign()));
    const ChildResult ours = bench::RunQuietly(
        KORVANE_THUMBNAILER_PATH, {"-s", "256", path, folder.File("costliest.png")}, folder, true);
    const ChildResult reference =
        bench::RunQuietly(KORVANE_LIST_PATH, {"--format=svg", path}, folder, true);
    bench::PrintPeak("korvane-thumbnailer -s 256 of the costliest design",
                     "korvane-list --format=svg of it", ours, reference);
}

} // namespace

int main(int argc, char** argv) {
    const TempDir worstCaseFolder;
    PrintWorstCase(worstCaseFolder);
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    for (const auto& [pszSize, nSegments] : {std::pair{"Small", kSmall}, {"Large", kLarge}}) {
        const auto ours = reporter.Seconds(std::string("BM_Thumbnailer") + pszSize);
        const auto reference = reporter.Seconds(std::string("BM_ReferencePipeline") + pszSize);
        if (ours && reference) {
            std::printf("korvane-thumbnailer -s 256 of %d segments: %.1f ms, korvane-list "
                        "--format=svg | rsvg-convert -w 256 %.1f ms, ratio %.2f (goal at most 1)\n",
                        nSegments, *ours * 1e3, *reference * 1e3, *ours / *reference);
        } else {
            std::printf("korvane-thumbnailer of %d segments: not measured\n", nSegments);
        }
    }
    return 0;
}
