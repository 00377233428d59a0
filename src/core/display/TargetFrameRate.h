#pragma once
// Holds the game at 60 frames a second with the costly display features off: no vertical sync,
// no anti-aliasing, no shadows, and a screen that never dims or sleeps.
#include "platform/core/Component.h"

namespace mz {

class TargetFrameRate : public Component {
public:
    void Start() override;
    void Update() override;

private:
    // Frames per second.
    int target = 60;
};

} // namespace mz
