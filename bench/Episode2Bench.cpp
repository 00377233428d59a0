// Episode 2's busiest scene: the last level (a moving anchor, a chute, a saw, a crate, the pool and the
// sneeze intro), a drawn headless frame in play, and the replay of every episode-2 solution without
// drawing (how fast the level tools and the tests play a level).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "LevelBench.h"

namespace {

const std::string kDataDir = (std::filesystem::temp_directory_path() / "mizzara-bench-ep2").string();

// EP2Level18: the whole lab at once.
void BM_EP2Level18Frame(benchmark::State& state) { bench::DrawnLevelFrames(state, "EP2Level18", kDataDir); }
BENCHMARK(BM_EP2Level18Frame)->Unit(benchmark::kMicrosecond)->Repetitions(3)->ReportAggregatesOnly(true);

// One whole solution replay (scene built, solution played, outcome read), no drawing.
void BM_EP2SolutionReplay(benchmark::State& state) { bench::ReplaySolution(state, 2, kDataDir); }
BENCHMARK(BM_EP2SolutionReplay)->DenseRange(1, 18)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
