#pragma once
// Plays the tutorial scenes headless through the game's scene list and the automation script
// runner, as a player's script would: its own data folder, silent audio, every process-wide flag
// at its start value, both sound switches on, the trace kept.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "EngineFixture.h"
#include "core/LevelFlags.h"
#include "levels/format/TutorialSchema.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/automation/ScriptRunner.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"
#include "platform/render/Screen.h"
#include "platform/storage/Files.h"
#include "platform/storage/Settings.h"
#include "scenes/SceneList.h"
#include "scenes/tutorials/TutorialScenes.h"

namespace mz::test {

class TutorialFixture : public EngineFixture {
protected:
    static constexpr int fps = 60;

    void SetUp() override {
        EngineFixture::SetUp();
        Files::SetDataPath(temp->Str() + "/data");
        Settings::Load();
        LevelFlags::ResetToStart();
        AudioBackend::Install(std::make_unique<NullAudioBackend>());
        Screen::width = 540;
        Screen::height = 960;
        Settings::SetString("Music", "on");
        Settings::SetString("Sound", "on");
        Trace::AddSink([this](const nlohmann::json& e) { events.push_back(e); });
        E().SetSceneList(GameSceneList());
        runner = std::make_unique<ScriptRunner>(E(), fps, ScriptRunner::Hooks{[this] { E().Frame(1.0 / fps); }, nullptr});
    }
    void TearDown() override {
        runner.reset();
        EngineFixture::TearDown();
        LevelFlags::ResetToStart();
        Time::SetTimeScale(1.0f);
    }

    // The automation lines of a tutorial's file, read as the game reads it.
    static std::vector<std::string> Solution(int episode) {
        return TutorialSchema(episode)->Load(TutorialScenes::FilePath(episode)).SolutionLines();
    }
    // The first `count` lines of a solution.
    static std::vector<std::string> Prefix(const std::vector<std::string>& lines, std::size_t count) {
        return {lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(std::min(count, lines.size()))};
    }

    bool Open(const std::string& scene) { return E().LoadSceneNow(scene); }
    void Run(const std::vector<std::string>& lines) {
        if (auto error = runner->Run(lines)) FAIL() << "line " << error->line << ": " << error->message;
    }
    void RunLine(const std::string& line) { Run(std::vector<std::string>{line}); }

    GameObject* Obj(const std::string& name) const {
        for (GameObject* o : engine->Objects())
            if (o->name == name && !o->destroyRequested) return o;
        return nullptr;
    }
    bool Shown(const std::string& name) const {
        GameObject* o = Obj(name);
        return o && o->ActiveInHierarchy();
    }
    template <class T> T* Comp(const std::string& name) const {
        GameObject* o = Obj(name);
        return o ? o->GetComponent<T>() : nullptr;
    }
    const std::string& SceneName() { return E().ActiveSceneName(); }

    std::vector<nlohmann::json> Events(const std::string& kind) const {
        std::vector<nlohmann::json> out;
        for (const auto& e : events)
            if (e.value("event", "") == kind) out.push_back(e);
        return out;
    }
    int SoundCount(const std::string& op, const std::string& name = "") const {
        int n = 0;
        for (const auto& e : Events("sound"))
            if (e.value("op", "") == op && e.value("name", "") == name) ++n;
        return n;
    }
    // The time (unscaled seconds) of the first event of this sound, or -1.
    double SoundTime(const std::string& op, const std::string& name) const {
        for (const auto& e : Events("sound"))
            if (e.value("op", "") == op && e.value("name", "") == name) return e.value("time", -1.0);
        return -1.0;
    }
    double SceneTime(const std::string& name) const {
        for (const auto& e : Events("scene"))
            if (e.value("name", "") == name) return e.value("time", -1.0);
        return -1.0;
    }
    bool Flag(const std::string& name) const {
        const ProcessFlag* f = ProcessFlags::Find(name);
        return f && *f->value;
    }

    std::unique_ptr<ScriptRunner> runner;
    std::vector<nlohmann::json> events;
};

} // namespace mz::test
