#pragma once
// The virus's idle menace: a slow sway of up to ten degrees either way and a squash and stretch,
// on the virus's body picture.
#include "platform/core/GameObject.h"

namespace mz {

class VirusWobbleLook : public Component {
public:
    // Degrees either way.
    float sway = 10.0f;
    // Seconds of one sway.
    float period = 2.4f;
    // Fraction the body squashes and stretches by.
    float squash = 0.06f;

    void Awake() override;
    void LateUpdate() override;

private:
    Vec2 baseScale{1.0f, 1.0f};
    float clock = 0.0f;
};

} // namespace mz
