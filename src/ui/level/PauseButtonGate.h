#pragma once
// Greys out the level's pause button once the level has ended (the episode's pause block is set),
// so it no longer looks pressable under the end-of-level panels.
#include "platform/core/GameObject.h"

namespace mz {

class Selectable;

class PauseButtonGate : public Component {
public:
    Ref<Selectable> pauseButton;
    // The episode's pause-block flag (RedButton::disablePausing, ...).
    const bool* pauseBlock = nullptr;

    void LateUpdate() override;
};

} // namespace mz
