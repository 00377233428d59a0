/*
 * Turns a level or tutorial file into a LevelCheck by building its scene in an engine and feeding
 * it scripted input at a fixed frame rate. Run checks the file, swaps the scene's builder for one
 * that reads this path, plays the script while a physics hook feeds the hash, then puts the scene
 * list back. RunAlone wraps Run in an engine, data folder and silent audio of its own. A bad file
 * ends in `error`, a failing script in `scriptError`.
 */
#include "scenes/levels/LevelReplay.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>
#include <random>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/automation/ScriptRunner.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/ProcessFlags.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Screen.h"
#include "platform/storage/Files.h"
#include "platform/storage/Settings.h"
#include "scenes/SceneList.h"
#include "scenes/levels/LevelScene.h"
#include "scenes/tutorials/TutorialScenes.h"

namespace mz {
namespace {

constexpr int replayFps = 60;

// FNV-1a over the name, position and turn bits of every body of the scene, folded step by step.
class BodyHash {
public:
    // Objects are visited in the engine's order, so the value depends on that order as well as on
    // the exact float bits. Bodies are looked up afresh each step, so one made or destroyed during
    // play counts from then on.
    void Step(Engine& engine) {
        for (GameObject* o : engine.Objects()) {
            if (!o->GetComponent<Rigidbody2D>()) continue;
            Mix(o->name.data(), o->name.size());
            const Vec2 p = o->transform.Position();
            const float r = o->transform.Rotation();
            Mix(&p.x, sizeof p.x);
            Mix(&p.y, sizeof p.y);
            Mix(&r, sizeof r);
        }
        ++steps;
    }
    std::uint64_t value = 1469598103934665603ull;
    int steps = 0;

private:
    void Mix(const void* data, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) value = (value ^ bytes[i]) * 1099511628211ull;
    }
};

} // namespace

std::string LevelCheck::HashText() const {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(replayHash));
    return text;
}

std::string LevelCheck::SceneName() const {
    if (tutorial) return "TutorialEP" + std::to_string(episode);
    return "EP" + std::to_string(episode) + "Level" + std::to_string(level);
}

// Cases go from the earliest failure to the latest, as an invalid file may have no episode or
// level to name. A win with 12.34 s left and one star reads "level01.tmj: EP1Level1 won, 12.3 s
// left, 1 star, replay " and the hash.
std::string LevelCheck::Summary() const {
    const std::string file = std::filesystem::path(path).filename().string();
    if (!valid) return file + ": invalid: " + error;
    const std::string scene = SceneName();
    if (!scriptError.empty()) return file + ": " + scene + " solution fails: " + scriptError;
    if (tutorial) return file + ": " + scene + (outcome.won ? " finished in its level selection" : " not finished") + ", replay " + HashText();
    char left[32];
    std::snprintf(left, sizeof left, "%.1f", static_cast<double>(outcome.secondsLeft));
    std::string line = file + ": " + scene + (outcome.won ? " won" : outcome.ended ? " lost" : " not ended") + ", " + left + " s left";
    if (outcome.won) line += ", " + std::to_string(outcome.stars) + (outcome.stars == 1 ? " star" : " stars");
    return line + ", replay " + HashText();
}

