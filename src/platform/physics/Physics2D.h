#pragma once
// The physics queries of the running scene as static helpers, the way game code asks for them:
// Physics2D::Raycast(from, Vec2{0, -1}, 2.0f), Physics2D::OverlapPoint(p), Physics2D::gravity.
#include <limits>
#include <vector>

#include "platform/physics/PhysicsWorld.h"

namespace mz {

class Physics2D {
public:
    // The running world's gravity in world units per second squared; reads as a Vec2 and can be set.
    class GravitySetting {
    public:
        operator Vec2() const;
        GravitySetting& operator=(Vec2 g);
        Vec2 Get() const;
        float Length() const { return Get().Length(); }
    };
    static inline GravitySetting gravity{};

    static RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance = std::numeric_limits<float>::infinity(),
                                bool hitTriggers = false, unsigned layerMask = 0xFFFFu);
    static std::vector<RaycastHit2D> LinecastAll(Vec2 from, Vec2 to, bool hitTriggers = false);
    static Collider2D* OverlapPoint(Vec2 point);
    static std::vector<Collider2D*> OverlapPointAll(Vec2 point);
    static Vec2 Gravity();
    static void SetGravity(Vec2 g);
};

} // namespace mz
