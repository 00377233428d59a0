// A headless run that draws only the frames it is asked for plays exactly like one that draws every
// frame: every shipped level's solution gives the same trace, the same final state and the same
// body hash either way, and a picture read at the end shows the same frame. CI replays a sample of
// levels; MIZZARA_DRAW_SWEEP=all replays every shipped level (see docs/performance.md).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "EngineFixture.h"
#include "app/GameFlags.h"
#include "platform/audio/AudioBackend.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/automation/Dump.h"
#include "platform/core/Engine.h"
#include "platform/core/Trace.h"
#include "platform/render/FontLibrary.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "platform/render/SvgLibrary.h"
#include "platform/storage/Files.h"
#include "platform/storage/Settings.h"
#include "scenes/SceneList.h"
#include "scenes/levels/LevelReplay.h"

namespace mz::test {
namespace {

struct Played {
    std::vector<nlohmann::json> trace;
    nlohmann::json dump;
    LevelCheck check;
    std::vector<std::uint8_t> picture;
    long drawn = 0;
    long walked = 0;
};

// One replay in a fresh engine, data folder and picture cache, as a new process would run it.
Played Play(const std::string& path, bool onDemand) {
    Played out;
    TempDir data;
    const std::string savedData = Files::DataPath();
    Files::SetDataPath(data.Str());
    Settings::Load();
    Settings::SetString("Music", "on");
    Settings::SetString("Sound", "on");
    AudioBackend::Install(std::make_unique<NullAudioBackend>());
    Dump::SetFlagProvider(GameFlags::Json);
    Screen::width = 540;
    Screen::height = 960;
    // Pictures and fonts are looked up afresh, so their log entries come on the same frames.
    SvgLibrary::Clear();
    FontLibrary::SetPatternForTests("", "");
    auto renderer = Renderer::CreateHeadless(540, 960);
    if (!renderer) return out;
    renderer->SetDrawOnDemand(onDemand);
    // The data folder differs from run to run; log texts naming it are compared without it.
    const std::string folder = data.Str();
    const int sink = Trace::AddSink([&out, &folder](const nlohmann::json& e) {
        nlohmann::json line = e;
        if (line.contains("text") && line["text"].is_string()) {
            std::string text = line["text"].get<std::string>();
            for (std::size_t at = text.find(folder); at != std::string::npos; at = text.find(folder)) text.replace(at, folder.size(), "DATA");
            line["text"] = text;
        }
        out.trace.push_back(line);
    });
    {
        Engine engine;
        engine.SetRenderer(renderer.get());
        engine.SetSceneList(GameSceneList());
        out.check = LevelReplay::Run(engine, path);
        out.dump = Dump::Scene(engine);
        out.picture = renderer->ReadPixels();
    }
    Trace::RemoveSink(sink);
    out.drawn = renderer->FramesDrawn();
    out.walked = renderer->FramesWalked();
    renderer.reset();
    AudioBackend::Install(nullptr);
    if (!savedData.empty()) Files::SetDataPath(savedData);
    return out;
}

// Share of the pixels whose channels differ by more than a rounding step.
double DifferentPixels(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    if (a.size() != b.size() || a.empty()) return 1.0;
    std::size_t differing = 0;
    for (std::size_t i = 0; i + 2 < a.size(); i += 3) {
        for (int c = 0; c < 3; ++c) {
            if (std::abs(int(a[i + c]) - int(b[i + c])) > 24) {
                ++differing;
                break;
            }
        }
    }
    return static_cast<double>(differing) / static_cast<double>(a.size() / 3);
}

std::vector<std::string> LevelsToCompare() {
    const std::filesystem::path root = std::filesystem::path(MIZZARA_ASSET_DIR) / "levels";
    const char* sweep = std::getenv("MIZZARA_DRAW_SWEEP");
    std::vector<std::string> files;
    if (sweep && std::string(sweep) == "all") {
        for (const char* episode : {"ep1", "ep2", "ep3"})
            for (int n = 1; n <= 18; ++n) {
                char name[32];
                std::snprintf(name, sizeof name, "%s/level%02d.tmj", episode, n);
                if (std::filesystem::exists(root / name)) files.push_back((root / name).string());
            }
        return files;
    }
    // The sample: per episode a level with a busy board or many bodies and one with a short solution.
    for (const char* name : {"ep1/level01.tmj", "ep1/level18.tmj", "ep2/level03.tmj", "ep3/level05.tmj"})
        if (std::filesystem::exists(root / name)) files.push_back((root / name).string());
    return files;
}

TEST(DrawOnDemand, EverySolutionPlaysTheSameWithAndWithoutDrawing) {
    const std::vector<std::string> files = LevelsToCompare();
    ASSERT_FALSE(files.empty());
    for (const std::string& path : files) {
        SCOPED_TRACE(path);
        const Played drawn = Play(path, false);
        const Played asked = Play(path, true);
        ASSERT_TRUE(drawn.check.valid) << drawn.check.Summary();
        EXPECT_EQ(asked.check.Summary(), drawn.check.Summary());
        EXPECT_EQ(asked.check.replayHash, drawn.check.replayHash);
        EXPECT_EQ(asked.check.physicsSteps, drawn.check.physicsSteps);
        ASSERT_EQ(asked.trace.size(), drawn.trace.size());
        for (std::size_t i = 0; i < drawn.trace.size(); ++i) EXPECT_EQ(asked.trace[i], drawn.trace[i]) << "trace line " << i;
        EXPECT_EQ(asked.dump, drawn.dump);
        // Every frame was drawn by the one, and nearly none by the other.
        EXPECT_EQ(drawn.walked, 0);
        EXPECT_GE(asked.walked + asked.drawn, drawn.drawn);
        EXPECT_LE(asked.drawn, 3);
        EXPECT_LT(DifferentPixels(asked.picture, drawn.picture), 0.01);
    }
}

} // namespace
} // namespace mz::test
