// The game's speed and memory targets, each measured in one run and printed as a ratio against
// its yardstick (docs/performance.md lists them and how to reproduce them):
//   build/<dir>/bench/bench_targets            headless rows only
//   xvfb-run -s "-screen 0 1200x2000x24" build/<dir>/bench/bench_targets   every row
//   (sections: replay, panels, engine; window, openings, processes need a display)
// Rows that need a display (a window, the start-up and memory comparisons) are skipped without
// one. Every figure is a median of several runs, and each ratio is taken from runs made side by
// side in this process (or in child processes started alternately), so a machine whose speed
// drifts still gives a fair ratio.
#include <box2d/box2d.h>

#include <SDL2/SDL.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "BenchSetup.h"
#include "platform/audio/AudioBackend.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/automation/ScriptRunner.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/ProcessFlags.h"
#include "platform/core/Time.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Renderer.h"
#include "platform/render/ScenePictures.h"
#include "platform/render/Screen.h"
#include "platform/render/SvgLibrary.h"
#include "platform/render/TextCache.h"
#include "platform/render/Window.h"
#include "platform/storage/Files.h"
#include "platform/storage/Settings.h"
#include "scenes/SceneList.h"
#include "levels/format/LevelMap.h"
#include "scenes/levels/LevelReplay.h"
#include "scenes/levels/LevelScene.h"
#include "ui/frontend/EpisodeManager.h"
#include "ui/frontend/LevelSelectionMenu.h"
#include "ui/frontend/MainMenu.h"
#include "ui/level/PauseMenu.h"

namespace {

constexpr double kBudgetMs = 1000.0 / 60.0;
const std::string kDataDir = (std::filesystem::temp_directory_path() / ("mizzara-targets-" + std::to_string(::getpid()))).string();

double NowSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size())))];
}

struct Row {
    std::string measure;
    std::string value;
    std::string target;
    bool met = false;
};
std::vector<Row> rows;

void AddRow(const std::string& measure, const std::string& value, const std::string& target, bool met) {
    rows.push_back({measure, value, target, met});
}

std::string Format(const char* format, double a, double b = 0.0, double c = 0.0) {
    char text[256];
    std::snprintf(text, sizeof text, format, a, b, c);
    return text;
}

void Prepare(int width, int height) { bench::PrepareGame(kDataDir, width, height); }

bool RunScript(mz::Engine& engine, const std::vector<std::string>& lines) {
    mz::ScriptRunner runner(engine, 60, {[&engine] { engine.Frame(1.0 / 60.0); }, nullptr});
    if (auto error = runner.Run(lines)) {
        std::fprintf(stderr, "script line %d: %s\n", error->line, error->message.c_str());
        return false;
    }
    return true;
}

// Wall microseconds of each of `count` frames.
std::vector<double> FrameTimes(mz::Engine& engine, int count) {
    std::vector<double> times;
    for (int i = 0; i < count; ++i) {
        const double t0 = NowSeconds();
        engine.Frame(1.0 / 60.0);
        times.push_back((NowSeconds() - t0) * 1e6);
    }
    return times;
}

std::string LevelPath(int episode, int level) {
    char name[64];
    std::snprintf(name, sizeof name, "/levels/ep%d/level%02d.tmj", episode, level);
    return std::string(MIZZARA_ASSET_DIR) + name;
}

// ---------------------------------------------------------------- replays

// Game seconds per wall second of each shipped solution replayed headless, the way
// `mizzara --headless --script` plays it (frames only walked, nothing asked to be drawn).
void ReplayFactors() {
    std::printf("\nReplay of every shipped solution, headless (game seconds per wall second, median of 3):\n");
    double slowestOverall = 1e9;
    std::string slowestName;
    for (int episode = 1; episode <= 3; ++episode) {
        double slowest = 1e9;
        std::printf("  episode %d:", episode);
        for (int level = 1; level <= 18; ++level) {
            const std::string path = LevelPath(episode, level);
            if (!std::filesystem::exists(path)) continue;
            std::vector<double> factors;
            for (int run = 0; run < 3; ++run) {
                Prepare(540, 960);
                auto renderer = mz::Renderer::CreateHeadless(540, 960);
                renderer->SetDrawOnDemand(true);
                mz::Engine engine;
                engine.SetRenderer(renderer.get());
                engine.SetSceneList(mz::GameSceneList());
                const double t0 = NowSeconds();
                const mz::LevelCheck check = mz::LevelReplay::Run(engine, path);
                const double wall = NowSeconds() - t0;
                if (!check.valid) std::fprintf(stderr, "%s\n", check.Summary().c_str());
                factors.push_back(mz::Time::unscaledTime / std::max(wall, 1e-9));
            }
            const double factor = Median(factors);
            std::printf(" %d:%.0f", level, factor);
            if (factor < slowest) slowest = factor;
            if (factor < slowestOverall) {
                slowestOverall = factor;
                slowestName = "EP" + std::to_string(episode) + "Level" + std::to_string(level);
            }
        }
        std::printf("  (slowest %.0f)\n", slowest);
    }
    AddRow("headless replay of a level's solution, game s per wall s", Format("%.0f (slowest: ", slowestOverall) + slowestName + ")",
           ">= 100 on every level", slowestOverall >= 100.0);
}

// ---------------------------------------------------------------- panels

