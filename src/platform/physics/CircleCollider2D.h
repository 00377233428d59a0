#pragma once
// A round collider: balls, saw blades, wheels.
#include "platform/physics/Collider2D.h"

namespace mz {

class CircleCollider2D : public Collider2D {
public:
    // In the object's own units, grown by the larger of the object's two scale factors; 0.5 by default.
    float Radius() const { return radius; }
    void SetRadius(float r);

protected:
    void CreateFixtures(const Frame& frame, b2FixtureDef& def) override;

private:
    float radius = 0.5f;
};

} // namespace mz
