/*
 * Builds a circle collider's shape from its radius and offset, and rebuilds it when the radius
 * changes.
 */
#include "platform/physics/CircleCollider2D.h"

#include <box2d/box2d.h>

#include "platform/physics/PhysicsWorldImpl.h"

namespace mz {

void CircleCollider2D::SetRadius(float r) {
    if (radius == r) return;
    radius = r;
    Refresh();
}

void CircleCollider2D::CreateFixtures(const Frame& frame, b2FixtureDef& def) {
    const float r = radius * frame.RadiusScale();
    // Written as a negated comparison so that a NaN radius is refused too. Radius 0.5 with scale
    // (2, -3) gives 1.5 and passes.
    if (!(r >= b2_linearSlop)) {
        WarnShape("circle radius " + std::to_string(radius) + " is too small; no shape");
        return;
    }
    b2CircleShape shape;
    shape.m_p = ToB2(frame.Map(Offset()));
    shape.m_radius = r;
    AddFixture(def, shape);
}

} // namespace mz
