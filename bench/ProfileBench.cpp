// The elevation profile of a 1,000,000-segment design beside the text listing of the same
// design written to a file, measured in the same run: computing the profile and reducing it
// to 1600 columns, and writing its SVG document, whose size is also set against 1 MiB.
#include "BenchSupport.h"

#include "document/OpenDocument.h"
#include "listing/TrackListing.h"
#include "platform/StdioFile.h"
#include "profile/ProfileSvg.h"
#include "support/DiscardingSinks.h"

namespace {

constexpr std::int32_t kSegments = 1'000'000;
constexpr std::int32_t kStartElevation = 1;
constexpr std::int32_t kColumns = 1600;
constexpr double kReduceGoal = 0.25; // at most this share of the text listing's time
constexpr double kSvgTimeGoal = 1.0; // at most the text listing's time
constexpr double kSvgBytes = 1024 * 1024;

struct Fixture {
    TempDir folder;
    DiscardingMessageBox messages;
    CKorvaneDoc doc{messages};
    std::string strListing;
    bool bOpened = false;

    Fixture() {
        const std::string path =
            folder.Write("profile.td4", td4::EncodeDesign(bench::Design(kSegments)));
        bOpened = OnOpenDocument(doc, path) == OpenResult::opened;
        strListing = folder.Write("listing.txt", {});
    }
};

Fixture& TheFixture() {
    static Fixture fixture;
    return fixture;
}

// The reference: the export text of the design, as korvane-list -o writes it.
void BM_TextListing(benchmark::State& state) {
    Fixture& fx = TheFixture();
    CTrackListBuilder builder(fx.doc, nullptr);
    for (auto _ : state) {
        CStdioFile file;
        if (!file.Open(fx.strListing, CStdioFile::modeCreate | CStdioFile::modeWrite)) {
            state.SkipWithError("cannot create the listing file");
            break;
        }
        builder.FillTrackList(kStartElevation, &file);
        file.Close();
    }
}

void BM_ProfileComputeAndReduce(benchmark::State& state) {
    Fixture& fx = TheFixture();
    for (auto _ : state) {
        const CElevationProfile profile(fx.doc, kStartElevation);
        benchmark::DoNotOptimize(profile.Reduce(kColumns).data());
    }
}

void BM_ProfileSvg(benchmark::State& state) {
    Fixture& fx = TheFixture();
    std::size_t nBytes = 0;
    for (auto _ : state) {
        const CElevationProfile profile(fx.doc, kStartElevation);
        const std::string svg = ProfileSvg(profile, "profile.td4");
        nBytes = svg.size();
        benchmark::DoNotOptimize(svg.data());
    }
    state.counters["bytes"] = static_cast<double>(nBytes);
}

BENCHMARK(BM_TextListing)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly();
BENCHMARK(BM_ProfileComputeAndReduce)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly();
BENCHMARK(BM_ProfileSvg)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly();

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (!TheFixture().bOpened) {
        std::fprintf(stderr, "profile bench: the design did not open\n");
        return 1;
    }
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const auto listing = reporter.Milliseconds("BM_TextListing");
    bench::PrintRatioAtMost("profile compute and reduce to 1600 columns, to the text listing",
                            reporter.Milliseconds("BM_ProfileComputeAndReduce"), listing, "ms",
                            kReduceGoal);
    bench::PrintRatioAtMost("profile SVG, to the text listing",
                            reporter.Milliseconds("BM_ProfileSvg"), listing, "ms", kSvgTimeGoal);
    bench::PrintRatioAtMost("profile SVG size, to 1 MiB",
                            reporter.Counter("BM_ProfileSvg", "bytes"), kSvgBytes, "bytes", 1.0);
    return 0;
}