// Drawn headless frames of level 18 in play and behind its panels, alternating, on a 540 x 960 picture.
void PanelFrames() {
    std::printf("\nDrawn headless frames, EP1Level18 and EP1Level1, 540 x 960 (median microseconds):\n");
    Prepare(540, 960);
    auto renderer = mz::Renderer::CreateHeadless(540, 960);
    std::vector<double> play, pause, start, complete;
    {
        mz::Engine engine;
        engine.SetRenderer(renderer.get());
        engine.SetSceneList(mz::GameSceneList());
        if (!engine.LoadSceneNow("EP1Level18")) return;
        engine.Frame(1.0 / 60.0);
        for (double t : FrameTimes(engine, 120)) start.push_back(t);
        if (!RunScript(engine, {"wait 0.3", "click PlayStart", "wait 3.5"})) return;
        for (int round = 0; round < 5; ++round) {
            for (double t : FrameTimes(engine, 60)) play.push_back(t);
            if (!RunScript(engine, {"key back", "wait 0.5"})) return;
            for (double t : FrameTimes(engine, 60)) pause.push_back(t);
            if (!RunScript(engine, {"click Resume", "wait 0.3"})) return;
        }
    }
    {
        Prepare(540, 960);
        mz::Engine engine;
        engine.SetRenderer(renderer.get());
        engine.SetSceneList(mz::GameSceneList());
        if (!engine.LoadSceneNow("EP1Level1")) return;
        const mz::LevelCheck won = mz::LevelReplay::Run(engine, LevelPath(1, 1));
        if (won.Passed() && RunScript(engine, {"wait 6"}))
            for (double t : FrameTimes(engine, 180)) complete.push_back(t);
    }
    const double p = Median(play);
    std::printf("  in play %.0f, pause panel %.0f, start panel %.0f, level-complete panel %.0f\n", p, Median(pause), Median(start),
                Median(complete));
    std::printf("  %ld frames drawn, %ld of them begun from a kept picture (%ld pictures kept), %ld drawn again only where they changed\n",
                renderer->FramesDrawn(), renderer->KeptReuses(), renderer->KeptPictures(), renderer->PatchedFrames());
    const double worst = std::max({Median(pause), Median(start), Median(complete)});
    AddRow("drawn headless frame behind a panel vs in play",
           Format("pause %.2f x, start %.2f x, ", Median(pause) / p, Median(start) / p) + Format("complete %.2f x", Median(complete) / p),
           "<= 1.2 x", worst / p <= 1.2);
}

// ---------------------------------------------------------------- windows

struct Screenful {
    std::string name;
    double median = 0.0;
    double p99 = 0.0;
};

// A program that blends one full-screen texture and presents, frame after frame.
Screenful Yardstick(int width, int height, int frames) {
    Screenful out{"yardstick"};
    SDL_InitSubSystem(SDL_INIT_VIDEO);
    SDL_Window* window = SDL_CreateWindow("yardstick", 0, 0, width, height, SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    if (!renderer) return out;
    SDL_RenderSetVSync(renderer, 0);
    SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, width, height);
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height, 0xC0E8F4F8u);
    SDL_UpdateTexture(texture, nullptr, pixels.data(), width * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    std::vector<double> times;
    for (int i = 0; i < frames + 20; ++i) {
        const double t0 = NowSeconds();
        SDL_RenderCopy(renderer, texture, nullptr, nullptr);
        SDL_RenderPresent(renderer);
        if (i >= 20) times.push_back((NowSeconds() - t0) * 1e6);
    }
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    out.median = Median(times);
    out.p99 = Percentile(times, 0.99);
    return out;
}

Screenful Measure(mz::Engine& engine, const std::string& name, int frames) {
    FrameTimes(engine, 20);
    const std::vector<double> times = FrameTimes(engine, frames);
    return {name, Median(times), Percentile(times, 0.99)};
}

// The game in a 1080 x 1920 window drawn the given way, on every kind of screen.
std::vector<Screenful> WindowScreens(mz::WindowDrawing drawing, int width, int height, int frames) {
    std::vector<Screenful> screens;
    Prepare(width, height);
    mz::Window::Options options;
    options.width = width;
    options.height = height;
    options.drawing = drawing;
    mz::Window window(options);
    if (!window.IsOpen()) return screens;
    {
        mz::Engine engine;
        engine.SetRenderer(window.GetRenderer());
        engine.SetSceneList(mz::GameSceneList());
        if (!engine.LoadSceneNow("MainMenu")) return screens;
        screens.push_back(Measure(engine, "menu", frames));
        engine.LoadScene("EP1Level18");
        engine.Frame(1.0 / 60.0);
        if (!RunScript(engine, {"wait 0.3", "click PlayStart", "wait 3.5"})) return screens;
        screens.push_back(Measure(engine, "level in play", frames));
        if (!RunScript(engine, {"key back", "wait 0.5"})) return screens;
        screens.push_back(Measure(engine, "pause panel", frames));
    }
    {
        Prepare(width, height);
        mz::Engine engine;
        engine.SetRenderer(window.GetRenderer());
        engine.SetSceneList(mz::GameSceneList());
        const mz::LevelCheck won = mz::LevelReplay::Run(engine, LevelPath(1, 1));
        if (won.Passed() && RunScript(engine, {"wait 6"})) screens.push_back(Measure(engine, "level-complete panel", frames));
    }
    return screens;
}

