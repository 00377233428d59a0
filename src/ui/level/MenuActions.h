#pragma once
// The small steps every menu shares: the click sound, showing and hiding panels, stopping all sounds.
#include "platform/core/GameObject.h"

namespace mz {

class MenuActions {
public:
    // "ButtonClickSound" when the sound switch is on.
    static void Click();
    static void Show(GameObject* obj);
    static void Hide(GameObject* obj);
    static void StopAllSounds();
};

} // namespace mz
