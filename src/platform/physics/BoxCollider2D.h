#pragma once
// A rectangle collider: the object's walls, tiles, platforms and boxes.
#include "platform/physics/Collider2D.h"

namespace mz {

class BoxCollider2D : public Collider2D {
public:
    // Width and height in the object's own units (scaled by the object's scale); 1 × 1 by default.
    Vec2 Size() const { return size; }
    void SetSize(Vec2 s);

protected:
    void CreateFixtures(const Frame& frame, b2FixtureDef& def) override;

private:
    Vec2 size{1.0f, 1.0f};
};

} // namespace mz