// The game in a 1080 x 1920 window on every kind of screen, against the yardstick: drawn as the
// game chooses on this machine (the rows), and on the graphics card (for reference; on a machine
// without one that is OpenGL emulated by the system's driver).
void WindowFrames() {
    const int width = 1080, height = 1920, frames = 200;
    const Screenful yard = Yardstick(width, height, frames);
    std::printf("\nWindow of %d x %d (%s), frame times in microseconds:\n", width, height, SDL_GetCurrentVideoDriver());
    std::printf("  yardstick (one blended full-screen texture and present): median %.0f, p99 %.0f\n", yard.median, yard.p99);
    if (yard.median <= 0.0) return;
    std::string why;
    const mz::WindowDrawing chosen = mz::ResolveWindowDrawing(mz::WindowDrawing::Auto, &why);
    for (const mz::WindowDrawing drawing : {mz::WindowDrawing::Auto, mz::WindowDrawing::Card}) {
        const bool rows = drawing == mz::WindowDrawing::Auto;
        if (!rows && chosen == mz::WindowDrawing::Card) break;
        std::printf("  drawn %s:\n", rows ? (std::string("as the game chooses here, ") + mz::WindowDrawingName(chosen) + " (" + why + ")").c_str()
                                            : "on the graphics card, for reference");
        const std::vector<Screenful> screens = WindowScreens(drawing, width, height, frames);
        double worstRatio = 0.0, worstP99 = 0.0;
        std::string ratios, budgets;
        for (const Screenful& s : screens) {
            const double ratio = s.median / yard.median;
            const double p99 = s.p99 / 1000.0 / kBudgetMs;
            std::printf("    %-22s median %6.0f (%.2f x yardstick), p99 %6.0f (%.2f budgets)\n", s.name.c_str(), s.median, ratio, s.p99, p99);
            worstRatio = std::max(worstRatio, ratio);
            worstP99 = std::max(worstP99, p99);
            ratios += (ratios.empty() ? "" : ", ") + s.name + Format(" %.2f x", ratio);
            budgets += (budgets.empty() ? "" : ", ") + s.name + Format(" %.2f", p99);
        }
        if (rows) {
            AddRow(std::string("1080 x 1920 window frame / yardstick (drawn ") + mz::WindowDrawingName(chosen) + ")", ratios,
                   "<= 1.3 x on every screen", !screens.empty() && worstRatio <= 1.3);
            AddRow("same window, p99 frame in 16.7 ms budgets", budgets, "<= 0.5 on every screen", !screens.empty() && worstP99 <= 0.5);
        } else {
            AddRow("the same window drawn on the graphics card, frame / yardstick", ratios, "(for reference)", !screens.empty() && worstRatio <= 1.3);
            AddRow("the same, p99 frame in budgets", budgets, "(for reference)", !screens.empty() && worstP99 <= 0.5);
        }
    }
}

// ---------------------------------------------------------------- scene openings

struct Opening {
    std::string scene;
    double buildMs = 0.0;   // the frame at whose end the scene is built
    double firstMs = 0.0;   // the new scene's first frame
    double lastDrawMs = 0.0; // of buildMs: drawing and presenting the old scene's last frame
    long rasterised = 0;    // pictures rasterised on the game's thread in those two frames
    long prepared = 0;      // prepared pictures taken in, from the wipe's start to the first frame
    double Budgets() const { return (buildMs + firstMs) / kBudgetMs; }
};

// One frame of 1/60 s, then a wait until 1/60 s of wall time has passed since it began, as the
// window paces the game; the frame's own wall milliseconds.
double PacedFrame(mz::Engine& engine) {
    const double t0 = NowSeconds();
    engine.Frame(1.0 / 60.0);
    const double spent = NowSeconds() - t0;
    while (NowSeconds() - t0 < 1.0 / 60.0) SDL_Delay(1);
    return spent * 1000.0;
}

// A player's way through the game's screens: from each scene, the handler its button calls
// (so its exit wipe plays as it does for the player, at 60 frames a second of wall time), then
// the frame at whose end the next scene is built and that scene's first frame. A level is
// started, played for a second and left from its pause panel. From an empty sprite and text
// cache and every picture file unread.
std::vector<Opening> OpenThroughTransitions(mz::Window& window) {
    Prepare(1080, 1920);
    mz::Settings::SetString("Story", "Done");
    for (const char* key : {"TutorialEpisode1", "TutorialEpisode2", "TutorialEpisode3"}) mz::Settings::SetString(key, "Done");
    mz::Renderer* renderer = window.GetRenderer();
    renderer->Sprites().Clear();
    renderer->Texts().Clear();
    mz::SvgLibrary::Clear();
    struct Step {
        const char* next;
        std::function<void(mz::Engine&)> leave;
    };
    auto episodes = [](mz::Engine& e) { return e.FindComponent<mz::EpisodeManager>(); };
    auto levels = [](mz::Engine& e) { return e.FindComponent<mz::LevelSelectionMenu>(); };
    auto pause = [](mz::Engine& e) { return e.FindComponent<mz::PauseMenu>(); };
    std::vector<Step> route = {{"EpisodeSelection", [](mz::Engine& e) { e.FindComponent<mz::MainMenu>()->StartGame(); }}};
    const std::pair<int, int> played[] = {{1, 18}, {2, 18}, {3, 12}};
    for (auto [episode, level] : played) {
        const std::string ep = std::to_string(episode);
        route.push_back({nullptr, [episodes, episode](mz::Engine& e) {
                             auto* m = episodes(e);
                             if (episode == 1) m->LoadTutorialEpisode1();
                             if (episode == 2) m->LoadTutorialEpisode2();
                             if (episode == 3) m->LoadTutorialEpisode3();
                         }});
        route.push_back({nullptr, [levels, level](mz::Engine& e) { levels(e)->LoadLevel(level); }});
        // The player starts the level (those of episodes 2 and 3 start by themselves), plays a
        // little, opens the pause panel and leaves by its LEVELS button.
        const std::string start = episode == 1 ? "click PlayStart" : "wait 0";
        route.push_back({nullptr, [pause, start](mz::Engine& e) {
                             if (RunScript(e, {start, "wait 1", "click Pause", "wait 0.5"})) pause(e)->LevelSelectMenu();
                         }});
        route.push_back({nullptr, [levels](mz::Engine& e) { levels(e)->BackButton(); }});
    }
    route.push_back({nullptr, [episodes](mz::Engine& e) { episodes(e)->BackButton(); }});
    std::vector<Opening> out;
    mz::Engine engine;
    engine.SetRenderer(renderer);
    engine.SetSceneList(mz::GameSceneList());
    if (!engine.LoadSceneNow("MainMenu")) return out;
    for (const Step& step : route) {
        for (int i = 0; i < 30; ++i) PacedFrame(engine); // the scene settles: its entry fade
        const int from = engine.ActiveSceneIndex();
        const long preparedBefore = renderer->Sprites().PreparedTaken();
        step.leave(engine);
        for (int i = 0; i < 600 && engine.ActiveSceneIndex() == from; ++i) {
            const long rasterisedBefore = renderer->Sprites().Rasterised();
            const double build = PacedFrame(engine);
            if (engine.ActiveSceneIndex() == from) continue;
            const double lastDraw = (renderer->LastDrawMicros() + renderer->LastPresentMicros()) / 1000.0;
            Opening o{engine.ActiveSceneName(), build, PacedFrame(engine), lastDraw};
            o.rasterised = renderer->Sprites().Rasterised() - rasterisedBefore;
            o.prepared = renderer->Sprites().PreparedTaken() - preparedBefore;
            out.push_back(o);
        }
        if (engine.ActiveSceneIndex() == from) {
            std::fprintf(stderr, "scene openings: no scene change from %s\n", engine.ActiveSceneName().c_str());
            break;
        }
    }
    return out;
}

