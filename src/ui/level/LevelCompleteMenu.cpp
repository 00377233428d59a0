/*
 * Counts the episode's scored levels when the next level is asked for, and chooses between the
 * next scene and the level selection by that count. Every button first goes through Leave(), then
 * starts a coroutine that waits one second, stops the sounds, runs the episode's hook and loads.
 * levelIDs carries the count from LoadNextLevel() to WaiLoadNextLevel().
 */
#include "ui/level/LevelCompleteMenu.h"

#include <string>

#include "core/DataManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/storage/Settings.h"
#include "ui/level/MenuActions.h"

namespace mz {

void LevelCompleteMenu::Start() {
    if (DataManager* data = DataManager::instance) data->LoadGameData();
}

void LevelCompleteMenu::Leave(const std::string& nextScene) {
    MenuActions::Click();
    MenuActions::BeginSceneChange(nextScene);
    MenuActions::Show(transitionExitEffect);
    Time::SetTimeScale(1.0f);
}

void LevelCompleteMenu::LoadNextLevel() {
    // The next scene in the list, unless the episode's detour to its level selection comes first.
    const Engine& engine = Engine::Get();
    const std::size_t next = static_cast<std::size_t>(engine.ActiveSceneIndex() + 1);
    // On the last scene, next equals the size of the list (index 39 of 40 gives 40), so an empty
    // name is passed and nothing is prepared.
    Leave(next < engine.SceneList().size() ? engine.SceneList()[next].name : std::string());
    // Added to what the count already holds: a second press before the scene changes counts again.
    if (DataManager* data = DataManager::instance)
        for (float best : rules.bestScores(*data))
            if (best != 0.0f) ++levelIDs;
    Log::Info(rules.completeLogText + std::to_string(levelIDs));
    StartCoroutine(WaiLoadNextLevel());
}

void LevelCompleteMenu::Restart() {
    Leave(Engine::Get().ActiveSceneName());
    StartCoroutine(WaitRestart());
}

void LevelCompleteMenu::LevelSelectMenu() {
    Leave(rules.levelSelectionScene);
    StartCoroutine(WaitLoadLevelSelection());
}

Sequence LevelCompleteMenu::WaiLoadNextLevel() {
    co_await WaitForSeconds{1.0f};
    MenuActions::StopAllSounds();
    rules.levelCompleteLeave();
    // bestScores has 18 entries, and each nonzero one adds 1: with 17 levels scored the next scene
    // loads, with all 18 the detour is taken.
    if (Settings::GetString(rules.detourKey) != "OneTime" && levelIDs == 18) {
        // Stored before the load, so later completions fail the test above and go on to the next
        // scene.
        Settings::SetString(rules.detourKey, "OneTime");
        MenuActions::LoadScene(rules.levelSelectionScene);
    } else {
        MenuActions::LoadScene(Engine::Get().ActiveSceneIndex() + 1);
    }
}

Sequence LevelCompleteMenu::WaitRestart() {
    co_await WaitForSeconds{1.0f};
    MenuActions::StopAllSounds();
    rules.levelCompleteLeave();
    MenuActions::LoadScene(Engine::Get().ActiveSceneIndex());
}

Sequence LevelCompleteMenu::WaitLoadLevelSelection() {
    co_await WaitForSeconds{1.0f};
    MenuActions::StopAllSounds();
    rules.levelCompleteLeave();
    MenuActions::LoadScene(rules.levelSelectionScene);
}

} // namespace mz
