// The episode-1 hint's search: a shortest way from a board as it stands, for the start board of
// every shipped level (the hint must answer within 5 ms on the hardest one).
//   build/release/bench/bench_hint
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "levels/format/LevelSchema.h"
#include "levels/format/ep1/BoardReading.h"
#include "levels/format/ep1/Solver.h"

namespace {

ep1::Board LevelBoard(int level) {
    char name[64];
    std::snprintf(name, sizeof name, "/levels/ep1/level%02d.tmj", level);
    const mz::LevelMap map = mz::Episode1Schema().Load(std::string(MIZZARA_ASSET_DIR) + name);
    return ep1::ReadBoard(map).board;
}

void BM_HintSearch(benchmark::State& state) {
    const ep1::Board board = LevelBoard(static_cast<int>(state.range(0)));
    int moves = 0;
    for (auto _ : state) {
        const ep1::Solution way = ep1::Solver(board).Solve();
        moves = way.moves;
        benchmark::DoNotOptimize(way.path.data());
    }
    state.counters["moves"] = moves;
}
BENCHMARK(BM_HintSearch)->DenseRange(1, 18)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