LevelCheck LevelReplay::Run(Engine& engine, const std::string& path, const std::vector<std::string>* lines) {
    LevelCheck check;
    check.path = path;
    check.tutorial = std::filesystem::path(path).parent_path().filename() == "tutorials";
    LevelMap map;
    const EpisodeLevels* episode = nullptr;
    try {
        LevelMap raw = LevelMap::Load(path);
        if (check.tutorial) {
            auto it = raw.properties.find("episode");
            // A missing or non-integer episode becomes 0, which ends in an error below.
            check.episode = it != raw.properties.end() && it->second.value.is_number_integer() ? it->second.value.get<int>() : 0;
            episode = TutorialScenes::Tutorial(check.episode);
            if (!episode) throw LevelFileError(path + ": no tutorial of the episode " + std::to_string(check.episode) + " is built");
        }
        if (!check.tutorial) check.episode = EpisodeOfLevelFile(path, &raw);
        if (check.episode == 0) throw LevelFileError(path + ": cannot tell its episode (keep it in a folder ep1, ep2 or ep3, or give it the map property \"episode\")");
        if (!check.tutorial) episode = LevelScene::Episode(check.episode);
        if (!episode) throw LevelFileError(path + ": the levels of episode " + std::to_string(check.episode) + " are not built yet");
        // The schema works on the raw map before the move, so `map` is filled only from a file
        // that passed it.
        episode->schema->Apply(raw);
        map = std::move(raw);
        if (!check.tutorial) check.level = map.Int("levelID");
    } catch (const std::exception& e) {
        check.error = e.what();
        return check;
    }
    check.warnings = map.warnings;
    check.valid = true;

    // These are static states that an earlier replay may have changed; starting from its leftovers
    // could make the same file replay differently.
    ProcessFlags::ResetToStart();
    Time::Reset();
    Input::Reset();
    const std::string scene = check.SceneName();
    const std::vector<SceneEntry> gameList = engine.SceneList();
    std::vector<SceneEntry> list = gameList;
    bool built = true;
    // The new builder holds a reference to the local `built`, so the list has to be restored
    // before this function returns. Expected level 0 accepts whatever levelID the file has.
    for (SceneEntry& entry : list)
        if (entry.name == scene)
            entry.builder = [episode, path, &built, tutorial = check.tutorial](Engine&) {
                built = tutorial ? TutorialScenes::BuildFromFile(*episode, path) : LevelScene::BuildFromFile(*episode, path, 0);
            };
    engine.SetSceneList(list);

    BodyHash hash;
    engine.SetPhysicsStepHook([&] { hash.Step(engine); });
    // LevelScene::BuildFromFile puts up an error scene when it fails, so a scene that loads is no
    // proof that the level was built; `built` tells.
    if (!engine.LoadSceneNow(scene) || !built) {
        check.valid = false;
        check.error = path + ": the level's scene cannot be built";
    } else {
        ScriptRunner runner(engine, replayFps, {[&engine] { engine.Frame(1.0 / replayFps); }, nullptr});
        std::vector<std::string> script;
        if (!episode->solutionFromFirstFrame) script = episode->replayStart;
        // Given lines replace only the file's solution; the episode's start lines, where used, and
        // its finish lines still go round them.
        const std::vector<std::string> solution = lines ? *lines : map.SolutionLines();
        script.insert(script.end(), solution.begin(), solution.end());
        script.insert(script.end(), episode->replayFinish.begin(), episode->replayFinish.end());
        // A tutorial ends in its level selection 5 s after its success.
        if (check.tutorial) script.push_back("wait 6");
        if (auto error = runner.Run(script)) check.scriptError = "line " + std::to_string(error->line) + ": " + error->message;
        if (check.tutorial) {
            check.outcome.won = check.outcome.ended = engine.ActiveSceneName() == episode->levelSelection;
        } else if (episode->outcome) {
            check.outcome = episode->outcome();
        }
    }
    // The hook refers to the local hash, so it must be gone before Run returns.
    engine.SetPhysicsStepHook(nullptr);
    check.replayHash = hash.value;
    check.physicsSteps = hash.steps;
    engine.SetSceneList(gameList);
    return check;
}

LevelCheck LevelReplay::RunAlone(const std::string& path, const std::vector<std::string>* lines) {
    std::random_device random;
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("mizzara-check-" + std::to_string(random()));
    std::filesystem::create_directories(folder);
    const std::string savedData = Files::DataPath();
    Files::SetDataPath(folder.string());
    // Loaded only after the data path points at the temporary folder, then given fixed sound
    // choices, so each check starts alike.
    Settings::Load();
    Settings::SetString("Music", "on");
    Settings::SetString("Sound", "on");
    AudioBackend::Install(std::make_unique<NullAudioBackend>());
    Screen::width = 540;
    Screen::height = 960;
    LevelCheck check;
    {
        // The inner block destroys the engine before the audio backend is taken away and the
        // folder removed.
        Engine engine;
        engine.SetSceneList(GameSceneList());
        check = Run(engine, path, lines);
    }
    AudioBackend::Install(nullptr);
    // With an error_code a failed removal does not throw, so the result is still returned.
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    if (!savedData.empty()) Files::SetDataPath(savedData);
    return check;
}

} // namespace mz
