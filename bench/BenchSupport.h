// What the benchmark programs share: a large track design made of a repeating mix of
// lines, a scratch folder for its file, and a console reporter that ends the run with each
// benchmark's ratio to its minimal reference measured in the same run.
#pragma once

#include "document/KorvaneDoc.h"
#include "support/ChildProcess.h"
#include "support/Td4Encoder.h"
#include "support/TestFiles.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace bench {

// One listing line of the design: a segment type and flags repeated nCount times.
struct LineSpec {
    std::uint8_t type;
    std::uint8_t flags;
    int nCount;
    std::uint8_t partner = 0; // a wide turn's partner that ends the run, 0 for none
};

// One round of the mix: stations, a chain lift, a long level run (a run group in the file),
// brakes and booster, markers, a wide-turn pair and a segment type without a name. The
// climbs and drops cancel, so the elevations stay in range however often it repeats, and
// no two neighbouring lines merge, the last with the first included.
inline const std::vector<LineSpec>& Mix() {
    static const std::vector<LineSpec> mix = {
        {0x02, 0x08, 1},       {0x03, 0x00, 2}, {0x01, 0x08, 1}, {0x00, 0x00, 20}, {0x06, 0x80, 1},
        {0x04, 0x80, 3},       {0x09, 0x00, 1}, {0x10, 0x00, 1}, {0x00, 0xC0, 1},  {0x11, 0x00, 1},
        {0x0C, 0x00, 1},       {0x0A, 0x00, 3}, {0x0F, 0x00, 1}, {0x63, 0x05, 2},  {0x64, 0x06, 1},
        {0x85, 0x00, 1, 0x87}, {0x86, 0x00, 1}, {0x65, 0x00, 1},
    };
    return mix;
}

inline std::int32_t Size(const LineSpec& line) {
    return line.nCount + (line.partner ? 1 : 0);
}

// The mix repeated until the design has nSegments segments, the last line cut short.
inline std::vector<LineSpec> Lines(std::int32_t nSegments) {
    std::vector<LineSpec> lines;
    std::int32_t nHave = 0;
    while (nHave < nSegments) {
        for (LineSpec line : Mix()) {
            const std::int32_t nLeft = nSegments - nHave;
            if (nLeft == 0)
                break;
            if (line.partner && Size(line) > nLeft)
                line.partner = 0;
            if (line.nCount > nLeft)
                line.nCount = nLeft;
            lines.push_back(line);
            nHave += Size(line);
        }
    }
    return lines;
}

inline td4::Design Design(std::int32_t nSegments) {
    td4::Design d{.rideType = 15, .vehicleType = 0, .operatingMode = 1, .segments = {}};
    d.segments.reserve(static_cast<std::size_t>(nSegments));
    for (const LineSpec& line : Lines(nSegments)) {
        for (int i = 0; i < line.nCount; ++i)
            d.segments.push_back({line.type, line.flags});
        if (line.partner)
            d.segments.push_back({line.partner, line.flags});
    }
    return d;
}

// The costliest design a file can hold, for peak memory: the largest image the cap allows,
// every segment a line of its own (two large half loops in turn, which never merge) and
// every line as long as a line gets, with both markers and a range mark.
inline td4::Design WorstCaseDesign() {
    // The header, two bytes a segment and the end-of-track entry, within the cap less the
    // spare byte the image block always keeps.
    constexpr std::int32_t kHeader = 56;
    constexpr std::int32_t kEnd = 2;
    constexpr std::int32_t kSegments = (CKorvaneDoc::kMaxDataAlloc - 1 - kHeader - kEnd) / 2;
    td4::Design d{.rideType = 15, .vehicleType = 0, .operatingMode = 1, .segments = {}};
    d.segments.reserve(kSegments);
    for (std::int32_t i = 0; i < kSegments; ++i)
        d.segments.push_back({static_cast<std::uint8_t>(i % 2 ? 185 : 184), 0xC0});
    return d;
}

// How a run of a program ended and what it cost, its output to /dev/null and its home in
// folder; large designs may take long, so the hang guard allows ten minutes. bFork: see
// ChildOptions, for runs whose peak memory is measured.
inline ChildResult RunQuietly(const std::string& program, const std::vector<std::string>& args,
                              const TempDir& folder, bool bFork = false) {
    ChildOptions options;
    options.strStdout = "/dev/null";
    options.hangGuard = std::chrono::minutes(10);
    options.bFork = bFork;
    return RunChild(program, args, folder.path().string(), options);
}

// No input may make a run of either program hold more than this.
constexpr long kPeakBoundKb = 1024 * 1024;

