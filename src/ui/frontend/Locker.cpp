/*
 * Stored strings decide what this screen shows: the item keys select pictures or outlines at
 * start, and two "DisplayOnce" keys limit the automatic hints to one time each. Opening and
 * closing swap the door with the two buttons, and the door's state in turn decides whether the
 * info panel includes the finger hint. The panel's texts are chosen anew each time from the number
 * of items earned.
 */
#include "ui/frontend/Locker.h"

#include "core/DataManager.h"
#include "core/SoundSwitch.h"
#include "platform/input/Input.h"
#include "platform/storage/Settings.h"
#include "ui/frontend/ScreenChange.h"
#include "ui/level/MenuActions.h"

namespace mz {
namespace {

// Lets a scene leave any of the objects unassigned; a missing one is skipped.
void SetShown(GameObject* obj, bool on) {
    if (obj) obj->SetActive(on);
}

} // namespace

int Locker::ItemsEarned() {
    int earned = 0;
    for (const char* key : itemKeys)
        if (Settings::GetString(key) == "Display") ++earned;
    return earned;
}

void Locker::Start() {
    if (DataManager* data = DataManager::instance) data->LoadGameData();
    if (Settings::GetString("FingerTapLockerAppearance") != "DisplayOnce") {
        Settings::SetString("FingerTapLockerAppearance", "DisplayOnce");
        SetShown(infoUI, true);
        SetShown(fingerTap, true);
        SetShown(tapText, true);
    }
    // Both arrays are indexed together with itemKeys, so their order must match it: index 1 is the
    // face mask in all three. An item not yet earned is skipped and keeps the state the scene gave
    // it.
    GameObject* items[] = {handSanitizer, faceMask, faceShield, coverAllSuit};
    GameObject* outlines[] = {dottedHandSanitizer, dottedFaceMask, dottedFaceShield, dottedCoverAllSuit};
    for (std::size_t i = 0; i < itemKeys.size(); ++i) {
        if (Settings::GetString(itemKeys[i]) != "Display") continue;
        SetShown(items[i], true);
        SetShown(outlines[i], false);
    }
}

void Locker::Update() {
    if (Input::GetBackKeyDown()) BackButton();
}

void Locker::OpenLocker() {
    SoundSwitch::PlayEffect("LockerOpenSound");
    SetShown(lockerDoor, false);
    SetShown(lockerButtonOpen, false);
    SetShown(lockerButtonClose, true);

    bool showEmpty = false;
    bool showNotEmpty = false;
    // Read before the key is written below, because afterwards every opening would look like a
    // later one. On the first opening with one item earned, showEmpty is false and showNotEmpty
    // true; on later openings both stay false and the panel is closed.
    const bool firstOpening = Settings::GetString("EmptyLockerAppearance") != "DisplayOnce";
    if (firstOpening) {
        Settings::SetString("EmptyLockerAppearance", "DisplayOnce");
        SetShown(infoUI, true);
        showEmpty = ItemsEarned() == 0;
        showNotEmpty = !showEmpty;
    } else {
        SetShown(infoUI, false);
    }
    SetShown(emptyLockerText, showEmpty);
    // The hints point at a closed locker, so they go away on each opening, first or not.
    SetShown(fingerTap, false);
    SetShown(tapText, false);
    SetShown(lockerNotEmptyText, showNotEmpty);
    SetShown(completePPEText, false);
}

void Locker::CloseLocker() {
    SoundSwitch::PlayEffect("LockerCloseSound");
    SetShown(lockerDoor, true);
    SetShown(lockerButtonOpen, true);
    SetShown(lockerButtonClose, false);
}

void Locker::InfoButton() {
    MenuActions::Click();
    SetShown(infoUI, true);
    const int earned = ItemsEarned();
    // All four keys are needed for the complete text; with three earned, the next branch shows the
    // not-empty text instead.
    if (earned == static_cast<int>(itemKeys.size())) {
        SetShown(lockerNotEmptyText, false);
        SetShown(completePPEText, true);
        SetShown(tapText, false);
        SetShown(emptyLockerText, false);
    } else if (earned > 0) {
        SetShown(lockerNotEmptyText, true);
        SetShown(completePPEText, false);
        SetShown(tapText, false);
        SetShown(emptyLockerText, false);
    } else {
        SetShown(fingerTap, false);
        SetShown(tapText, false);
        SetShown(emptyLockerText, true);
        SetShown(lockerNotEmptyText, false);
        SetShown(completePPEText, false);
    }
    // Has the last word on the finger hint and its text, overriding what the branches above set:
    // they show only while the door is active. With no door assigned the locker counts as open.
    const bool closed = lockerDoor && lockerDoor->ActiveSelf();
    SetShown(fingerTap, closed);
    SetShown(tapText, closed);
}

void Locker::closeInfoUI() { SetShown(infoUI, false); }

void Locker::BackButton() {
    MenuActions::Click();
    ScreenChange::SwapOverlays(transitionEffect, transitionExitEffect, "EpisodeSelection");
    StartCoroutine(WaitLoadEpisodeMenu());
}

// The second of waiting gives the exit overlay time to play before the scene is replaced.
Sequence Locker::WaitLoadEpisodeMenu() {
    co_await WaitForSeconds{1.0f};
    ScreenChange::Load("EpisodeSelection", transitionEffect, transitionExitEffect);
}

} // namespace mz
