#include "ui/level/MenuActions.h"

#include "core/AudioManager.h"
#include "core/SoundSwitch.h"

namespace mz {

void MenuActions::Click() { SoundSwitch::PlayEffect("ButtonClickSound"); }

void MenuActions::Show(GameObject* obj) {
    if (obj) obj->SetActive(true);
}

void MenuActions::Hide(GameObject* obj) {
    if (obj) obj->SetActive(false);
}

void MenuActions::StopAllSounds() {
    if (AudioManager* audio = AudioManager::instance) audio->StopPlayingAll();
}

} // namespace mz
