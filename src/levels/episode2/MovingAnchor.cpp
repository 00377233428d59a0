/*
 * Shuttles the anchor by stepping it each frame and then casting a ray down from the leading
 * probe; a miss reverses it. `at` holds the intended position, which can run ahead of the
 * transform while the physics carries a kinematic body.
 */
#include "levels/episode2/MovingAnchor.h"

#include "platform/core/Time.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace mz {

void MovingAnchor::Start() {
    body = GetComponent<Rigidbody2D>();
    at = transform().Position();
}

bool MovingAnchor::BeamBelow(const GameObject* probe) const {
    // The probes ride on the anchor; the body reaches `at` in the coming physics step.
    const Vec2 lag = at - transform().Position();
    const Vec2 from = (probe ? probe->transform.Position() : transform().Position()) + lag;
    return static_cast<bool>(Physics2D::Raycast(from, Vec2{0.0f, -1.0f}, distance));
}

void MovingAnchor::Move(float dx) {
    // In the anchor's own orientation.
    at = at + transform().Right() * dx;
    if (Rigidbody2D* b = body.Get(); b && b->bodyType() == BodyType::Kinematic)
        b->MovePosition(at);
    else
        transform().SetPosition(at);
}

void MovingAnchor::Update() {
    const float step = speed * Time::deltaTime;
    if (movingRight) {
        if (MovingAnchor::stopMovingAnchor) return;
        Move(step);
        if (BeamBelow(beamDetectionR.Get())) return;
        // No return here: the left step below runs in the same frame and takes back the step that
        // overshot.
        movingRight = false;
    }
    if (MovingAnchor::stopMovingAnchor) return;
    Move(-step);
    if (!BeamBelow(beamDetectionL.Get())) movingRight = true;
}

} // namespace mz
