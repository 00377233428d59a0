// What a player waits for and what a played level costs: opening a real screen with nothing
// rasterised yet (its builder, the first frame, every picture drawn for the first time), one drawn
// frame of the largest episode-1 level in play and behind its start panel, and the blur behind
// panels on its own. Drawing here is SDL's software renderer; a graphics card takes the blending
// and the blur's shrinking and stretching off the processor.
#include <benchmark/benchmark.h>

#include "BenchSetup.h"

#include <SDL2/SDL.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "core/LevelFlags.h"
#include "core/display/BlurController.h"
#include "platform/audio/AudioBackend.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/automation/ScriptRunner.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "platform/render/SvgLibrary.h"
#include "platform/render/Window.h"
#include "platform/storage/Files.h"
#include "platform/storage/Settings.h"
#include "scenes/SceneList.h"

namespace {

const std::string kDataDir = (std::filesystem::temp_directory_path() / ("mizzara-bench-" + std::to_string(::getpid()))).string();

void Prepare() { bench::PrepareGame(kDataDir); }

// A fresh renderer (and so an empty sprite cache) and engine each time: the cost of a cold open.
void OpenCold(benchmark::State& state, const std::string& scene) {
    Prepare();
    for (auto _ : state) {
        mz::SvgLibrary::Clear();
        auto renderer = mz::Renderer::CreateHeadless(540, 960);
        mz::Engine engine;
        engine.SetRenderer(renderer.get());
        engine.SetSceneList(mz::GameSceneList());
        if (!engine.LoadSceneNow(scene)) state.SkipWithError(("cannot open " + scene).c_str());
        engine.Frame(1.0 / 60.0);
    }
}

void BM_OpenMainMenu(benchmark::State& state) { OpenCold(state, "MainMenu"); }
BENCHMARK(BM_OpenMainMenu)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

void BM_OpenEpisodeSelection(benchmark::State& state) { OpenCold(state, "EpisodeSelection"); }
BENCHMARK(BM_OpenEpisodeSelection)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

void BM_OpenLevel18(benchmark::State& state) { OpenCold(state, "EP1Level18"); }
BENCHMARK(BM_OpenLevel18)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

// A headless renderer on a 540 x 960 screen at `scale` times the pixel density.
std::unique_ptr<mz::Renderer> HeadlessAt(int scale) {
    mz::Screen::width = 540 * scale;
    mz::Screen::height = 960 * scale;
    return mz::Renderer::CreateHeadless(540 * scale, 960 * scale);
}

// Opens level 18 in the engine, drawn by `renderer`, and runs `frames` frames; false (with the
// benchmark marked as failed) when it cannot.
bool OpenLevel18(benchmark::State& state, mz::Engine& engine, mz::Renderer* renderer, int frames) {
    engine.SetRenderer(renderer);
    engine.SetSceneList(mz::GameSceneList());
    if (!engine.LoadSceneNow("EP1Level18")) {
        state.SkipWithError("cannot open EP1Level18");
        return false;
    }
    for (int i = 0; i < frames; ++i) engine.Frame(1.0 / 60.0);
    return true;
}

// A drawn frame of level 18 in play (after the start tap and the countdown), caches warm, on a
// 540 x 960 screen and on the same screen at twice the pixel density.
void BM_Level18Frame(benchmark::State& state) {
    Prepare();
    auto renderer = HeadlessAt(static_cast<int>(state.range(0)));
    mz::Engine engine;
    if (!OpenLevel18(state, engine, renderer.get(), 0)) return;
    mz::ScriptRunner runner(engine, 60, {[&engine] { engine.Frame(1.0 / 60.0); }, nullptr});
    if (runner.Run({"wait 0.5", "click PlayStart", "wait 3.5"})) {
        state.SkipWithError("the level did not start");
        return;
    }
    for (auto _ : state) engine.Frame(1.0 / 60.0);
}

// The same level behind its start panel (the dimmed, blurred world under the card), drawn in memory.
void BM_Level18StartPanelFrame(benchmark::State& state) {
    Prepare();
    auto renderer = HeadlessAt(static_cast<int>(state.range(0)));
    mz::Engine engine;
    if (!OpenLevel18(state, engine, renderer.get(), 60)) return;
    for (auto _ : state) engine.Frame(1.0 / 60.0);
}
BENCHMARK(BM_Level18StartPanelFrame)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond)->Repetitions(3)->ReportAggregatesOnly(true);

// The same in a window (SDL's dummy display, drawing in software), where the blur is shrunk and
// stretched by the renderer and only a quarter of the frame is read back.
void BM_Level18StartPanelFrameWindowed(benchmark::State& state) {
    Prepare();
    const int scale = static_cast<int>(state.range(0));
    mz::Window::Options options;
    options.width = 540 * scale;
    options.height = 960 * scale;
    mz::Window window(options);
    if (!window.IsOpen()) {
        state.SkipWithError("no window");
        return;
    }
    mz::Engine engine;
    if (!OpenLevel18(state, engine, window.GetRenderer(), 60)) return;
    for (auto _ : state) engine.Frame(1.0 / 60.0);
}
BENCHMARK(BM_Level18StartPanelFrameWindowed)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(BM_Level18Frame)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond)->Repetitions(3)->ReportAggregatesOnly(true);

// The blur behind panels alone, in memory, on a 1080 x 1920 frame: what a window pays per frame
// when the frame has to be read back whole.
void BM_BlurWholeFrameInMemory(benchmark::State& state) {
    mz::PixelBuffer source(1080, 1920);
    source.Fill(90, 140, 200, 255);
    mz::PixelBuffer destination(1080, 1920);
    mz::BlurController blur;
    for (auto _ : state) blur.OnRenderImage(source, destination);
}
BENCHMARK(BM_BlurWholeFrameInMemory)->Unit(benchmark::kMicrosecond)->Repetitions(3)->ReportAggregatesOnly(true);

// The part left to the processor when the card shrinks the frame: the passes on the quarter.
void BM_BlurQuarterFrame(benchmark::State& state) {
    mz::PixelBuffer shrunk(270, 480);
    shrunk.Fill(90, 140, 200, 255);
    mz::PixelBuffer result;
    mz::BlurController blur;
    for (auto _ : state) blur.OnRenderShrunk(shrunk, result);
}
BENCHMARK(BM_BlurQuarterFrame)->Unit(benchmark::kMicrosecond)->Repetitions(3)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ignored;
    std::filesystem::remove_all(kDataDir, ignored);
    return 0;
}
