// Episode 3's busiest scene: the level with the most rope links (four ropes, two weights), a
// drawn headless frame in play, and the replay of every episode-3 solution without drawing (how
// fast the level tools and the tests play a level).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/audio/NullAudioBackend.h"
#include "platform/automation/ScriptRunner.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/ProcessFlags.h"
#include "platform/core/Time.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "platform/storage/Files.h"
#include "platform/storage/Settings.h"
#include "scenes/SceneList.h"
#include "scenes/levels/LevelReplay.h"

namespace {

const std::string kDataDir = (std::filesystem::temp_directory_path() / "mizzara-bench-ep3").string();

void Prepare() {
    mz::Log::SetEcho(false);
    mz::Time::Reset();
    mz::Screen::width = 540;
    mz::Screen::height = 960;
    mz::Files::SetDataPath(kDataDir);
    mz::Settings::Load();
    mz::AudioBackend::Install(std::make_unique<mz::NullAudioBackend>());
    mz::ProcessFlags::ResetToStart();
}

// EP3Level13, the level with the most rope links: three long ropes (45 links) holding the shield.
void BM_EP3Level13Frame(benchmark::State& state) {
    Prepare();
    auto renderer = mz::Renderer::CreateHeadless(540, 960);
    mz::Engine engine;
    engine.SetRenderer(renderer.get());
    engine.SetSceneList(mz::GameSceneList());
    if (!engine.LoadSceneNow("EP3Level13")) {
        state.SkipWithError("cannot open EP3Level13");
        return;
    }
    mz::ScriptRunner runner(engine, 60, {[&engine] { engine.Frame(1.0 / 60.0); }, nullptr});
    runner.Run({"wait 4.6"}); // past "GO!", ropes swaying
    for (auto _ : state) engine.Frame(1.0 / 60.0);
}
BENCHMARK(BM_EP3Level13Frame)->Unit(benchmark::kMicrosecond)->Repetitions(3)->ReportAggregatesOnly(true);

// One whole solution replay (scene built, solution played, outcome read), no drawing.
void BM_EP3SolutionReplay(benchmark::State& state) {
    Prepare();
    char name[64];
    std::snprintf(name, sizeof name, "/levels/ep3/level%02d.tmj", static_cast<int>(state.range(0)));
    const std::string path = std::string(MIZZARA_ASSET_DIR) + name;
    mz::Engine engine;
    engine.SetSceneList(mz::GameSceneList());
    for (auto _ : state) {
        const mz::LevelCheck check = mz::LevelReplay::Run(engine, path);
        if (!check.Passed()) state.SkipWithError(check.Summary().c_str());
    }
}
BENCHMARK(BM_EP3SolutionReplay)->DenseRange(1, 18)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
