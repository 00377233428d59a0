#pragma once
// How every front-end screen leaves: the entry overlay is hidden and the exit overlay shown at
// once, and the next scene is asked for a moment later. A scene that is in the list but not
// available yet is refused by the engine (and traced); the overlays are then put back, so the
// player stays on a screen that still works instead of a covered one.
#include <string>

#include "platform/core/GameObject.h"

namespace mz {

class ScreenChange {
public:
    // Hides the entry overlay and shows the exit overlay (either may be null); the change has
    // begun, so the back key is ignored until the next scene is there, and the next scene's
    // pictures, when it is named, get ready while the exit overlay plays.
    static void SwapOverlays(GameObject* transitionEffect, GameObject* transitionExitEffect, const std::string& nextScene = {});
    // Asks for the scene; when the engine refuses it, the overlays go back to the entry state and
    // the back key works again.
    // True when the load was accepted.
    static bool Load(const std::string& scene, GameObject* transitionEffect, GameObject* transitionExitEffect);
    static bool Load(int sceneIndex, GameObject* transitionEffect, GameObject* transitionExitEffect);
    // True when the scene is in the list and the game can build it.
    static bool Available(const std::string& scene);
};

} // namespace mz
