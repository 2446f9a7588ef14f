// Listing: lines per second of the builder for a 1,000,000-segment design into a screen
// that discards what it is given, beside a minimal reference that formats the same lines
// with snprintf into a buffer from values worked out beforehand.
#include "BenchSupport.h"

#include "document/OpenDocument.h"
#include "listing/TrackListing.h"
#include "listing/VocabularyTables.h"
#include "support/DiscardingSinks.h"

namespace {

constexpr std::int32_t kSegments = 1'000'000;
// Goes to both the builder and Fields(); if the two started at different heights, the elevations
// would disagree and the texts could not match.
constexpr int kStartElevation = 1;

// Used only for the equality check in Fixture, never in a timed loop. It ends each line with a
// newline, as FormatLines does, so the two texts can be compared whole.
class KeepingScreen : public DiscardingScreen {
public:
    void AddString(std::string_view line) override {
        text += line;
        text += '\n';
    }
    std::string text;
};

// What a line shows, worked out from its shape: the numbers, the name text with its markers
// and heading words, and the elevations at its start and end.
struct LineFields {
    // nCount is 0 for a line of one segment, which selects the forms without a range and a count.
    unsigned nFirst, nLast, nCount;
    std::string strName;
    int nStart, nEnd;
};

// Meaningful only for types 133 to 140; the four it rejects there (135, 136, 139, 140) start
// diagonal.
bool StartsOrtho(std::uint8_t t) {
    return t == 133 || t == 134 || t == 137 || t == 138;
}

// The type decides how the flags are read: the same bits mean a terminal, a speed or chain lift
// and inversion, so the branches must stay exclusive.
std::string NameText(const bench::LineSpec& line) {
    const char* pszName = g_segmentNames[line.type];
    std::string s = pszName ? pszName : "";
    const std::uint8_t t = line.type;
    if (t >= 1 && t <= 3) {
        if (line.flags & 0x08)
            s += " [terminal]";
    } else if (t == 99 || t == 100) {
        // Multiplies before the integer division, so the half is dropped only at the end: a low
        // nibble of 7 gives 63 / 2 = 31 mph.
        s += " [" + std::to_string(((line.flags & 0x0F) * 9) / 2) + " mph]";
    } else {
        if (line.flags & 0x80)
            s += " [chain lift]";
        if (line.flags & 0x40)
            s += " [inverted]";
    }
    if (t >= 133 && t <= 140) {
        // The heading at the start comes from the line's own type, the one at the end from the
        // last type, which ends opposite to how it starts. Type 133 with partner 135 reads "ortho
        // to ortho"; 133 without a partner reads "ortho to diagonal".
        const std::uint8_t tLast = line.partner ? line.partner : line.nCount > 1 ? t : 0;
        if (tLast == 0)
            s += StartsOrtho(t) ? ", ortho to diagonal" : ", diagonal to ortho";
        else
            s += std::string(StartsOrtho(t) ? ", ortho to " : ", diagonal to ") +
                 (StartsOrtho(tLast) ? "diagonal" : "ortho");
    }
    return s;
}

// Walks the lines in order, carrying the next segment number and the elevation from one to the
// next. If the first line holds 3 segments that each rise 2, it covers 1 to 3 and goes from
// elevation 1 to 7, and the next line starts at segment 4, elevation 7.
std::vector<LineFields> Fields() {
    std::vector<LineFields> fields;
    unsigned n = 1;
    int nElevation = kStartElevation;
    for (const bench::LineSpec& line : bench::Lines(kSegments)) {
        const unsigned nSize = static_cast<unsigned>(bench::Size(line));
        const int nEnd = nElevation + g_segmentElevationChange[line.type] * static_cast<int>(nSize);
        fields.push_back(
            {n, n + nSize - 1, nSize > 1 ? nSize : 0, NameText(line), nElevation, nEnd});
        n += nSize;
        nElevation = nEnd;
    }
    return fields;
}

// The reference: one snprintf per line into a buffer, choosing among the same eight forms.
std::size_t FormatLines(const std::vector<LineFields>& fields, std::string* pText) {
    char buf[512];
    std::size_t nBytes = 0;
    for (const LineFields& f : fields) {
        const char* pszName = f.strName.c_str();
        // Elevations 1 to 61 are in range at both ends of a line. Too high is tested first, so a
        // line from 0 to 62 is reported as too high.
        const bool bHigh = f.nStart > 61 || f.nEnd > 61;
        const bool bLow = f.nStart < 1 || f.nEnd < 1;
        int n;
        if (f.nCount == 0) {
            if (bHigh)
                n = std::snprintf(buf, sizeof buf, "%04u\t\t\t%s (TOO HIGH!)", f.nFirst, pszName);
            else if (bLow)
                n = std::snprintf(buf, sizeof buf, "%04u\t\t\t%s (TOO LOW!)", f.nFirst, pszName);
            else if (f.nStart == f.nEnd)
                n = std::snprintf(buf, sizeof buf, "%04u\t\t\t%s (%i)", f.nFirst, pszName,
                                  f.nStart);
            else
                n = std::snprintf(buf, sizeof buf, "%04u\t\t\t%s (%i-%i)", f.nFirst, pszName,
                                  f.nStart, f.nEnd);
        } else {
            if (bHigh)
                n = std::snprintf(buf, sizeof buf, "%04u - %04u\t%u\t%s (TOO HIGH!)", f.nFirst,
                                  f.nLast, f.nCount, pszName);
            else if (bLow)
                n = std::snprintf(buf, sizeof buf, "%04u - %04u\t%u\t%s (TOO LOW!)", f.nFirst,
                                  f.nLast, f.nCount, pszName);
            else if (f.nStart == f.nEnd)
                n = std::snprintf(buf, sizeof buf, "%04u - %04u\t%u\t%s (%i)", f.nFirst, f.nLast,
                                  f.nCount, pszName, f.nStart);
            else
                n = std::snprintf(buf, sizeof buf, "%04u - %04u\t%u\t%s (%i-%i)", f.nFirst, f.nLast,
                                  f.nCount, pszName, f.nStart, f.nEnd);
        }
        // Newlines are not counted. The sum gives the timed loop a result to keep, so the
        // formatting cannot be optimised away.
        nBytes += static_cast<std::size_t>(n);
        if (pText) {
            // snprintf returns the full length even when it cuts the text, so this relies on a
            // line fitting in 511 characters.
            pText->append(buf, static_cast<std::size_t>(n));
            *pText += '\n';
        }
    }
    return nBytes;
}

struct Fixture {
    TempDir folder;
    // Declared before doc, which is constructed from it; fields is likewise filled before the
    // constructor body compares against it.
    DiscardingMessageBox messages;
    CKorvaneDoc doc{messages};
    std::vector<LineFields> fields = Fields();
    bool bSame = false;

