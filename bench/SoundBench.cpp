// What the built-in sounds cost: the effects are rendered while the audio manager starts (the
// game's start waits for them), each theme beside the game on a thread of its own.
//   build/release/bench/bench_sound
#include <benchmark/benchmark.h>

#include "platform/audio/SoundRecipes.h"

namespace {

void EffectsAtStart(benchmark::State& state) {
    for (auto _ : state)
        for (const std::string& name : mz::SoundRecipes::Names())
            if (!mz::SoundRecipes::IsMusic(name)) benchmark::DoNotOptimize(mz::SoundRecipes::Render(name));
}
BENCHMARK(EffectsAtStart)->Unit(benchmark::kMillisecond);

void Theme(benchmark::State& state, const char* name) {
    for (auto _ : state) benchmark::DoNotOptimize(mz::SoundRecipes::Render(name));
}
BENCHMARK_CAPTURE(Theme, GameMusic, "GameMusic")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Theme, LevelMusic1, "LevelMusic1")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Theme, LevelMusic2, "LevelMusic2")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Theme, StoryMusic, "StoryMusic")->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