// "what: peak memory X MiB, reference Y MiB, ratio R (bound 1024 MiB: met)", or that it was
// not measured when either run failed.
inline void PrintPeak(const std::string& strWhat, const std::string& strReference,
                      const ChildResult& ours, const ChildResult& reference) {
    const auto succeeded = [](const ChildResult& r) { return r.bExited && r.nExitStatus == 0; };
    if (!succeeded(ours) || !succeeded(reference) || reference.nPeakRssKb <= 0) {
        std::printf("%s: not measured\n", strWhat.c_str());
        return;
    }
    std::printf("%s: peak memory %.1f MiB, %s %.1f MiB, ratio %.1f (bound %.0f MiB: %s)\n",
                strWhat.c_str(), static_cast<double>(ours.nPeakRssKb) / 1024, strReference.c_str(),
                static_cast<double>(reference.nPeakRssKb) / 1024,
                static_cast<double>(ours.nPeakRssKb) / static_cast<double>(reference.nPeakRssKb),
                static_cast<double>(kPeakBoundKb) / 1024,
                ours.nPeakRssKb <= kPeakBoundKb ? "met" : "NOT MET");
}

// This process's resident memory in bytes, or -1 where the system does not say.
inline long ResidentBytes() {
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

// A file holding Design(nSegments) in a scratch folder of its own.
struct DesignFile {
    DesignFile(const std::string& name, std::int32_t nSegments)
        : path(folder.Write(name, td4::EncodeDesign(Design(nSegments)))) {}
    TempDir folder;
    std::string path;
};

// Each iteration runs the program on the design's file, its output to /dev/null.
inline void RunEachOnDesign(benchmark::State& state, const char* pszProgram,
                            const DesignFile& design) {
    for (auto _ : state) {
        const ChildResult r = RunQuietly(pszProgram, {design.path}, design.folder);
        if (!r.bExited || r.nExitStatus != 0) {
            state.SkipWithError("the program failed");
            break;
        }
    }
}

// The console report, keeping each benchmark's result (the median when repeated) so that
// the ratios can be printed after the table.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        benchmark::ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred)
                continue;
            const bool bMedian =
                run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type == Run::RT_Iteration || bMedian)
                m_results[run.run_name.function_name] = run;
        }
    }

    // A counter of a benchmark (a rate, per second), if it ran.
    std::optional<double> Counter(const std::string& name, const std::string& counter) const {
        auto it = m_results.find(name);
        if (it == m_results.end() || !it->second.counters.count(counter))
            return std::nullopt;
        return it->second.counters.at(counter).value;
    }
    // Real time per iteration in seconds, if it ran.
    std::optional<double> Seconds(const std::string& name) const {
        auto it = m_results.find(name);
        if (it == m_results.end())
            return std::nullopt;
        return it->second.GetAdjustedRealTime() /
               benchmark::GetTimeUnitMultiplier(it->second.time_unit);
    }

    std::optional<double> Milliseconds(const std::string& name) const {
        const std::optional<double> s = Seconds(name);
        return s ? std::optional(*s * 1e3) : std::nullopt;
    }

private:
    std::map<std::string, Run> m_results;
};

// "name: ours X unit, reference Y unit, ratio R (goal >= G: met)". A higher value is better
// for both figures; returns false when the goal is missed.
inline bool PrintRatio(const char* pszWhat, std::optional<double> ours,
                       std::optional<double> reference, const char* pszUnit, double dGoal) {
    if (!ours || !reference || *reference <= 0) {
        std::printf("%s: not measured\n", pszWhat);
        return false;
    }
    const double dRatio = *ours / *reference;
    std::printf("%s: %.1f %s, reference %.1f %s, ratio %.2f", pszWhat, *ours, pszUnit, *reference,
                pszUnit, dRatio);
    if (dGoal > 0)
        std::printf(" (goal >= %.2f: %s)", dGoal, dRatio >= dGoal ? "met" : "NOT MET");
    std::printf("\n");
    return dGoal <= 0 || dRatio >= dGoal;
}

// "name: ours X unit, reference Y unit, ratio R (goal <= G: met)", for figures where lower is
// better; returns false when the goal is missed.
inline bool PrintRatioAtMost(const char* pszWhat, std::optional<double> ours,
                             std::optional<double> reference, const char* pszUnit, double dGoal) {
    if (!ours || !reference || *reference <= 0) {
        std::printf("%s: not measured\n", pszWhat);
        return false;
    }
    const double dRatio = *ours / *reference;
    std::printf("%s: %.2f %s, reference %.2f %s, ratio %.3f (goal <= %.2f: %s)\n", pszWhat, *ours,
                pszUnit, *reference, pszUnit, dRatio, dGoal, dRatio <= dGoal ? "met" : "NOT MET");
    return dRatio <= dGoal;
}

} // namespace bench
