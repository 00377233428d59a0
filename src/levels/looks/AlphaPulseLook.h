#pragma once
// Makes what its object draws breathe between two alphas (the red vignette of the low-time warning,
// the tap-to-start prompt).
#include "levels/looks/LookAlpha.h"
#include "platform/core/GameObject.h"

namespace mz {

class AlphaPulseLook : public Component {
public:
    // Fractions of the drawing's own alpha.
    float low = 0.6f;
    float high = 1.0f;
    // Seconds of one full pulse.
    float period = 0.8f;

    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;

private:
    LookAlpha alpha;
    float clock = 0.0f;
};

} // namespace mz
