/*
 * On start it reloads the progress record, opens the buttons, draws the stars and counts the
 * scored levels; the completion check relies on that count and so has to come last. The record's
 * fields are reached through member pointers in the rules, which lets the same code serve each
 * episode. Every way out starts the overlays first and loads the next scene from a coroutine one
 * second later.
 */
#include "ui/frontend/LevelSelectionMenu.h"

#include <algorithm>

#include "core/DataManager.h"
#include "core/SoundSwitch.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/storage/Settings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/frontend/ScreenChange.h"
#include "ui/level/MenuActions.h"

namespace mz {

void LevelSelectionMenu::Start() {
    if (DataManager* data = DataManager::instance) data->LoadGameData();
    SoundSwitch::PlayMusic("GameMusic");
    OpenLevelButtons();
    ShowStars();
    CountFinishedLevels();
    Log::Info(rules.countLogText + std::to_string(levelIDs));
    CompleteEpisodeOnce();
}

void LevelSelectionMenu::Update() {
    if (Input::GetBackKeyDown()) BackButton();
}

void LevelSelectionMenu::OpenLevelButtons() {
    for (std::size_t k = 0; k < buttons.size(); ++k) {
        if (buttons[k]) buttons[k]->interactable = true;
        // Labels count from 1, so entry 0 reads "1"; the text list may be shorter than the button
        // list.
        if (k < levelTexts.size() && levelTexts[k]) levelTexts[k]->text = std::to_string(k + 1);
    }
}

// Zero hides the picture, and 1 to 3 choose a sprite by value - 1, so 2 gives star2. Any other
// value leaves the picture as the scene set it up. Entries without a matching record value are
// left alone as well.
void LevelSelectionMenu::ShowStars() {
    DataManager* data = DataManager::instance;
    if (!data) return;
    const auto& earned = data->*rules.stars;
    const std::string* pictures[] = {&star1, &star2, &star3};
    for (std::size_t k = 0; k < stars.size() && k < earned.size(); ++k) {
        Image* image = stars[k];
        if (!image) continue;
        int value = earned[k];
        if (value == 0)
            image->SetEnabled(false);
        else if (value >= 1 && value <= 3)
            image->sprite = *pictures[value - 1];
    }
}

// Adds to levelIDs without resetting it, so a second call would count the same levels twice. A
// best score of exactly 0 means the level does not count as finished.
void LevelSelectionMenu::CountFinishedLevels() {
    DataManager* data = DataManager::instance;
    if (!data) return;
    const auto& best = data->*rules.bestScores;
    const std::size_t count = std::min(buttons.size(), best.size());
    for (std::size_t k = 0; k < count; ++k)
        if (best[k] != 0.0f) ++levelIDs;
}

// The count must equal levelsPerEpisode exactly, and it cannot exceed the number of buttons, so a
// scene with fewer buttons never celebrates. The key is written last: if there is no record to
// update, the method returns before that and a later visit can still celebrate.
void LevelSelectionMenu::CompleteEpisodeOnce() {
    if (Settings::GetString(rules.completionKey) == "Display" || levelIDs != levelsPerEpisode) return;
    DataManager* data = DataManager::instance;
    if (!data) return;
    data->EpisodesUnlocked = rules.episodesUnlockedAtCompletion;
    if (rules.nextEpisodeCounter) data->*rules.nextEpisodeCounter = 1;
    rules.save(*data);
    Log::Info("Episodes Unlock: " + std::to_string(data->EpisodesUnlocked));
    MenuActions::Show(CongratsLevelCompleteUI);
    Settings::SetString(rules.completionKey, "Display");
}

void LevelSelectionMenu::Leave(const std::string& nextScene) {
    MenuActions::Click();
    ScreenChange::SwapOverlays(transitionEffect, transitionExitEffect, nextScene);
}

void LevelSelectionMenu::LoadLevel(int levelIndex) {
    Leave(rules.levelScenePrefix + std::to_string(levelIndex));
    StartCoroutine(WaitLoadLevelScene(levelIndex));
}

void LevelSelectionMenu::Tutorial() {
    Leave(rules.tutorialScene);
    StartCoroutine(WaitLoadTutorial());
}

void LevelSelectionMenu::LockerDirect() {
    Leave("Locker");
    StartCoroutine(WaitLoadLocker());
}

void LevelSelectionMenu::BackButton() {
    Leave("EpisodeSelection");
    StartCoroutine(WaitLoadEpisodeSelection());
}

// Takes the name by value on purpose: the coroutine resumes a second later, when a temporary
// string such as the one built for a level would already be gone if it were held by reference.
Sequence LevelSelectionMenu::WaitLoad(std::string scene) {
    co_await WaitForSeconds{1.0f};
    ScreenChange::Load(scene, transitionEffect, transitionExitEffect);
}

Sequence LevelSelectionMenu::WaitLoadLevelScene(int levelIndexHold) {
    return WaitLoad(rules.levelScenePrefix + std::to_string(levelIndexHold));
}

Sequence LevelSelectionMenu::WaitLoadTutorial() { return WaitLoad(rules.tutorialScene); }

Sequence LevelSelectionMenu::WaitLoadLocker() { return WaitLoad("Locker"); }

Sequence LevelSelectionMenu::WaitLoadEpisodeSelection() { return WaitLoad("EpisodeSelection"); }

} // namespace mz
