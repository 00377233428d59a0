#pragma once
// A headless engine with the game's scene list that opens episode-2 and episode-3 level scenes and
// drives them through the automation script runner, as a player's script would: its own data
// folder, the silent audio backend, the process-wide flags at their start values, a 540 x 960
// screen.
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "levels/format/LevelMap.h"
#include "levels/format/LevelSchema.h"
#include "levels/hints/SolutionHint.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/automation/ScriptRunner.h"
#include "platform/core/ProcessFlags.h"
#include "platform/render/Screen.h"
#include "platform/storage/Files.h"
#include "platform/storage/Settings.h"
#include "scenes/SceneList.h"
#include "scenes/levels/EpisodeLevels.h"
#include "scenes/levels/LevelReplay.h"

namespace mz::test {

class HintFixture : public EngineFixture {
protected:
    static constexpr int fps = 60;

    void SetUp() override {
        EngineFixture::SetUp();
        Files::SetDataPath(temp->Str() + "/data");
        Settings::Load();
        Settings::SetString("Music", "on");
        Settings::SetString("Sound", "on");
        AudioBackend::Install(std::make_unique<NullAudioBackend>());
        ProcessFlags::ResetToStart();
        Screen::width = 540;
        Screen::height = 960;
        E().SetSceneList(GameSceneList());
        runner = std::make_unique<ScriptRunner>(E(), fps, ScriptRunner::Hooks{[this] { E().Frame(1.0 / fps); }, nullptr});
    }
    void TearDown() override {
        runner.reset();
        EngineFixture::TearDown();
        AudioBackend::Install(nullptr);
        ProcessFlags::ResetToStart();
    }

    static std::string LevelPath(int episode, int level) {
        char name[64];
        std::snprintf(name, sizeof name, "/levels/ep%d/level%02d.tmj", episode, level);
        return std::string(MIZZARA_ASSET_DIR) + name;
    }
    static const EpisodeLevels& Episode(int episode) { return episode == 2 ? *Episode2Levels() : *Episode3Levels(); }

    bool Load(int episode, int level) {
        ProcessFlags::ResetToStart();
        return E().LoadSceneNow("EP" + std::to_string(episode) + "Level" + std::to_string(level));
    }

    void Run(const std::vector<std::string>& lines) {
        if (auto error = runner->Run(lines)) FAIL() << "line " << error->line << ": " << error->message;
    }
    void RunLine(const std::string& line) { Run(std::vector<std::string>{line}); }
    void Frames(int n) {
        if (n > 0) RunLine("frames " + std::to_string(n));
    }

    SolutionHint* Hint() const {
        for (GameObject* o : engine->Objects())
            if (auto* h = o->GetComponent<SolutionHint>()) return h;
        return nullptr;
    }
    GameObject* Obj(const std::string& name) const {
        for (GameObject* o : engine->Objects())
            if (o->name == name && !o->destroyRequested) return o;
        return nullptr;
    }
    bool Shown(const std::string& name) const {
        GameObject* o = Obj(name);
        return o && o->ActiveInHierarchy();
    }
    int Count(const std::string& name) const {
        int n = 0;
        for (GameObject* o : engine->Objects())
            if (o->name == name && !o->destroyRequested) ++n;
        return n;
    }

    // The scene frame the next script line runs in, by the hint's clock.
    int NextFrame() const { return static_cast<int>(std::lround(Hint()->Clock() * fps)) + 1; }
    // Runs frames until the scene frame `frame` is next.
    void UntilFrame(int frame) { Frames(frame - NextFrame()); }

    std::unique_ptr<ScriptRunner> runner;
};

} // namespace mz::test