// The same scenes opened cold, as the earlier rounds measured them: LoadScene with no transition
// before it, from the scene before, in one engine.
std::vector<Opening> OpenCold(mz::Window& window) {
    Prepare(1080, 1920);
    mz::Renderer* renderer = window.GetRenderer();
    renderer->Sprites().Clear();
    renderer->Texts().Clear();
    mz::SvgLibrary::Clear();
    std::vector<Opening> out;
    mz::Engine engine;
    engine.SetRenderer(renderer);
    engine.SetSceneList(mz::GameSceneList());
    if (!engine.LoadSceneNow("MainMenu")) return out;
    for (int i = 0; i < 20; ++i) engine.Frame(1.0 / 60.0);
    for (const char* scene : {"EpisodeSelection", "LevelSelectionEP1", "EP1Level18", "EP2Level18", "EP3Level12", "MainMenu"}) {
        engine.LoadScene(scene);
        const long rasterisedBefore = renderer->Sprites().Rasterised();
        const double t0 = NowSeconds();
        engine.Frame(1.0 / 60.0);
        const double t1 = NowSeconds();
        engine.Frame(1.0 / 60.0);
        Opening o{scene, (t1 - t0) * 1000.0, (NowSeconds() - t1) * 1000.0};
        o.rasterised = renderer->Sprites().Rasterised() - rasterisedBefore;
        out.push_back(o);
    }
    return out;
}

// The first frame of a scene opened at 1080 x 1920 through its transition, with the next scene's
// pictures prepared during the wipe and (for comparison, in turn) with an empty list of them; and
// the cold open of the earlier rounds.
void SceneOpenings() {
    mz::Window::Options options;
    options.width = 1080;
    options.height = 1920;
    mz::Window window(options);
    if (!window.IsOpen()) return;
    const std::string emptyList = kDataDir + "/no-scene-pictures.json";
    std::filesystem::create_directories(kDataDir);
    std::ofstream(emptyList) << "{\"screen\": [1080, 1920], \"scenes\": {}}\n";
    constexpr int kRounds = 3;
    std::vector<std::vector<Opening>> with, without, cold;
    for (int round = 0; round < kRounds; ++round) {
        mz::ScenePictures::UsePath(emptyList);
        without.push_back(OpenThroughTransitions(window));
        mz::ScenePictures::UsePath("");
        with.push_back(OpenThroughTransitions(window));
        cold.push_back(OpenCold(window));
    }
    // Per opening, the median over the rounds.
    auto medians = [](const std::vector<std::vector<Opening>>& runs) {
        std::vector<Opening> out = runs.front();
        for (std::size_t i = 0; i < out.size(); ++i) {
            std::vector<double> build, first, lastDraw;
            for (const auto& run : runs)
                if (i < run.size()) {
                    build.push_back(run[i].buildMs);
                    first.push_back(run[i].firstMs);
                    lastDraw.push_back(run[i].lastDrawMs);
                }
            out[i].buildMs = Median(build);
            out[i].firstMs = Median(first);
            out[i].lastDrawMs = Median(lastDraw);
        }
        return out;
    };
    const std::vector<Opening> w = medians(with), wo = medians(without), c = medians(cold);
    std::printf("\nScenes opened at 1080 x 1920 (%s): the frame that builds the scene + its first frame, in ms (median of %d)\n",
                SDL_GetCurrentVideoDriver(), kRounds);
    std::printf("  through its transition (build: the old scene's last frame drawn, then the new one built)\n");
    std::printf("     %-22s %-69s %s\n", "", "pictures prepared in the wipe", "without preparing");
    double worstWith = 0.0, worstWithout = 0.0, worstCold = 0.0;
    std::string worstScene;
    for (std::size_t i = 0; i < w.size() && i < wo.size(); ++i) {
        std::printf("  %-2zu %-22s build %5.1f (last frame %4.1f) + first %5.1f = %.2f budgets (%ld rasterised, %2ld prepared)   %5.1f + %5.1f = %.2f "
                    "budgets (%ld rasterised)\n",
                    i + 1, w[i].scene.c_str(), w[i].buildMs, w[i].lastDrawMs, w[i].firstMs, w[i].Budgets(), w[i].rasterised, w[i].prepared,
                    wo[i].buildMs, wo[i].firstMs, wo[i].Budgets(), wo[i].rasterised);
        if (w[i].Budgets() > worstWith) {
            worstWith = w[i].Budgets();
            worstScene = w[i].scene;
        }
        worstWithout = std::max(worstWithout, wo[i].Budgets());
    }
    std::printf("  cold (LoadScene with no transition, as measured before):\n");
    for (const Opening& o : c) {
        std::printf("     %-22s build %5.1f + first %5.1f = %.2f budgets (%ld rasterised)\n", o.scene.c_str(), o.buildMs, o.firstMs, o.Budgets(), o.rasterised);
        worstCold = std::max(worstCold, o.Budgets());
    }
    AddRow("first frame of a scene opened at 1080 x 1920 through its transition (build + first frame)",
           Format("worst %.2f budgets (", worstWith) + worstScene +
               Format("); the same route without preparing: worst %.2f; cold open (no transition): worst %.2f", worstWithout, worstCold),
           "<= 2 budgets", !w.empty() && worstWith <= 2.0);
}

