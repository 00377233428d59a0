#pragma once
// One bubble rising in the disinfectant tank: it drifts up from where it was placed, fading in
// and out, and starts again from the bottom, forever. Several with different phases make the
// tank fizz.
#include "levels/looks/LookAlpha.h"
#include "platform/core/GameObject.h"

namespace mz {

class BubbleLook : public Component {
public:
    // World units risen in one cycle, and seconds per cycle.
    float rise = 0.5f;
    float period = 1.6f;
    // Fraction of a cycle this bubble starts at.
    float phase = 0.0f;
    // Sideways sway, world units.
    float sway = 0.05f;

    void Awake() override;
    void LateUpdate() override;

private:
    LookAlpha alpha;
    Vec2 base{};
    float clock = 0.0f;
};

} // namespace mz
