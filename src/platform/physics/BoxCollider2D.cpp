/*
 * Builds a box collider's polygon from its size and offset, and rebuilds it when the size changes.
 */
#include "platform/physics/BoxCollider2D.h"

#include <box2d/box2d.h>

#include "platform/physics/PhysicsWorldImpl.h"

namespace mz {

void BoxCollider2D::SetSize(Vec2 s) {
    if (size == s) return;
    size = s;
    Refresh();
}

void BoxCollider2D::CreateFixtures(const Frame& frame, b2FixtureDef& def) {
    const Vec2 half = size * 0.5f;
    const Vec2 corners[4] = {Offset() + Vec2{-half.x, -half.y}, Offset() + Vec2{half.x, -half.y},
                             Offset() + Vec2{half.x, half.y}, Offset() + Vec2{-half.x, half.y}};
    b2Vec2 mapped[4];
    // Each corner is mapped by itself, so a turned child under an unevenly scaled parent gets its
    // slanted outline.
    for (int i = 0; i < 4; ++i) mapped[i] = ToB2(frame.Map(corners[i]));
    // Corner 0 to 1 is the mapped width and 0 to 3 the height; Box2D cannot make a polygon from a
    // box with almost no extent.
    if (b2Distance(mapped[0], mapped[1]) < b2_linearSlop || b2Distance(mapped[0], mapped[3]) < b2_linearSlop) {
        WarnShape("box size " + std::to_string(size.x) + " x " + std::to_string(size.y) + " is too small; no shape");
        return;
    }
    b2PolygonShape shape;
    shape.Set(mapped, 4);
    AddFixture(def, shape);
}

} // namespace mz
