// Episode 3's busiest scene: the level with the most rope links (four ropes, two weights), a
// drawn headless frame in play, and the replay of every episode-3 solution without drawing (how
// fast the level tools and the tests play a level).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "LevelBench.h"

namespace {

const std::string kDataDir = (std::filesystem::temp_directory_path() / "mizzara-bench-ep3").string();

// EP3Level13, the level with the most rope links: three long ropes (45 links) holding the shield.
void BM_EP3Level13Frame(benchmark::State& state) { bench::DrawnLevelFrames(state, "EP3Level13", kDataDir); }
BENCHMARK(BM_EP3Level13Frame)->Unit(benchmark::kMicrosecond)->Repetitions(3)->ReportAggregatesOnly(true);

// One whole solution replay (scene built, solution played, outcome read), no drawing.
void BM_EP3SolutionReplay(benchmark::State& state) { bench::ReplaySolution(state, 3, kDataDir); }
BENCHMARK(BM_EP3SolutionReplay)->DenseRange(1, 18)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
