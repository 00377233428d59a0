#pragma once
// A gentle, endless scale pulse for decoration and hints: the finger hint's tap, the logo's
// breathing, a glowing light.
#include "platform/core/GameObject.h"

namespace mz {

class PulseLook : public Component {
public:
    // Fraction the scale swings by (0.1 = from 0.9 to 1.0 of the base scale).
    float amount = 0.1f;
    // Pulses per second.
    float frequency = 1.5f;

    void Start() override;
    void LateUpdate() override;

private:
    Vec2 baseScale{1.0f, 1.0f};
    float clock = 0.0f;
};

} // namespace mz
