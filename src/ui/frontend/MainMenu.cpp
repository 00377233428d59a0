/*
 * Prepares the stored state first, then brings the switches and music in line with it; after that
 * the switches write the player's choices back to the settings. The panels for settings, reset and
 * exit are shown and hidden in place. Leaving the scene starts the overlays and a coroutine that
 * acts a second later, whether it loads a scene or quits.
 */
#include "ui/frontend/MainMenu.h"

#include "core/AudioManager.h"
#include "core/DataManager.h"
#include "core/FirstRun.h"
#include "core/SoundSwitch.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/storage/Settings.h"
#include "platform/ui/Toggle.h"
#include "ui/frontend/ScreenChange.h"
#include "ui/level/MenuActions.h"

namespace mz {

void MainMenu::Start() {
    FirstRun::Initialise();
    // An empty string means no choice has been stored yet, so both default to "on". This has to
    // happen before the switches are asked for their state below.
    if (Settings::GetString("Music").empty()) Settings::SetString("Music", "on");
    if (Settings::GetString("Sound").empty()) Settings::SetString("Sound", "on");
    if (SoundSwitch::MusicOn()) {
        SoundSwitch::PlayMusic("GameMusic");
        if (toggleMusic) toggleMusic->SetIsOn(true);
    } else if (toggleMusic) {
        toggleMusic->SetIsOn(false);
    }
    if (toggleSound) toggleSound->SetIsOn(SoundSwitch::SoundOn());
}

void MainMenu::Update() {
    // Scaled by frame time to keep the speed independent of the frame rate: at 50 degrees per
    // second, a frame of 0.02 s turns it by 1 degree. The minus sign makes the turn clockwise.
    if (startRotation && circleTubeOpener) circleTubeOpener->transform.Rotate(-rotationSpeed * Time::deltaTime);
    // The back key works as a toggle: it opens the exit confirmation, and pressed again it closes
    // it.
    if (Input::GetBackKeyDown()) {
        if (GameIsPaused)
            Resume();
        else
            Pause();
    }
}

void MainMenu::StartGame() {
    MenuActions::Click();
    // Kept in a local so that the overlay and the coroutine agree on the target even though the
    // key changes in between. The key is written when the story starts, not when it ends, so a
    // player who leaves it early goes straight to the episode selection next time, unless the key
    // has been cleared.
    const bool storyDone = Settings::GetString("Story") == "Done";
    ScreenChange::SwapOverlays(transitionEffect, transitionExitEffect, storyDone ? "EpisodeSelection" : "Story 1");
    if (storyDone) {
        StartCoroutine(WaitLoadEpisodeSelection());
    } else {
        Settings::SetString("Story", "Done");
        StartCoroutine(WaitLoadStory());
    }
}

void MainMenu::SettingsGame() {
    MenuActions::Click();
    MenuActions::Show(SettingsUI);
}

void MainMenu::SettingsClose() {
    MenuActions::Click();
    MenuActions::Hide(SettingsUI);
}

// Reads the switch as it stands after the player's tap. The setting is stored before the music
// starts or the sounds stop.
void MainMenu::Toggle_Music() {
    if (!toggleMusic) return;
    if (toggleMusic->IsOn()) {
        Settings::SetString("Music", "on");
        if (AudioManager* audio = AudioManager::instance) audio->Play("GameMusic");
    } else {
        Settings::SetString("Music", "off");
        MenuActions::StopAllSounds();
    }
}

// Only stores the choice; a sound already playing is not stopped here.
void MainMenu::Toggle_Sound() {
    if (!toggleSound) return;
    Settings::SetString("Sound", toggleSound->IsOn() ? "on" : "off");
}

void MainMenu::DeleteUIPause() {
    MenuActions::Click();
    MenuActions::Show(deleteAllUI);
}

void MainMenu::DeleteUIPResume() {
    MenuActions::Click();
    MenuActions::Hide(deleteAllUI);
}

void MainMenu::ResetScore() {
    MenuActions::Click();
    FirstRun::ResetProgress();
    StartCoroutine(WaitLoadThisScene());
    ScreenChange::SwapOverlays(transitionEffect, transitionExitEffect);
}

// GameIsPaused must change together with the panel, here and in Resume, since the back key relies
// on it to pick between the two.
void MainMenu::Pause() {
    MenuActions::Click();
    MenuActions::Show(pauseExitUI);
    GameIsPaused = true;
}

void MainMenu::Resume() {
    MenuActions::Click();
    MenuActions::Hide(pauseExitUI);
    GameIsPaused = false;
}

void MainMenu::ExitGame() {
    MenuActions::Click();
    ScreenChange::SwapOverlays(transitionEffect, transitionExitEffect);
    StartCoroutine(WaitLoadExit());
}

Sequence MainMenu::WaitLoadEpisodeSelection() {
    co_await WaitForSeconds{1.0f};
    ScreenChange::Load("EpisodeSelection", transitionEffect, transitionExitEffect);
}

Sequence MainMenu::WaitLoadStory() {
    co_await WaitForSeconds{1.0f};
    ScreenChange::Load("Story 1", transitionEffect, transitionExitEffect);
}

Sequence MainMenu::WaitLoadExit() {
    co_await WaitForSeconds{1.0f};
    Engine::Get().Quit();
}

// Splits the usual second into two halves: the record holder is destroyed after 0.5 s and the
// scene loads at 1.0 s. The destruction has to come first, so that the old holder is gone by the
// time the menu starts again.
Sequence MainMenu::WaitLoadThisScene() {
    co_await WaitForSeconds{0.5f};
    // The reloaded menu's own holder then becomes the single instance, with a fresh record.
    if (DataManager* holder = DataManager::instance) GameObject::Destroy(holder->gameObject);
    co_await WaitForSeconds{0.5f};
    ScreenChange::Load(Engine::Get().ActiveSceneIndex(), transitionEffect, transitionExitEffect);
}

} // namespace mz
