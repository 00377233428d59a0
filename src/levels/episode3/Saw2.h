#pragma once
// A spinning saw that hangs below its beam, patrolling to and fro: it starts to the left and
// reverses where its probe on the side it heads to no longer finds the beam above.
#include "platform/core/GameObject.h"

namespace mz {

class Saw2 : public Component {
public:
    float speed = 1.0f;    // world units per second
    float distance = 0.6f; // length of the upward probes, world units
    Ref<GameObject> beamDetectionL;
    Ref<GameObject> beamDetectionR;
    Ref<GameObject> sawRotate;
    float rotationSpeed = 360.0f; // degrees per second

    void Update() override;
    bool MovingLeft() const { return movingLeft; }

private:
    bool movingLeft = true;
    bool startRotation = true;
};

} // namespace mz
