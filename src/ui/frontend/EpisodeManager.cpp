/*
 * Runs the episode screen as an elevator whose current floor is elevatorNum. A trip hides the
 * episode panels, changes the number, shows the doors and locks both switches; WaitElevator then
 * opens the doors, unlocks the switches that still lead somewhere and shows the panel of the
 * floor. The ways out of the screen share a pattern: Leave plays the click and swaps the overlays,
 * and a sequence started next to it loads the scene a second later.
 */
#include "ui/frontend/EpisodeManager.h"

#include <string>

#include "core/DataManager.h"
#include "core/SoundSwitch.h"
#include "platform/input/Input.h"
#include "platform/storage/Settings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "ui/frontend/ScreenChange.h"
#include "ui/level/MenuActions.h"

namespace mz {
namespace {

void SetInteractable(Button* button, bool on) {
    if (button) button->interactable = on;
}

} // namespace

void EpisodeManager::Start() {
    if (DataManager* data = DataManager::instance) data->LoadGameData();
    SoundSwitch::PlayMusic("GameMusic");
    // The marker is stored on the first visit, so the panel opens by itself only while it is
    // absent; later InfoButton brings it up.
    if (Settings::GetString("FingerTapEpisodeAppearance") != "DisplayOnce") {
        Settings::SetString("FingerTapEpisodeAppearance", "DisplayOnce");
        MenuActions::Show(infoUI);
    }

    ShowFloorNumber();
    MenuActions::Show(elevatorDoor);
    SoundSwitch::PlayEffect("ElevatorSound");
    SetInteractable(elevatorButtonUp, false);
    StartCoroutine(WaitElevatorUp());
    StartCoroutine(WaitElevatorDown());

    // Everything is locked and blanked first, then the first playableEpisodes entries are opened.
    // The size checks allow for lists shorter than that count.
    for (auto& button : EPButtons) SetInteractable(button, false);
    for (auto& label : EPTexts)
        if (label) label->text.clear();
    for (int i = 0; i < playableEpisodes; ++i) {
        if (i < static_cast<int>(EPButtons.size())) SetInteractable(EPButtons[i], true);
        if (i < static_cast<int>(EPTexts.size()) && EPTexts[i]) EPTexts[i]->text = "PLAY";
    }

    // Makes the opening trip, so the floor shown first is one above the initial elevatorNum,
    // limited to floors.
    ButtonClickDown();
}

void EpisodeManager::Update() {
    if (Input::GetBackKeyDown()) BackButton();
}

// Going down raises the number. At the last floor it stays at floors, and the doors still close
// and open again.
void EpisodeManager::ButtonClickDown() {
    DisableAllButtons();
    ++elevatorNum;
    if (elevatorNum >= floors) {
        elevatorNum = floors;
        SetInteractable(elevatorButtonDown, false);
    }
    ShowFloorNumber();
    MenuActions::Show(elevatorDoor);
    SoundSwitch::PlayEffect("ElevatorSound");
    StartCoroutine(WaitElevatorDown());
    // Comes last so that both switches are locked during the trip, whatever the clamp above did;
    // WaitElevator unlocks them.
    DisableAllSwitch();
}

// The mirror of ButtonClickDown: from floor 2 it goes to 1, and from 1 it stays there.
void EpisodeManager::ButtonClickUp() {
    DisableAllButtons();
    --elevatorNum;
    if (elevatorNum <= 1) {
        elevatorNum = 1;
        SetInteractable(elevatorButtonUp, false);
    }
    ShowFloorNumber();
    MenuActions::Show(elevatorDoor);
    SoundSwitch::PlayEffect("ElevatorSound");
    StartCoroutine(WaitElevatorUp());
    DisableAllSwitch();
}

// Only announces the change; the caller must also start the sequence that loads the same scene.
void EpisodeManager::Leave(const std::string& nextScene) {
    MenuActions::Click();
    ScreenChange::SwapOverlays(transitionEffect, transitionExitEffect, nextScene);
}

void EpisodeManager::LoadTutorialEpisode(int episode) {
    const std::string ep = std::to_string(episode);
    // With episode 2 this names "TutorialEP2" until "TutorialEpisode2" holds "Done", then
    // "LevelSelectionEP2". The setting is only read here: writing it now would make the second
    // test, after the wait, choose a different scene from the one announced.
    Leave((Settings::GetString("TutorialEpisode" + ep) != "Done" ? "TutorialEP" : "LevelSelectionEP") + ep);
    StartCoroutine(WaitLoadTutorialEpisode(episode));
}

void EpisodeManager::Story() {
    Leave("Story 1");
    StartCoroutine(WaitLoadStory());
}

void EpisodeManager::Locker() {
    Leave("Locker");
    StartCoroutine(WaitLoadLocker());
}

void EpisodeManager::BackButton() {
    Leave("MainMenu");
    StartCoroutine(WaitLoadMainMenu());
}

void EpisodeManager::InfoButton() { MenuActions::Show(infoUI); }

void EpisodeManager::CloseInfoUI() { MenuActions::Hide(infoUI); }

void EpisodeManager::DisableAllButtons() {
    MenuActions::Hide(episode1);
    MenuActions::Hide(episode2);
    MenuActions::Hide(episode3);
    MenuActions::Hide(episode4);
}

void EpisodeManager::DisableAllSwitch() {
    SetInteractable(elevatorButtonUp, false);
    SetInteractable(elevatorButtonDown, false);
}

void EpisodeManager::EnableAllSwitch() {
    SetInteractable(elevatorButtonUp, true);
    SetInteractable(elevatorButtonDown, true);
}

void EpisodeManager::ElevatorTextandNumber() {
    // Indexed up to floors - 1 below, so floors must not exceed these four entries.
    GameObject* floorsByNumber[] = {episode1, episode2, episode3, episode4};
    // A number outside the range leaves the panels as they are.
    if (elevatorNum < 1 || elevatorNum > floors) return;
    for (int i = 0; i < floors; ++i) {
        if (i + 1 == elevatorNum)
            MenuActions::Show(floorsByNumber[i]);
        else
            MenuActions::Hide(floorsByNumber[i]);
    }
}

void EpisodeManager::ShowFloorNumber() {
    if (elevatorText) elevatorText->text = std::to_string(elevatorNum);
}

Sequence EpisodeManager::WaitElevatorUp() { return WaitElevator(); }

Sequence EpisodeManager::WaitElevatorDown() { return WaitElevator(); }

// The floor is read after the wait, so the switches and the panel follow the number at the trip's
// end. Floor 1 unlocks only the down switch, the last floor only the up switch.
Sequence EpisodeManager::WaitElevator() {
    co_await WaitForSeconds{tripSeconds};
    MenuActions::Hide(elevatorDoor);
    if (elevatorNum > 1) SetInteractable(elevatorButtonUp, true);
    if (elevatorNum < floors) SetInteractable(elevatorButtonDown, true);
    ElevatorTextandNumber();
}

// The sequence keeps the pointer, not the text, across the wait, so scene must outlive it; the
// callers pass string literals.
Sequence EpisodeManager::WaitLoad(const char* scene) {
    co_await WaitForSeconds{1.0f};
    ScreenChange::Load(scene, transitionEffect, transitionExitEffect);
}

Sequence EpisodeManager::WaitLoadMainMenu() { return WaitLoad("MainMenu"); }

Sequence EpisodeManager::WaitLoadStory() { return WaitLoad("Story 1"); }

Sequence EpisodeManager::WaitLoadLocker() { return WaitLoad("Locker"); }

Sequence EpisodeManager::WaitLoadTutorialEpisode(int episode) {
    co_await WaitForSeconds{1.0f};
    const std::string ep = std::to_string(episode);
    const std::string key = "TutorialEpisode" + ep;
    if (Settings::GetString(key) != "Done") {
        // Written as the tutorial is about to load, not when it is completed, so leaving it early
        // still leads to the level selection on the next visit.
        Settings::SetString(key, "Done");
        ScreenChange::Load("TutorialEP" + ep, transitionEffect, transitionExitEffect);
    } else {
        ScreenChange::Load("LevelSelectionEP" + ep, transitionEffect, transitionExitEffect);
    }
}

} // namespace mz
