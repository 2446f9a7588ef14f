// Decoding: Serialize through CArchive over a real file of a few MB, beside a minimal loop
// that only folds the checksum and expands the groups, on the same bytes already in memory.
#include "BenchSupport.h"

#include "document/KorvaneDoc.h"
#include "platform/Archive.h"
#include "platform/File.h"
#include "support/DiscardingSinks.h"

#include <cstring>
#include <memory>

namespace {

// Two files of about 4 MB. One is a short track followed by a long stretch of image that
// nothing reads, as varied as scenery: the decoder alone. The other holds four million
// segments, so that Serialize also builds four million records.
constexpr std::int32_t kShortTrack = 100;
constexpr std::size_t kTailBytes = 4 * 1024 * 1024;
constexpr std::int32_t kManySegments = 4'000'000;

// Blocks of random bytes (literal groups) between runs of zeros (run groups).
td4::Bytes ImageWithTail() {
    td4::Bytes image = td4::MakeImage(bench::Design(kShortTrack));
    std::uint32_t x = 12345;
    while (image.size() < kTailBytes) {
        for (int i = 0; i < 200; ++i) {
            x = x * 1664525u + 1013904223u;
            image.push_back(static_cast<std::uint8_t>(x >> 24));
        }
        image.insert(image.end(), 60, 0);
    }
    return image;
}

struct Input {
    td4::Bytes image;
    td4::Bytes file;
    std::int32_t nSegments;
    std::string path;
};

// 1 MiB of 129-byte runs: an image far past the 8 MiB cap, which must fail fast.
td4::Bytes RunsPastTheCap() {
    td4::Bytes groups;
    for (int i = 0; i < 512 * 1024; ++i) {
        groups.push_back(0x80);
        groups.push_back(0x55);
    }
    return td4::WithTrailer(groups);
}

struct Fixture {
    TempDir folder;
    Input tail, segments;
    td4::Bytes pastTheCap = RunsPastTheCap();
    std::string pastTheCapPath = folder.Write("past-the-cap.td4", pastTheCap);

