// The cost of one headless frame of a busy scene (a pile of bodies, a few hundred sprites, a
// canvas of controls, drawn off screen), against the same physics stepped with bare Box2D.
// Prints both and their ratio: what the engine layer and the drawing add on top of the physics.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <SDL2/SDL.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiBuilder.h"

namespace {

// The grid is shared by the engine scene and the bare Box2D world; changing it here keeps both the
// same size.
constexpr int kColumns = 12;
constexpr int kRows = 10; // 120 dynamic boxes
constexpr int kDecor = 200; // sprites without bodies
constexpr int kControls = 30;

// Fills rows from the bottom left: box 0 starts at (-3.3, -4.0), box 13 at (-2.7, -3.35), box 119
// at (3.3, 1.85). Boxes are 0.5 wide, so they begin with gaps and fall into a pile.
mz::Vec2 BoxStart(int i) {
    return {-3.3f + 0.6f * static_cast<float>(i % kColumns), -4.0f + 0.65f * static_cast<float>(i / kColumns)};
}

void BuildBusyScene(mz::Engine& engine) {
    using namespace mz;
    GameObject* cam = engine.CreateObject("Main Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<Camera>()->orthographicSize = 8.0f;
    engine.CreateObject("background")->AddComponent<SpriteRenderer>("bg_lab", Vec2{9.0f, 16.0f});
    // Each entry is a centre and a full size: the floor's top is at y = -7 and the side walls'
    // inner faces at x = -4 and 4. BM_BareBox2D repeats these numbers, so a change here must be
    // made there too.
    const Vec2 walls[][2] = {{{0.0f, -7.5f}, {9.0f, 1.0f}}, {{-4.5f, 0.0f}, {1.0f, 16.0f}}, {{4.5f, 0.0f}, {1.0f, 16.0f}}};
    for (const auto& w : walls) {
        GameObject* wall = engine.CreateObject("wall");
        wall->transform.SetPosition(w[0]);
        wall->AddComponent<SpriteRenderer>("wall", w[1]);
        wall->AddComponent<BoxCollider2D>()->SetSize(w[1]);
    }
    for (int i = 0; i < kColumns * kRows; ++i) {
        GameObject* box = engine.CreateObject("box");
        box->transform.SetPosition(BoxStart(i));
        box->AddComponent<SpriteRenderer>(i % 2 ? "tile_h2" : "crate", Vec2{0.5f, 0.5f});
        box->AddComponent<Rigidbody2D>();
        box->AddComponent<BoxCollider2D>()->SetSize({0.5f, 0.5f});
    }
    // Twenty to a row, ten rows, from (-4.0, 1.0) to (3.6, 6.4). Without colliders or bodies they
    // load the engine and the drawing but not the physics, so the bare world leaves them out.
    for (int i = 0; i < kDecor; ++i) {
        GameObject* d = engine.CreateObject("decor");
        d->transform.SetPosition({-4.0f + 0.4f * static_cast<float>(i % 20), 1.0f + 0.6f * static_cast<float>(i / 20)});
        d->AddComponent<SpriteRenderer>(i % 3 ? "star_full" : "virus", Vec2{0.35f, 0.35f});
    }
    Canvas* canvas = UiBuilder::CreateCanvas("Canvas");
    for (int i = 0; i < kControls; ++i) {
        // Six buttons to a row: the first is at (-400, -120), the thirtieth at (400, -640). Steps
        // of 160 and 130 leave 20 units between buttons of 140 by 110.
        UiLayout at = UiLayout::Anchored({0.5f, 1.0f}, {-400.0f + 160.0f * static_cast<float>(i % 6), -120.0f - 130.0f * static_cast<float>(i / 6)},
                                         {140.0f, 110.0f});
        UiBuilder::CreateButton(canvas->gameObject, "button", std::to_string(i + 1), "LoadLevel(" + std::to_string(i + 1) + ")",
                                [] {}, at, ButtonStyle::Level);
    }
    engine.FlushAwake();
}

void BM_EngineFrame(benchmark::State& state) {
    mz::Log::SetEcho(false);
    mz::Time::Reset();
    mz::Screen::width = 540;
    mz::Screen::height = 960;
    // Declared before the engine, so it is destroyed after it; the engine is given only a plain
    // pointer.
    auto renderer = mz::Renderer::CreateHeadless(540, 960);
    mz::Engine engine;
    engine.SetRenderer(renderer.get());
    BuildBusyScene(engine);
    for (int i = 0; i < 120; ++i) engine.Frame(1.0 / 60.0); // let the pile settle and the caches fill
    for (auto _ : state) engine.Frame(1.0 / 60.0);
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The same scene and warm-up with no renderer set, so its gap to BM_EngineFrame is the cost of
// drawing.
void BM_EngineFrameNoDrawing(benchmark::State& state) {
    mz::Log::SetEcho(false);
    mz::Time::Reset();
    mz::Engine engine;
    BuildBusyScene(engine);
    for (int i = 0; i < 120; ++i) engine.Frame(1.0 / 60.0);
    for (auto _ : state) engine.Frame(1.0 / 60.0);
}
BENCHMARK(BM_EngineFrameNoDrawing)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The same bodies in a bare b2World, stepped as a 60 fps frame does on average (5 steps of 0.02 s
// per 6 frames).
void BM_BareBox2D(benchmark::State& state) {
    b2World world(b2Vec2(0.0f, -9.81f));
    auto staticBox = [&](b2Vec2 at, b2Vec2 size) {
        b2BodyDef def;
        def.position = at;
        b2Body* body = world.CreateBody(&def);
        b2PolygonShape shape;
        // SetAsBox takes half sizes, so the floor's 9 by 1 becomes 4.5 by 0.5. A body definition
        // is static unless told otherwise, which is why no type is set.
        shape.SetAsBox(size.x * 0.5f, size.y * 0.5f);
        body->CreateFixture(&shape, 0.0f);
    };
    staticBox({0.0f, -7.5f}, {9.0f, 1.0f});
    staticBox({-4.5f, 0.0f}, {1.0f, 16.0f});
    staticBox({4.5f, 0.0f}, {1.0f, 16.0f});
    for (int i = 0; i < kColumns * kRows; ++i) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        mz::Vec2 p = BoxStart(i);
        def.position.Set(p.x, p.y);
        b2Body* body = world.CreateBody(&def);
        b2PolygonShape shape;
        // Half sizes again: the same 0.5 by 0.5 box as in the engine scene.
        shape.SetAsBox(0.25f, 0.25f);
        body->CreateFixture(&shape, 1.0f);
    }
    // 100 steps of 0.02 s are 2 s, the same game time as the 120 warm-up frames of the engine
    // benchmarks, so both piles have had equal time to settle.
    for (int i = 0; i < 100; ++i) world.Step(0.02f, 8, 3);
    long frame = 0;
    for (auto _ : state) {
        // Iterations 0 to 4 of each six step the world and the sixth does nothing: 5 x 0.02 s =
        // 6/60 s. The idle one still counts as an iteration, so the mean is that of a frame, not
        // of a step.
        if (frame++ % 6 != 5) world.Step(0.02f, 8, 3);
    }
}
BENCHMARK(BM_BareBox2D)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Keeps the fastest mean of each benchmark, to print the ratios at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Keyed by the bare function name, such as BM_EngineFrame, which main looks up.
    std::map<std::string, double> best;
    void ReportRuns(const std::vector<Run>& runs) override {
        // The normal console table is still printed; this class only listens in.
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            // The repetitions are reported as aggregates, and of those only the mean is kept.
            if (r.aggregate_name != "mean") continue;
            std::string name = r.benchmark_name();
            // Cuts off what the library appends: "BM_EngineFrame/repeats:5_mean" becomes
            // "BM_EngineFrame". When a mark is not found, substr keeps the whole name.
            name = name.substr(0, name.find('/'));
            name = name.substr(0, name.find("_mean"));
            // Given in the benchmark's own unit. All three are registered in microseconds, which
            // the printed units and ratios depend on; a new unit must be set on all of them.
            double t = r.GetAdjustedRealTime();
            if (!best.count(name) || t < best[name]) best[name] = t;
        }
    }
};

} // namespace

int main(int argc, char** argv) {
    // Must be set before SDL's video starts; the dummy driver needs no display.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto& b = reporter.best;
    // A name filter on the command line can leave benchmarks out, so the summary is printed only
    // when both of these ran. The test for zero guards the divisions by the bare time.
    if (b.count("BM_EngineFrame") && b.count("BM_BareBox2D") && b["BM_BareBox2D"] > 0.0) {
        std::printf("\nheadless frame (drawn): %.1f us, engine without drawing: %.1f us, bare Box2D: %.1f us\n",
                    b["BM_EngineFrame"], b["BM_EngineFrameNoDrawing"], b["BM_BareBox2D"]);
        std::printf("frame-cost ratio (drawn frame / bare physics): %.2f\n", b["BM_EngineFrame"] / b["BM_BareBox2D"]);
        std::printf("engine-layer ratio (frame without drawing / bare physics): %.2f\n",
                    b["BM_EngineFrameNoDrawing"] / b["BM_BareBox2D"]);
    }
    benchmark::Shutdown();
    return 0;
}