    Fixture() {
        const std::string path =
            folder.Write("listing.td4", td4::EncodeDesign(bench::Design(kSegments)));
        // A failed open leaves bSame false, so main stops before any timing.
        if (OnOpenDocument(doc, path) != OpenResult::opened)
            return;
        KeepingScreen screen;
        CTrackListBuilder(doc, &screen).FillTrackList(kStartElevation, nullptr);
        std::string reference;
        FormatLines(fields, &reference);
        bSame = messages.nShown == 0 && screen.text == reference;
    }
};

Fixture& TheFixture() {
    static Fixture fixture;
    return fixture;
}

void BM_FillTrackList(benchmark::State& state) {
    Fixture& fx = TheFixture();
    DiscardingScreen screen;
    // Screen and builder are set up outside the loop, so only the filling is timed.
    CTrackListBuilder builder(fx.doc, &screen);
    for (auto _ : state) {
        builder.FillTrackList(kStartElevation, nullptr);
        benchmark::DoNotOptimize(screen.nBytes);
    }
    // Items are lines, not segments. Counting them by fields is valid for the builder because main
    // has already required its text to equal the reference's.
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * fx.fields.size()));
}

void BM_ReferenceFormat(benchmark::State& state) {
    Fixture& fx = TheFixture();
    for (auto _ : state)
        benchmark::DoNotOptimize(FormatLines(fx.fields, nullptr));
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * fx.fields.size()));
}

BENCHMARK(BM_FillTrackList)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(BM_ReferenceFormat)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // The first call builds the fixture here, outside the timed loops. A ratio means nothing
    // unless both sides produce the same text, so a difference ends the run.
    if (!TheFixture().bSame) {
        std::fprintf(stderr, "listing bench: the builder's lines differ from the reference's\n");
        return 1;
    }
    std::printf("%zu lines of %d segments\n", TheFixture().fields.size(), kSegments);
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const auto millions = [&](const char* pszName) {
        auto rate = reporter.Counter(pszName, "items_per_second");
        // A benchmark without a reported rate yields an empty value instead of a zero rate.
        return rate ? std::optional(*rate / 1e6) : std::nullopt;
    };
    bench::PrintRatio("listing", millions("BM_FillTrackList"), millions("BM_ReferenceFormat"),
                      "million lines/s", 0.8);
    return 0;
}
