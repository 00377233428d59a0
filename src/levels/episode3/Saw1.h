#pragma once
// A spinning saw that rides on top of its beam, patrolling to and fro: it reverses where its probe
// on the side it heads to no longer finds the beam below.
#include "platform/core/GameObject.h"

namespace mz {

class Saw1 : public Component {
public:
    float speed = 1.0f;    // world units per second
    float distance = 0.6f; // length of the downward probes, world units
    Ref<GameObject> beamDetectionL;
    Ref<GameObject> beamDetectionR;
    Ref<GameObject> sawRotate;
    float rotationSpeed = 360.0f; // degrees per second

    void Update() override;
    bool MovingRight() const { return movingRight; }

private:
    bool movingRight = true;
    bool startRotation = true;
};

} // namespace mz
