#pragma once
// Fades what its object draws from one alpha to another each time the object is shown: the entry
// overlay clearing away as a level opens, the exit overlay covering the screen as it leaves.
#include "levels/looks/LookAlpha.h"
#include "platform/core/GameObject.h"

namespace mz {

class FadeLook : public Component {
public:
    // Fractions of the drawing's own alpha at the start and at the end of the fade.
    float from = 1.0f;
    float to = 0.0f;
    // Length of the fade, seconds.
    float seconds = 0.5f;
    // Runs on real time, so a fade started while the game is frozen still plays.
    bool unscaled = true;

    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;
    // 0 at the start of the fade, 1 once it is over.
    float Progress() const;

private:
    LookAlpha alpha;
    float clock = 0.0f;
};

} // namespace mz