// ---------------------------------------------------------------- processes

struct ProcessRun {
    double wall = 0.0;        // seconds from start to exit
    double firstFrame = -1.0; // seconds from start to the end of the first presented frame (-1: not reported)
    long peakKiB = 0;         // the child's peak resident memory
    int status = -1;
};

// The peak resident size of a running process's own memory (VmHWM, KiB; 0 when it cannot be read).
// The kernel's ru_maxrss of a child is no good here: exec folds the forking process's own peak
// into it, so after the window sections have grown this program, every child would report at
// least this program's size.
long PeakOf(pid_t pid) {
    // Until the child has run exec it is a copy of this program, whose peak is not the child's.
    std::error_code e1, e2;
    const std::string proc = "/proc/" + std::to_string(pid);
    if (std::filesystem::read_symlink(proc + "/exe", e1) == std::filesystem::read_symlink("/proc/self/exe", e2)) return 0;
    std::ifstream status(proc + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
    return 0;
}

// Starts the program and waits for it to exit. With a `frames` pipe, the program is expected to
// write a line there as each frame is presented (the game's --frame-times, the bare program's
// second argument); the first line that is not a # header marks the first frame.
ProcessRun Spawn(const std::vector<std::string>& args, const std::vector<std::pair<std::string, std::string>>& env,
                 const std::string& frames = "") {
    ProcessRun out;
    int reader = -1;
    if (!frames.empty()) {
        std::filesystem::remove(frames);
        if (mkfifo(frames.c_str(), 0600) == 0) reader = open(frames.c_str(), O_RDONLY | O_NONBLOCK);
    }
    // What this process has printed but not written yet must not be written by the child too.
    std::fflush(stdout);
    std::fflush(stderr);
    const double t0 = NowSeconds();
    const pid_t pid = fork();
    if (pid == 0) {
        if (reader >= 0) close(reader);
        for (const auto& [k, v] : env) setenv(k.c_str(), v.c_str(), 1);
        std::vector<char*> argv;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        freopen("/dev/null", "w", stdout);
        freopen("/dev/null", "w", stderr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    long peak = 0;
    {
        // Read as the lines come (a pipe left unread would hold the program up), until it exits.
        std::string line;
        bool header = false, seen = false;
        for (;;) {
            pollfd wait{reader, POLLIN, 0};
            poll(&wait, reader >= 0 ? 1 : 0, 2);
            peak = std::max(peak, PeakOf(pid));
            char buffer[4096];
            ssize_t got = 0;
            while (reader >= 0 && (got = read(reader, buffer, sizeof buffer)) > 0)
                for (ssize_t i = 0; i < got && !seen; ++i) {
                    if (line.empty()) header = buffer[i] == '#';
                    line.push_back(buffer[i]);
                    if (buffer[i] != '\n') continue;
                    if (!header) {
                        out.firstFrame = NowSeconds() - t0;
                        seen = true;
                    }
                    line.clear();
                }
            if (wait4(pid, &status, WNOHANG, &usage) == pid) break;
        }
        if (reader >= 0) {
            close(reader);
            std::filesystem::remove(frames);
        }
    }
    out.wall = NowSeconds() - t0;
    // Read every 2 ms while the child runs; its peak is reached while it runs, not in its exit.
    out.peakKiB = peak > 0 ? peak : usage.ru_maxrss;
    out.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return out;
}

std::string WriteScript(const std::string& name, const std::string& text) {
    std::filesystem::create_directories(kDataDir);
    const std::string path = kDataDir + "/" + name;
    std::ofstream(path) << text;
    return path;
}

// Start-up to the first frame and peak memory, the game against the bare SDL2 program.
void Processes() {
    std::printf("\nChild processes, alternately (median of 5):\n");
    const std::string oneFrame = WriteScript("one-frame.txt", "frames 1\nquit\n");
    const std::string pausePanel = WriteScript("pause.txt", "wait 0.3\nclick PlayStart\nwait 3.2\nkey back\nwait 0.5\nquit\n");
    auto game = [&](const std::string& script, const std::string& size, const std::string& scene) {
        // MIZZARA_BENCH_GAME names another build of the game, to set two builds side by side.
        const char* other = std::getenv("MIZZARA_BENCH_GAME");
        return std::vector<std::string>{other && *other ? other : MIZZARA_BINARY, "--data-dir", kDataDir + "/proc", "--size", size, "--scene", scene, "--script", script};
    };
    struct Device {
        const char* name;
        const char* driver;
    };
    // The row times each program from its start to the end of its first presented frame, which
    // is what a player waits for. Timing to the exit instead (as this row first did) counted the
    // game's closing of the sound device (about 45 ms of SDL joining its device thread) and of
    // its other threads, which no player waits for; the exit is printed beside it.
    const std::string framePipe = kDataDir + "/frames.pipe";
    for (const Device device : {Device{"without a sound device", "none"}, Device{"with a sound device", "dummy"}}) {
        std::vector<double> ratios, gameTimes, bareTimes, gameExits, bareExits;
        for (int i = 0; i < 8; ++i) {
            std::vector<std::string> args = game(oneFrame, "540x960", "MainMenu");
            args.insert(args.end(), {"--frame-times", framePipe});
            const ProcessRun g = Spawn(args, {{"SDL_AUDIODRIVER", device.driver}}, framePipe);
            const ProcessRun b = Spawn({BARE_BINARY, "540x960", framePipe}, {{"SDL_AUDIODRIVER", device.driver}}, framePipe);
            if (i == 0) continue; // warm-up
            if (g.firstFrame <= 0.0 || b.firstFrame <= 0.0) {
                std::printf("  (a run reported no first frame: game %d, bare %d)\n", g.status, b.status);
                continue;
            }
            ratios.push_back(g.firstFrame / b.firstFrame);
            gameTimes.push_back(g.firstFrame * 1000.0);
            bareTimes.push_back(b.firstFrame * 1000.0);
            gameExits.push_back(g.wall * 1000.0);
            bareExits.push_back(b.wall * 1000.0);
        }
        if (ratios.empty()) continue;
        std::printf("  start to first frame %s: game %.0f ms, bare SDL2 %.0f ms, ratio %.2f (to exit: game %.0f ms, bare %.0f ms, %.2f x)\n",
                    device.name, Median(gameTimes), Median(bareTimes), Median(ratios), Median(gameExits), Median(bareExits),
                    Median(gameExits) / Median(bareExits));
        AddRow(std::string("process start to first frame vs bare SDL2, ") + device.name, Format("%.2f x", Median(ratios)),
               device.driver == std::string("dummy") ? "<= 1.3 x" : "(for reference)", Median(ratios) <= 1.3);
    }
    // For reference, with a sound device: the game beside a bare program drawing in software too,
    // and the game drawing on the graphics card beside the bare program (the row's yardstick).
    {
        std::vector<double> soft, card, gameMs, bareSoftMs, cardMs, bareMs;
        for (int i = 0; i < 6; ++i) {
            std::vector<std::string> args = game(oneFrame, "540x960", "MainMenu");
            args.insert(args.end(), {"--frame-times", framePipe});
            std::vector<std::string> onCard = args;
            onCard.insert(onCard.end(), {"--renderer", "card"});
            const ProcessRun g = Spawn(args, {{"SDL_AUDIODRIVER", "dummy"}}, framePipe);
            const ProcessRun bs = Spawn({BARE_BINARY, "540x960", framePipe, "software"}, {{"SDL_AUDIODRIVER", "dummy"}}, framePipe);
            const ProcessRun gc = Spawn(onCard, {{"SDL_AUDIODRIVER", "dummy"}}, framePipe);
            const ProcessRun b = Spawn({BARE_BINARY, "540x960", framePipe}, {{"SDL_AUDIODRIVER", "dummy"}}, framePipe);
            if (i == 0 || g.firstFrame <= 0.0 || bs.firstFrame <= 0.0 || gc.firstFrame <= 0.0 || b.firstFrame <= 0.0) continue;
            soft.push_back(g.firstFrame / bs.firstFrame);
            card.push_back(gc.firstFrame / b.firstFrame);
            gameMs.push_back(g.firstFrame * 1000.0);
            bareSoftMs.push_back(bs.firstFrame * 1000.0);
            cardMs.push_back(gc.firstFrame * 1000.0);
            bareMs.push_back(b.firstFrame * 1000.0);
        }
        if (!soft.empty()) {
            std::printf("  start to first frame with a sound device: game %.0f ms vs bare SDL2 drawing in software %.0f ms, %.2f x; "
                        "the game drawing on the card %.0f ms vs bare SDL2 %.0f ms, %.2f x\n",
                        Median(gameMs), Median(bareSoftMs), Median(soft), Median(cardMs), Median(bareMs), Median(card));
            AddRow("process start to first frame vs bare SDL2 drawing in software, with a sound device", Format("%.2f x", Median(soft)),
                   "(for reference)", Median(soft) <= 1.3);
            AddRow("the game drawing on the graphics card vs bare SDL2, with a sound device", Format("%.2f x", Median(card)), "(for reference)",
                   Median(card) <= 1.3);
        }
    }
    // Five runs each (a run's peak moves by 10 MB and more on a busy machine), the game with a sound
    // device (the row) and without one (what the pictures, fonts and window hold, for reference).
    std::vector<double> gamePeak, silentPeak, barePeak;
    for (int i = 0; i < 5; ++i) {
        gamePeak.push_back(Spawn(game(pausePanel, "1080x1920", "EP1Level18"), {{"SDL_AUDIODRIVER", "dummy"}}).peakKiB / 1024.0);
        silentPeak.push_back(Spawn(game(pausePanel, "1080x1920", "EP1Level18"), {{"SDL_AUDIODRIVER", "none"}}).peakKiB / 1024.0);
        barePeak.push_back(Spawn({BARE_BINARY, "1080x1920"}, {}).peakKiB / 1024.0);
    }
    std::vector<double> cardPeak;
    for (int i = 0; i < 3; ++i) {
        std::vector<std::string> args = game(pausePanel, "1080x1920", "EP1Level18");
        args.insert(args.end(), {"--renderer", "card"});
        cardPeak.push_back(Spawn(args, {{"SDL_AUDIODRIVER", "dummy"}}).peakKiB / 1024.0);
    }
    std::printf("  peak resident memory, 1080 x 1920, level 18 with its pause panel: %.0f MB, without a sound device %.0f MB (bare SDL2 "
                "window %.0f MB)\n",
                Median(gamePeak), Median(silentPeak), Median(barePeak));
    AddRow("peak resident memory, 1080 x 1920 window, level with pause panel",
           Format("%.0f MB (bare SDL2 window %.0f MB)", Median(gamePeak), Median(barePeak)), "<= 150 MB", Median(gamePeak) <= 150.0);
    AddRow("peak resident memory as above, without a sound device", Format("%.0f MB", Median(silentPeak)), "(for reference)",
           Median(silentPeak) <= 150.0);
    std::printf("  the same drawn on the graphics card (--renderer card): %.0f MB\n", Median(cardPeak));
    AddRow("peak resident memory as above, drawn on the graphics card", Format("%.0f MB", Median(cardPeak)), "(for reference)",
           Median(cardPeak) <= 150.0);
}

// ---------------------------------------------------------------- engine against bare physics

// The script that plays a level's solution from the scene's first frame, as the replays play it.
std::vector<std::string> SolutionScript(int episode, int level) {
    const mz::EpisodeLevels* levels = mz::LevelScene::Episode(episode);
    std::vector<std::string> script;
    if (!levels) return script;
    if (!levels->solutionFromFirstFrame) script = levels->replayStart;
    const std::vector<std::string> solution = mz::LevelMap::Load(LevelPath(episode, level)).SolutionLines();
    script.insert(script.end(), solution.begin(), solution.end());
    return script;
}

// Passes Box2D's contact reports on to the game's listener and keeps the time spent there: that
// time is the game's work done inside the step, not Box2D's.
class TimedContactListener : public b2ContactListener {
public:
    explicit TimedContactListener(b2ContactListener* inner) : game(inner) {}
    void BeginContact(b2Contact* contact) override {
        const double t0 = NowSeconds();
        if (game) game->BeginContact(contact);
        seconds += NowSeconds() - t0;
    }
    void EndContact(b2Contact* contact) override {
        const double t0 = NowSeconds();
        if (game) game->EndContact(contact);
        seconds += NowSeconds() - t0;
    }
    void PreSolve(b2Contact* contact, const b2Manifold* old) override {
        if (game) game->PreSolve(contact, old);
    }
    void PostSolve(b2Contact* contact, const b2ContactImpulse* impulse) override {
        if (game) game->PostSolve(contact, impulse);
    }
    b2ContactListener* game = nullptr;
    double seconds = 0.0;
};

// One level's solution played through without drawing: the engine's frames timed, and Box2D's own
// part of them (its steps of this play's world, less the game's contact callbacks inside them).
struct EnginePlay {
    long frames = 0;
    int bodies = 0;
    double engineMicros = 0.0; // per frame
    double box2dMicros = 0.0;  // per frame
};

// The play's save and settings files go to a folder in memory where there is one: the game's
// writing is counted, the disk's flush (0.5 to 1.5 ms a write here, with other work on the disk) is
// neither the engine's nor Box2D's.
const std::string kMemoryDataDir =
    (std::filesystem::is_directory("/dev/shm") ? std::filesystem::path("/dev/shm") : std::filesystem::temp_directory_path()) /
    ("mizzara-engine-" + std::to_string(::getpid()));

EnginePlay PlayWithoutDrawing(int episode, int level) {
    EnginePlay play;
    const std::vector<std::string> script = SolutionScript(episode, level);
    const std::string scene = "EP" + std::to_string(episode) + "Level" + std::to_string(level);
    bench::PrepareGame(kMemoryDataDir, 540, 960);
    mz::Engine engine;
    engine.SetSceneList(mz::GameSceneList());
    if (script.empty() || !engine.LoadSceneNow(scene)) return play;
    double engineSeconds = 0.0, stepSeconds = 0.0;
    std::unique_ptr<TimedContactListener> listener;
    b2World* watched = nullptr;
    // A scene load makes a new world; the listener is put in again whenever the world changes.
    auto watch = [&] {
        b2World& world = engine.Physics().World();
        if (&world == watched) return;
        watched = &world;
        listener = std::make_unique<TimedContactListener>(world.GetContactManager().m_contactListener);
        world.SetContactListener(listener.get());
        engine.Physics().SetStepClock(&stepSeconds);
    };
    engine.SetPhysicsStepHook([&] { play.bodies = std::max(play.bodies, engine.Physics().World().GetBodyCount()); });
    watch();
    mz::ScriptRunner runner(engine, 60, {[&] {
                                             const double t0 = NowSeconds();
                                             engine.Frame(1.0 / 60.0);
                                             engineSeconds += NowSeconds() - t0;
                                             ++play.frames;
                                             watch();
                                         },
                                         nullptr});
    runner.Run(script);
    engine.SetPhysicsStepHook(nullptr);
    engine.Physics().SetStepClock(nullptr);
    if (watched == &engine.Physics().World()) watched->SetContactListener(listener->game);
    const double gameInStep = listener ? listener->seconds : 0.0;
    if (play.frames > 0) {
        play.engineMicros = engineSeconds * 1e6 / static_cast<double>(play.frames);
        play.box2dMicros = std::max(0.0, stepSeconds - gameInStep) * 1e6 / static_cast<double>(play.frames);
    }
    return play;
}

// Engine frames without drawing against bare Box2D stepping the same bodies, over a whole solution
// of each episode's busiest level. The busiest level is measured, not assumed: every level's
// solution is played three times and the one whose frames cost Box2D the most (the least of its
// three plays, as other work on the machine only adds) is taken.
// Box2D's part is the wall time of its steps in that very play (b2World::Step, timed by the physics
// world), so it steps the same bodies through the same kinematic moves, wakes and contacts as the
// game does; the game's contact callbacks inside the step count as the engine's. The ratio is the engine's whole frame over
// Box2D's part of it, median of five plays.
void EngineAgainstBox2D() {
    std::printf("\nEngine frame without drawing vs Box2D stepping the same bodies in the same play (microseconds per frame):\n");
    double worst = 0.0;
    std::string text;
    for (int episode = 1; episode <= 3; ++episode) {
        int busiest = 0;
        double most = -1.0;
        std::printf("  episode %d, Box2D per frame by level (least of 3 plays):", episode);
        for (int level = 1; level <= 18; ++level) {
            if (!std::filesystem::exists(LevelPath(episode, level))) continue;
            std::vector<double> box2d;
            for (int round = 0; round < 3; ++round) {
                const EnginePlay play = PlayWithoutDrawing(episode, level);
                if (play.frames > 0) box2d.push_back(play.box2dMicros);
            }
            if (box2d.empty()) continue;
            // The least of three: a play that the machine's other work interrupted only costs more.
            const double least = *std::min_element(box2d.begin(), box2d.end());
            std::printf(" %d:%.2f", level, least);
            if (least > most) {
                most = least;
                busiest = level;
            }
        }
        std::printf("\n");
        if (busiest == 0) continue;
        std::vector<double> enginePerFrame, box2dPerFrame, ratios;
        EnginePlay last;
        for (int round = 0; round < 5; ++round) {
            last = PlayWithoutDrawing(episode, busiest);
            if (last.frames == 0 || last.box2dMicros <= 0.0) continue;
            enginePerFrame.push_back(last.engineMicros);
            box2dPerFrame.push_back(last.box2dMicros);
            ratios.push_back(last.engineMicros / last.box2dMicros);
        }
        if (ratios.empty()) continue;
        const std::string scene = "EP" + std::to_string(episode) + "Level" + std::to_string(busiest);
        const double ratio = Median(ratios);
        std::printf("  %-12s %d bodies, %ld frames: engine %.1f, Box2D %.1f, engine less Box2D %.1f, ratio %.2f\n", scene.c_str(),
                    last.bodies, last.frames, Median(enginePerFrame), Median(box2dPerFrame), Median(enginePerFrame) - Median(box2dPerFrame), ratio);
        worst = std::max(worst, ratio);
        text += (text.empty() ? "" : ", ") + scene + Format(" %.2f x", ratio);
    }
    AddRow("engine frame without drawing vs bare Box2D, busiest level of each episode", text, "<= 2 x", worst > 0.0 && worst <= 2.0);
    std::error_code ignored;
    std::filesystem::remove_all(kMemoryDataDir, ignored);
}

} // namespace

int main(int argc, char** argv) {
    const bool display = std::getenv("DISPLAY") != nullptr;
    bool only = argc > 1;
    auto want = [&](const char* part) {
        if (!only) return true;
        for (int i = 1; i < argc; ++i)
            if (std::string(argv[i]) == part) return true;
        return false;
    };
    if (!display) SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    long cpus = sysconf(_SC_NPROCESSORS_ONLN);
    double load[3] = {0.0, 0.0, 0.0};
    getloadavg(load, 3);
    std::printf("bench_targets: %ld processors, load average %.1f %.1f %.1f at the start\n", cpus, load[0], load[1], load[2]);
    if (want("replay")) ReplayFactors();
    if (want("panels")) PanelFrames();
    if (want("engine")) EngineAgainstBox2D();
    if (display && want("window")) WindowFrames();
    if (display && (want("window") || want("openings"))) SceneOpenings();
    if (display && want("processes")) Processes();
    if (!display) std::printf("\n(no DISPLAY: the window, start-up and memory rows need xvfb-run)\n");
    getloadavg(load, 3);
    std::printf("\nload average at the end %.1f %.1f %.1f\n\n| measure | measured | target | met |\n|---|---|---|---|\n", load[0], load[1], load[2]);
    for (const Row& r : rows) std::printf("| %s | %s | %s | %s |\n", r.measure.c_str(), r.value.c_str(), r.target.c_str(), r.met ? "yes" : "no");
    std::error_code ignored;
    std::filesystem::remove_all(kDataDir, ignored);
    return 0;
}
