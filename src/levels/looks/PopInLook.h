#pragma once
// A star landing on the level-complete panel: each time it is shown it waits a moment, then pops
// from nothing to a little too big and settles at its size.
#include "platform/core/GameObject.h"

namespace mz {

class PopInLook : public Component {
public:
    // Seconds before the pop starts, and seconds it lasts.
    float delay = 0.0f;
    float seconds = 0.35f;
    // Scale at the top of the pop.
    float overshoot = 1.2f;

    void OnEnable() override;
    void LateUpdate() override;

private:
    void Pose();
    float clock = 0.0f;
};

} // namespace mz
