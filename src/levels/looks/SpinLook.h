#pragma once
// Turns its object steadily about the axis out of the screen (a spark, a dust puff).
#include "platform/core/GameObject.h"

namespace mz {

class SpinLook : public Component {
public:
    // Degrees per second, counter-clockwise; negative turns clockwise.
    float degreesPerSecond = 90.0f;

    void LateUpdate() override;
};

} // namespace mz
