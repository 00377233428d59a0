#pragma once
// Put beside a control that leads to a scene: while that scene is not built yet (named in the
// scene list, but the game cannot load it), the control shows its locked look (a padlock and
// "COMING SOON") instead of its own, and never reacts, so it cannot bounce the player back. Checked
// every frame, after the screen's own start has set the control up.
#include <string>

#include "platform/core/GameObject.h"

namespace mz {

class Selectable;

class LockedUntilBuilt : public Component {
public:
    Ref<Selectable> control;
    // The scene the control leads to.
    std::string scene;
    // Shown over the control while it is locked.
    Ref<GameObject> lockedLook;

    void Start() override;
    void Update() override;

    bool Locked() const { return locked; }

private:
    void Apply();

    bool locked = false;
};

} // namespace mz