    Fixture() {
        tail.image = ImageWithTail();
        tail.nSegments = kShortTrack;
        segments.image = td4::MakeImage(bench::Design(kManySegments));
        segments.nSegments = kManySegments;
        for (Input* p : {&tail, &segments}) {
            p->file = td4::Encode(p->image);
            p->path = folder.Write(p == &tail ? "tail.td4" : "segments.td4", p->file);
        }
    }
};

Fixture& TheFixture() {
    static Fixture fixture;
    return fixture;
}

void BM_Serialize(benchmark::State& state, Input Fixture::*pInput) {
    const Input& in = TheFixture().*pInput;
    for (auto _ : state) {
        DiscardingMessageBox messages;
        CKorvaneDoc doc(messages);
        CFile file;
        if (!file.OpenForReading(in.path)) {
            state.SkipWithError("cannot open the design");
            break;
        }
        CArchive ar(&file, CArchive::load);
        doc.Serialize(ar);
        if (messages.nShown != 0 || doc.m_nSegments != in.nSegments ||
            doc.m_nDataSize != static_cast<std::int32_t>(in.image.size())) {
            state.SkipWithError("the design did not read back");
            break;
        }
        benchmark::DoNotOptimize(doc.m_pTrackData);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(in.file.size()));
}

// The format and nothing else: groups expanded into a buffer that is already large enough,
// every encoded byte folded into the checksum.
void BM_ReferenceDecode(benchmark::State& state, Input Fixture::*pInput) {
    const Input& in = TheFixture().*pInput;
    const std::uint8_t* pIn = in.file.data();
    const std::size_t nLimit = in.file.size() - 4;
    for (auto _ : state) {
        // Like a real open it needs memory for the image, once and left uninitialised: a
        // buffer kept warm between iterations would be a saving no open can make.
        std::unique_ptr<std::uint8_t[]> image(new std::uint8_t[in.image.size()]);
        std::uint32_t s = 0;
        const auto fold = [&s](std::uint8_t b) {
            s = (s & 0xFFFFFF00u) | ((s + b) & 0xFFu);
            s = (s << 3) | (s >> 29);
        };
        std::uint8_t* pOut = image.get();
        std::size_t i = 0;
        while (i < nLimit) {
            const std::uint8_t c = pIn[i++];
            fold(c);
            if (c < 0x80) {
                const std::size_t n = c + 1u;
                for (std::size_t k = 0; k < n; ++k) {
                    const std::uint8_t b = pIn[i++];
                    fold(b);
                    *pOut++ = b;
                }
            } else {
                const std::size_t n = static_cast<std::size_t>(1 - static_cast<std::int8_t>(c));
                const std::uint8_t b = pIn[i++];
                fold(b);
                std::memset(pOut, b, n);
                pOut += n;
            }
        }
        benchmark::DoNotOptimize(s);
        benchmark::DoNotOptimize(image.get());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(in.file.size()));
}

// The open of a hostile file fails once the image would pass the cap.
void BM_SerializePastTheCap(benchmark::State& state) {
    const Fixture& fx = TheFixture();
    for (auto _ : state) {
        DiscardingMessageBox messages;
        CKorvaneDoc doc(messages);
        CFile file;
        if (!file.OpenForReading(fx.pastTheCapPath)) {
            state.SkipWithError("cannot open the design");
            break;
        }
        CArchive ar(&file, CArchive::load);
        try {
            doc.Serialize(ar);
            state.SkipWithError("the image passed the cap");
            break;
        } catch (const CMemoryException&) {
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(fx.pastTheCap.size()));
}

// The same runs expanded into a new buffer of the cap's size, up to where the cap stops them.
void BM_ReferencePastTheCap(benchmark::State& state) {
    const Fixture& fx = TheFixture();
    const std::size_t nCap = CKorvaneDoc::kMaxDataAlloc;
    for (auto _ : state) {
        std::unique_ptr<std::uint8_t[]> image(new std::uint8_t[nCap]);
        std::size_t nOut = 0;
        for (std::size_t i = 0; i + 1 < fx.pastTheCap.size() - 4; i += 2) {
            const std::size_t n =
                static_cast<std::size_t>(1 - static_cast<std::int8_t>(fx.pastTheCap[i]));
            if (nOut + n >= nCap)
                break;
            std::memset(image.get() + nOut, fx.pastTheCap[i + 1], n);
            nOut += n;
        }
        benchmark::DoNotOptimize(image.get());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(fx.pastTheCap.size()));
}

// The records alone, rebuilt from the image of a loaded document: what Serialize spends
// beyond decoding when a design has many segments.
void BM_BuildSegmentList(benchmark::State& state) {
    const Input& in = TheFixture().segments;
    DiscardingMessageBox messages;
    CKorvaneDoc doc(messages);
    CFile file;
    if (!file.OpenForReading(in.path)) {
        state.SkipWithError("cannot open the design");
        return;
    }
    CArchive ar(&file, CArchive::load);
    doc.Serialize(ar);
    for (auto _ : state) {
        doc.BuildSegmentList();
        benchmark::DoNotOptimize(doc.m_pSegments);
    }
}

void Register(benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();
}

BENCHMARK_CAPTURE(BM_Serialize, tail, &Fixture::tail)->Apply(Register);
BENCHMARK_CAPTURE(BM_ReferenceDecode, tail, &Fixture::tail)->Apply(Register);
BENCHMARK_CAPTURE(BM_Serialize, segments, &Fixture::segments)->Apply(Register);
BENCHMARK_CAPTURE(BM_ReferenceDecode, segments, &Fixture::segments)->Apply(Register);
BENCHMARK(BM_BuildSegmentList)->Apply(Register);
BENCHMARK(BM_SerializePastTheCap)->Apply(Register);
BENCHMARK(BM_ReferencePastTheCap)->Apply(Register);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    TheFixture();
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    constexpr double kMB = 1024.0 * 1024.0;
    const auto MB = [&](const char* pszName) {
        auto rate = reporter.Counter(pszName, "bytes_per_second");
        return rate ? std::optional(*rate / kMB) : std::nullopt;
    };
    bench::PrintRatio("decoding, 4 MB image, short track", MB("BM_Serialize/tail"),
                      MB("BM_ReferenceDecode/tail"), "MB/s", 0.8);
    // No goal here: most of this time goes into the 48 MB of segment records, which the
    // reference does not build.
    bench::PrintRatio("decoding, 4 million segments, records included", MB("BM_Serialize/segments"),
                      MB("BM_ReferenceDecode/segments"), "MB/s", 0);
    // A hostile file must fail in well under a second, at about the speed of writing the
    // image up to the cap.
    bench::PrintRatio("1 MiB file expanding past the cap, failed open",
                      MB("BM_SerializePastTheCap"), MB("BM_ReferencePastTheCap"), "MB/s", 0);
    if (auto fail = reporter.Seconds("BM_SerializePastTheCap"))
        std::printf("the failed open takes %.1f ms (goal: well under 1000 ms: %s)\n", *fail * 1e3,
                    *fail < 0.25 ? "met" : "NOT MET");
    if (auto build = reporter.Seconds("BM_BuildSegmentList"),
        serialize = reporter.Seconds("BM_Serialize/segments");
        build && serialize)
        std::printf("of which BuildSegmentList: %.1f ms of %.1f ms\n", *build * 1e3,
                    *serialize * 1e3);
    return 0;
}
