#pragma once
// The small steps every menu shares: the click sound, showing and hiding panels, stopping all sounds.
#include <string>

#include "platform/core/GameObject.h"

namespace mz {

class MenuActions {
public:
    // "ButtonClickSound" when the sound switch is on.
    static void Click();
    static void Show(GameObject* obj);
    static void Hide(GameObject* obj);
    static void StopAllSounds();
    // A screen has begun to change scene: from now until the next scene is there the back key does
    // nothing, so it cannot pause or reopen a panel over the change and freeze it. When the next
    // scene is named, its pictures start getting ready during the transition (a wrong or empty
    // name only loses that head start).
    static void BeginSceneChange(const std::string& nextScene = {});
    // The change was called off (the scene was refused): the back key works again.
    static void CallOffSceneChange();
    static bool SceneChangeUnderway();
    // Asks the engine for the scene; a refused scene calls the change off.
    static void LoadScene(const std::string& name);
    static void LoadScene(int index);
};

} // namespace mz
