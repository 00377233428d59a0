#pragma once
// A headless engine with the game's scene list, driving episode-3 scenes through the automation
// script runner as a script would: its own data folder, the silent audio, the flags at their start
// values, both sound switches on.
#include <memory>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/automation/ScriptRunner.h"
#include "platform/core/ProcessFlags.h"
#include "platform/render/Screen.h"
#include "platform/storage/Files.h"
#include "platform/storage/Settings.h"
#include "scenes/SceneList.h"

namespace mz::test {

class Episode3SceneFixture : public EngineFixture {
protected:
    static constexpr int fps = 60;
    void SetUp() override {
        EngineFixture::SetUp();
        Files::SetDataPath(temp->Str() + "/data");
        Settings::Load();
        ProcessFlags::ResetToStart();
        AudioBackend::Install(std::make_unique<NullAudioBackend>());
        Screen::width = 540;
        Screen::height = 960;
        Settings::SetString("Music", "on");
        Settings::SetString("Sound", "on");
        E().SetSceneList(GameSceneList());
        runner = std::make_unique<ScriptRunner>(E(), fps, ScriptRunner::Hooks{[this] { E().Frame(1.0 / fps); }, nullptr});
    }
    void TearDown() override {
        runner.reset();
        EngineFixture::TearDown();
        AudioBackend::Install(nullptr);
        ProcessFlags::ResetToStart();
    }
    void Run(const std::vector<std::string>& lines) {
        if (auto error = runner->Run(lines)) FAIL() << "line " << error->line << ": " << error->message;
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
    std::unique_ptr<ScriptRunner> runner;
};

} // namespace mz::test
