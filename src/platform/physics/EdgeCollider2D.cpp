/*
 * Turns the chain of points into separate Box2D edges, each placed by the frame and the offset,
 * and refreshes the collider when the points really change.
 */
#include "platform/physics/EdgeCollider2D.h"

#include <box2d/box2d.h>

#include "platform/physics/PhysicsWorldImpl.h"

namespace mz {

void EdgeCollider2D::SetPoints(std::vector<Vec2> chain) {
    if (points == chain) return;
    points = std::move(chain);
    Refresh();
}

void EdgeCollider2D::CreateFixtures(const Frame& frame, b2FixtureDef& def) {
    // One two-sided edge per segment; Box2D's chains collide on one side only.
    int made = 0;
    for (std::size_t i = 1; i < points.size(); ++i) {
        const b2Vec2 a = ToB2(frame.Map(points[i - 1] + Offset()));
        const b2Vec2 b = ToB2(frame.Map(points[i] + Offset()));
        // Points that fall together once mapped make no usable edge; only that segment is left
        // out.
        if (b2Distance(a, b) < b2_linearSlop) continue;
        b2EdgeShape shape;
        shape.SetTwoSided(a, b);
        AddFixture(def, shape);
        ++made;
    }
    if (made == 0) WarnShape("an edge needs two points apart; no shape");
}

} // namespace mz
