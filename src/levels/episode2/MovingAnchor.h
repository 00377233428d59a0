#pragma once
// An anchor of episode 2 that shuttles left and right along its beam, carrying the hanging
// face-mask box. Two probes look straight down for the beam ahead; where a probe finds nothing the
// anchor turns back. Every anchor stands still once the box is freed or the level ends.
#include "platform/core/GameObject.h"
#include "platform/core/ProcessFlags.h"

namespace mz {

class Rigidbody2D;

class MovingAnchor : public Component {
public:
    float speed = 1.0f;    // world units per second
    float distance = 0.5f; // length of the downward probe rays, world units
    // Every moving anchor stands still while this is true.
    MZ_LEVEL_FLAG(MovingAnchor, stopMovingAnchor, false);
    bool movingRight = true;
    Ref<GameObject> beamDetectionL;
    Ref<GameObject> beamDetectionR;

    void Start() override;
    void Update() override;

private:
    // Moves the anchor along its own x by dx world units; a kinematic anchor is carried there by
    // the physics in the coming step, so the box on its hinge follows smoothly.
    void Move(float dx);
    // Whether the ray from the probe straight down meets a collider.
    bool BeamBelow(const GameObject* probe) const;

    Ref<Rigidbody2D> body;
    Vec2 at{}; // where the anchor is going, world units
};

} // namespace mz
