/*
 * Each way out of the panel runs in two halves. The button handler clicks, blocks the back key,
 * shows the exit overlay and starts a coroutine; one second later the coroutine stops the sounds,
 * runs the episode's hook and then loads or quits.
 */
#include "ui/level/GameOverMenu.h"

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "ui/level/MenuActions.h"

namespace mz {

void GameOverMenu::Pause() {
    MenuActions::Click();
    MenuActions::Show(exitUI);
}

void GameOverMenu::Resume() {
    MenuActions::Click();
    MenuActions::Hide(exitUI);
}

void GameOverMenu::Restart() {
    MenuActions::Click();
    MenuActions::BeginSceneChange(Engine::Get().ActiveSceneName());
    MenuActions::Show(transitionExitEffect);
    // The one-second wait follows the time scale, so at a scale of 0 WaitRestart() would not reach
    // its load.
    Time::SetTimeScale(1.0f);
    StartCoroutine(WaitRestart());
}

void GameOverMenu::LevelSelectMenu() {
    MenuActions::Click();
    MenuActions::BeginSceneChange(rules.levelSelectionScene);
    MenuActions::Show(transitionExitEffect);
    Time::SetTimeScale(1.0f);
    StartCoroutine(WaitLoadLevelSelection());
}

void GameOverMenu::Exit() {
    MenuActions::Click();
    // No scene is named because none follows; this just blocks the back key.
    MenuActions::BeginSceneChange();
    MenuActions::Show(transitionExitEffect);
    StartCoroutine(WaitExit());
}

Sequence GameOverMenu::WaitRestart() {
    co_await WaitForSeconds{1.0f};
    MenuActions::StopAllSounds();
    rules.gameOverLeave();
    MenuActions::LoadScene(Engine::Get().ActiveSceneIndex());
}

Sequence GameOverMenu::WaitLoadLevelSelection() {
    co_await WaitForSeconds{1.0f};
    MenuActions::StopAllSounds();
    rules.gameOverLeave();
    MenuActions::LoadScene(rules.levelSelectionScene);
}

Sequence GameOverMenu::WaitExit() {
    co_await WaitForSeconds{1.0f};
    MenuActions::StopAllSounds();
    rules.gameOverExit();
    Engine::Get().Quit();
}

} // namespace mz
