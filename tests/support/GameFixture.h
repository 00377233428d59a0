#pragma once
// The game's own state around a fresh engine, as a player's first start finds it: a data folder
// of the test's own, the settings read from it with both sound switches on, the silent audio
// backend, every process-wide flag at its start value, a 540 x 960 screen and the trace kept.
// GameFixture assembles worlds in code; GameSceneFixture opens the game's own scenes from its
// scene list and drives them through the automation script runner, as a player's script would.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "EngineFixture.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/automation/ScriptRunner.h"
#include "platform/core/ProcessFlags.h"
#include "platform/core/Trace.h"
#include "platform/input/Input.h"
#include "platform/render/Screen.h"
#include "platform/storage/Files.h"
#include "platform/storage/Settings.h"
#include "scenes/SceneList.h"

namespace mz::test {

class GameFixture : public EngineFixture {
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
        events.clear();
        Trace::AddSink([this](const nlohmann::json& e) { events.push_back(e); });
    }
    void TearDown() override {
        runner.reset();
        EngineFixture::TearDown();
        AudioBackend::Install(nullptr);
        ProcessFlags::ResetToStart();
    }

    // The game's scene list and a script runner stepping whole frames of 1/fps s.
    void UseGameScenes() {
        E().SetSceneList(GameSceneList());
        runner = std::make_unique<ScriptRunner>(E(), fps, ScriptRunner::Hooks{[this] { E().Frame(1.0 / fps); }, nullptr});
    }
    // Runs automation lines; a bad line fails the test.
    void Run(const std::vector<std::string>& lines) {
        ASSERT_TRUE(runner) << "UseGameScenes() first";
        if (auto error = runner->Run(lines)) FAIL() << "line " << error->line << ": " << error->message;
    }
    void RunLine(const std::string& line) { Run(std::vector<std::string>{line}); }

    // An object of the running scene by name, shown or hidden; null when there is none.
    GameObject* Obj(const std::string& name) const {
        for (GameObject* o : engine->Objects())
            if (o->name == name && !o->destroyRequested) return o;
        return nullptr;
    }
    bool Shown(const std::string& name) const {
        GameObject* o = Obj(name);
        return o && o->ActiveInHierarchy();
    }
    // The first component of this kind in the scene; null when there is none.
    template <class T> T* Find() const {
        for (GameObject* o : engine->Objects())
            if (auto* c = o->GetComponent<T>()) return c;
        return nullptr;
    }
    // The finger on the 9 x 16 stage a level's camera shows at 540 x 960 (60 px a world unit):
    // a world point to screen pixels, and a press, a move and a lift, a frame each.
    static Vec2 Px(Vec2 w) { return {(w.x + 4.5f) * 60.0f, (8.0f - w.y) * 60.0f}; }
    void Press(Vec2 world) {
        Input::FeedPointerDown(Px(world));
        Frames(1);
    }
    void MoveTo(Vec2 world) {
        Input::FeedPointerMove(Px(world));
        Frames(1);
    }
    void Release() {
        Input::FeedPointerUp(Input::MousePosition());
        Frames(1);
    }
    // The trace's events of one kind ("scene", "sound", ...), in order.
    std::vector<nlohmann::json> Events(const std::string& kind) const {
        std::vector<nlohmann::json> out;
        for (const auto& e : events)
            if (e.value("event", "") == kind) out.push_back(e);
        return out;
    }

    std::unique_ptr<ScriptRunner> runner;
    std::vector<nlohmann::json> events;
};

class GameSceneFixture : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        UseGameScenes();
    }
};

} // namespace mz::test
