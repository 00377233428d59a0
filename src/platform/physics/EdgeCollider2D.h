#pragma once
// A thin line collider made of a chain of straight edges through its points: floors, liquid
// surfaces, drag barriers. Both sides of every edge collide.
#include <vector>

#include "platform/physics/Collider2D.h"

namespace mz {

class EdgeCollider2D : public Collider2D {
public:
    // In the object's own units (offset and scale apply); (-0.5, 0) to (0.5, 0) by default.
    const std::vector<Vec2>& Points() const { return points; }
    void SetPoints(std::vector<Vec2> chain);

protected:
    void CreateFixtures(const Frame& frame, b2FixtureDef& def) override;

private:
    std::vector<Vec2> points{{-0.5f, 0.0f}, {0.5f, 0.0f}};
};

} // namespace mz
