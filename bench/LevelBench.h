#pragma once
// Google Benchmark bodies shared by the episodes' benchmarks: a drawn frame of a level in play, and
// the replay of a shipped level's solution.
#include <benchmark/benchmark.h>

#include <string>

#include "BenchSetup.h"
#include "platform/automation/ScriptRunner.h"
#include "platform/core/Engine.h"
#include "platform/render/Renderer.h"
#include "scenes/SceneList.h"
#include "scenes/levels/LevelReplay.h"

namespace bench {

// One whole solution replay of level `state.range(0)` of the episode (scene built, solution
// played, outcome read), no drawing.
inline void ReplaySolution(benchmark::State& state, int episode, const std::string& dataDir) {
    PrepareGame(dataDir);
    const std::string path = ShippedLevel(episode, static_cast<int>(state.range(0)));
    mz::Engine engine;
    engine.SetSceneList(mz::GameSceneList());
    for (auto _ : state) {
        const mz::LevelCheck check = mz::LevelReplay::Run(engine, path);
        if (!check.Passed()) state.SkipWithError(check.Summary().c_str());
    }
}

// A drawn headless frame of a level scene in play, 4.6 s after it opens (past "GO!").
inline void DrawnLevelFrames(benchmark::State& state, const std::string& scene, const std::string& dataDir) {
    PrepareGame(dataDir);
    auto renderer = mz::Renderer::CreateHeadless(540, 960);
    mz::Engine engine;
    engine.SetRenderer(renderer.get());
    engine.SetSceneList(mz::GameSceneList());
    if (!engine.LoadSceneNow(scene)) {
        state.SkipWithError(("cannot open " + scene).c_str());
        return;
    }
    mz::ScriptRunner runner(engine, 60, {[&engine] { engine.Frame(1.0 / 60.0); }, nullptr});
    runner.Run({"wait 4.6"});
    for (auto _ : state) engine.Frame(1.0 / 60.0);
}

} // namespace bench
