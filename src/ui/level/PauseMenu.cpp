/*
 * Opens and closes the pause panel and leaves the level from it. Pause() and Resume() switch the
 * panel, the time scale and the sounds together, and gameIsPaused records which way they stand, so
 * that Update() can toggle on the back key. Restart() and LevelSelectMenu() go through Leave(),
 * then a coroutine that waits one second, stops the sounds, runs the episode's hook and loads.
 */
#include "ui/level/PauseMenu.h"

#include "core/AudioManager.h"
#include "core/SoundSwitch.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/storage/Settings.h"
#include "platform/ui/Toggle.h"
#include "ui/level/MenuActions.h"

namespace mz {

void PauseMenu::Start() {
    // Setting a switch runs its handler when its state changes, with all its effects.
    if (toggleMusic) toggleMusic->SetIsOn(Settings::GetString("Music") == "on");
    if (toggleSound) toggleSound->SetIsOn(Settings::GetString("Sound") == "on");
}

void PauseMenu::Update() {
    if (!Input::GetBackKeyDown()) return;
    if (gameIsPaused)
        Resume();
    else
        Pause();
}

void PauseMenu::Pause() {
    // Read without a null check, here and in Resume(), so the rules of each episode must set
    // pauseBlock.
    if (*rules.pauseBlock) return;
    // Leaving for another scene: a pause now would freeze the wait before the load.
    if (MenuActions::SceneChangeUnderway()) return;
    MenuActions::Click();
    if (rules.pauseHidesTransition) MenuActions::Hide(transitionEffect);
    MenuActions::Show(pauseMenuUI);
    Time::SetTimeScale(0.0f);
    if (AudioManager* audio = AudioManager::instance) audio->PauseAll();
    gameIsPaused = true;
}

void PauseMenu::Resume() {
    if (*rules.pauseBlock) return;
    MenuActions::Click();
    MenuActions::Hide(pauseMenuUI);
    Time::SetTimeScale(1.0f);
    if (AudioManager* audio = AudioManager::instance) audio->UnPauseAll();
    gameIsPaused = false;
}

void PauseMenu::Toggle_Sound() {
    MenuActions::Click(); // judged before the change: turning sound off clicks, turning it on does not
    // A missing toggle counts as off and is stored as "off".
    bool on = toggleSound && toggleSound->IsOn();
    Settings::SetString("Sound", on ? "on" : "off");
}

void PauseMenu::Toggle_Music() {
    MenuActions::Click();
    bool on = toggleMusic && toggleMusic->IsOn();
    Settings::SetString("Music", on ? "on" : "off");
    // Switching the music off stops all sounds, not just the music.
    if (AudioManager* audio = AudioManager::instance) {
        if (on)
            audio->Play("LevelMusic1");
        else
            audio->StopPlayingAll();
    }
}

void PauseMenu::Leave(const std::string& nextScene) {
    MenuActions::Click();
    MenuActions::BeginSceneChange(nextScene);
    MenuActions::Show(transitionExitEffect);
    if (rules.countdownFlag) *rules.countdownFlag = false;
    // Pause() left the scale at 0, under which the wait in WaitRestart() and
    // WaitLoadLevelSelection() would never end.
    Time::SetTimeScale(1.0f);
    // Resume() is not called on the way out, so the flag has to be cleared here.
    gameIsPaused = false;
}

void PauseMenu::Restart() {
    Leave(Engine::Get().ActiveSceneName());
    StartCoroutine(WaitRestart());
}

void PauseMenu::LevelSelectMenu() {
    Leave(rules.levelSelectionScene);
    StartCoroutine(WaitLoadLevelSelection());
}

Sequence PauseMenu::WaitRestart() {
    co_await WaitForSeconds{1.0f};
    MenuActions::StopAllSounds();
    rules.pauseMenuLeave();
    MenuActions::LoadScene(Engine::Get().ActiveSceneIndex());
}

Sequence PauseMenu::WaitLoadLevelSelection() {
    co_await WaitForSeconds{1.0f};
    MenuActions::StopAllSounds();
    rules.pauseMenuLeave();
    MenuActions::LoadScene(rules.levelSelectionScene);
}

} // namespace mz
