#pragma once
// An anchor of episode 2 that shuttles left and right along its beam, carrying the hanging
// face-mask box. Two probes look straight down for the beam ahead; where a probe finds nothing the
// anchor turns back. Every anchor stands still once the box is freed or the level ends.
#include "platform/core/GameObject.h"
#include "platform/core/ProcessFlags.h"

namespace mz {

class MovingAnchor : public Component {
public:
    float speed = 1.0f;    // world units per second
    float distance = 0.5f; // length of the downward probe rays, world units
    // Every moving anchor stands still while this is true.
    MZ_LEVEL_FLAG(MovingAnchor, stopMovingAnchor, false);
    bool movingRight = true;
    Ref<GameObject> beamDetectionL;
    Ref<GameObject> beamDetectionR;

    void Update() override;

private:
    // Whether the ray from the probe straight down meets a collider.
    bool BeamBelow(const GameObject* probe) const;
};

} // namespace mz
