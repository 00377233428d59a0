#pragma once
// Plays an episode-2 level file in process, headless, through the real game: the same engine,
// scene list, level pieces and automation script runner as `mizzara --headless`, at 60 frames per
// second, with the silent audio backend and a data folder of its own. Used by ep2-solve and the
// episode-2 tests to replay solutions and their shifted variants.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/LevelFlags.h"
#include "levels/episode2/FaceMaskBox.h"
#include "platform/audio/AudioBackend.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/automation/ScriptRunner.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"
#include "platform/input/Input.h"
#include "platform/render/Screen.h"
#include "platform/storage/Files.h"
#include "platform/storage/Settings.h"
#include "scenes/SceneList.h"
#include "scenes/levels/EpisodeLevels.h"
#include "scenes/levels/LevelScene.h"

namespace ep2 {

struct ReplayResult {
    bool built = false;
    bool won = false;
    bool ended = false;
    float secondsLeft = 0.0f;
    int stars = 0;
    // The box was knocked loose.
    bool released = false;
    // Frames run in all (script and the wait for the end).
    long frames = 0;
    std::string error;
};

class Replay {
public:
    static constexpr int fps = 60;

    // `dataDir`: the folder for the save file and settings of these runs (created).
    explicit Replay(std::string dataDir) : dataFolder(std::move(dataDir)) {}

    // Opens the level file as the scene "EP2Level<level>", runs the lines from its first frame,
    // then up to `finishSeconds` more until the level ends. With `stopAtEnd` the run stops as soon
    // as the box is delivered or lost.
    ReplayResult Run(const std::string& levelPath, int level, const std::vector<std::string>& lines, double finishSeconds = 6.0) {
        ReplayResult result;
        const mz::EpisodeLevels* episode = mz::Episode2Levels();
        if (!episode) {
            result.error = "episode 2 has no levels";
            return result;
        }
        std::filesystem::remove_all(dataFolder);
        std::filesystem::create_directories(dataFolder);
        mz::Time::Reset();
        mz::Input::Reset();
        mz::Trace::ClearSinks();
        mz::LevelFlags::ResetToStart();
        mz::Files::SetDataPath(dataFolder);
        mz::Settings::Load();
        mz::Settings::SetString("Music", "on");
        mz::Settings::SetString("Sound", "on");
        mz::AudioBackend::Install(std::make_unique<mz::NullAudioBackend>());
        mz::Screen::width = 540;
        mz::Screen::height = 960;
        auto engine = std::make_unique<mz::Engine>();
        std::vector<mz::SceneEntry> scenes = mz::GameSceneList();
        const std::string scene = episode->scenePrefix + std::to_string(level);
        bool found = false;
        for (mz::SceneEntry& entry : scenes)
            if (entry.name == scene) {
                entry.builder = [episode, levelPath, level](mz::Engine&) { built = mz::LevelScene::BuildFromFile(*episode, levelPath, level); };
                found = true;
            }
        if (!found) {
            result.error = "no scene " + scene;
            return result;
        }
        engine->SetSceneList(std::move(scenes));
        built = false;
        if (!engine->LoadSceneNow(scene) || !built) {
            result.error = "the level cannot be built";
            return result;
        }
        result.built = true;
        mz::Engine* e = engine.get();
        mz::ScriptRunner runner(*e, fps, mz::ScriptRunner::Hooks{[e, &result] {
                                                                     e->Frame(1.0 / fps);
                                                                     ++result.frames;
                                                                 },
                                                                 nullptr});
        // A closing wait stops as soon as the level has ended.
        std::vector<std::string> body = lines;
        double closingWait = 0.0;
        if (!body.empty() && body.back().rfind("wait ", 0) == 0) {
            closingWait = std::atof(body.back().c_str() + 5);
            body.pop_back();
        }
        if (auto error = runner.Run(body)) {
            result.error = "line " + std::to_string(error->line) + ": " + error->message;
            return result;
        }
        const int finishFrames = static_cast<int>((closingWait + finishSeconds) * fps + 0.5);
        for (int i = 0; i < finishFrames; ++i) {
            const mz::LevelOutcome now = episode->outcome();
            if (now.ended) break;
            e->Frame(1.0 / fps);
            ++result.frames;
        }
        const mz::LevelOutcome outcome = episode->outcome();
        for (mz::GameObject* o : e->Objects())
            if (auto* box = o->GetComponent<mz::FaceMaskBox>()) result.released = box->Released();
        result.ended = outcome.ended;
        result.won = outcome.won;
        result.secondsLeft = outcome.secondsLeft;
        result.stars = outcome.stars;
        engine.reset();
        mz::Trace::ClearSinks();
        mz::LevelFlags::ResetToStart();
        return result;
    }

private:
    static inline bool built = false;
    std::string dataFolder;
};

} // namespace ep2
