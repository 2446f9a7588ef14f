// korvane-list end to end: a 1,000,000-segment design listed to /dev/null by the real
// program, beside `cat` of the same file to /dev/null, the least a process can do with it.
#include "BenchSupport.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace {

constexpr std::int32_t kSegments = 1'000'000;

struct Fixture {
    bench::ScratchFolder folder;
    std::string path = folder.Write("cli.td4", td4::EncodeDesign(bench::Design(kSegments)));
};

Fixture& TheFixture() {
    static Fixture fixture;
    return fixture;
}

// Runs the program (searched in PATH when it has no folder) with its output to /dev/null;
// returns its exit status, or -1 when it could not run.
int Run(const char* pszProgram, const std::string& file) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv = {const_cast<char*>(pszProgram), const_cast<char*>(file.c_str()),
                               nullptr};
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, pszProgram, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        return -1;
    int wstatus = 0;
    if (waitpid(pid, &wstatus, 0) != pid || !WIFEXITED(wstatus))
        return -1;
    return WEXITSTATUS(wstatus);
}

void RunEach(benchmark::State& state, const char* pszProgram) {
    const std::string& path = TheFixture().path;
    for (auto _ : state) {
        if (Run(pszProgram, path) != 0) {
            state.SkipWithError("the program failed");
            break;
        }
    }
}

void BM_KorvaneList(benchmark::State& state) {
    RunEach(state, KORVANE_LIST_PATH);
}

void BM_ReferenceCat(benchmark::State& state) {
    RunEach(state, "cat");
}

BENCHMARK(BM_KorvaneList)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly();
BENCHMARK(BM_ReferenceCat)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly();

} // namespace

int main(int argc, char** argv) {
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
    return 0;
}
