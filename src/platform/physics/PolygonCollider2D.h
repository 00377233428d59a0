#pragma once
// A collider of any simple outline. A convex outline is one shape; a concave one is cut into
// convex pieces (with a warning in the log, as that is costlier); a broken outline gets no shape.
#include <vector>

#include "platform/physics/Collider2D.h"

namespace mz {

class PolygonCollider2D : public Collider2D {
public:
    // The outline in the object's own units (offset and scale apply), in either winding; a unit
    // square by default.
    const std::vector<Vec2>& Points() const { return points; }
    void SetPoints(std::vector<Vec2> outline);

    // Splits a simple outline into convex pieces of at most eight corners, counter-clockwise.
    // Empty when the outline has fewer than three corners, no area, or crosses itself.
    static std::vector<std::vector<Vec2>> ConvexPieces(const std::vector<Vec2>& outline);

protected:
    void CreateFixtures(const Frame& frame, b2FixtureDef& def) override;

private:
    std::vector<Vec2> points{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
};

} // namespace mz
