#include "levels/episode2/MovingAnchor.h"

#include "platform/core/Time.h"
#include "platform/physics/Physics2D.h"

namespace mz {

bool MovingAnchor::BeamBelow(const GameObject* probe) const {
    const Vec2 from = probe ? probe->transform.Position() : transform().Position();
    return static_cast<bool>(Physics2D::Raycast(from, Vec2{0.0f, -1.0f}, distance));
}

void MovingAnchor::Update() {
    const float step = speed * Time::deltaTime;
    if (movingRight) {
        if (MovingAnchor::stopMovingAnchor) return;
        transform().Translate(Vec2{step, 0.0f});
        if (BeamBelow(beamDetectionR.Get())) return;
        movingRight = false;
    }
    if (MovingAnchor::stopMovingAnchor) return;
    transform().Translate(Vec2{-step, 0.0f});
    if (!BeamBelow(beamDetectionL.Get())) movingRight = true;
}

} // namespace mz
