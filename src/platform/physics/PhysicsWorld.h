#pragma once
// One Box2D world per scene. The engine steps it with the fixed time step; contacts reported
// during the step are collected and handed to the components after it, when the world may change.
#include <memory>
#include <vector>

#include "platform/core/Math.h"

class b2World;
class b2Body;

namespace mz {

class Collider2D;
class Rigidbody2D;

struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Vec2 point{};
    Vec2 normal{};
    float distance = 0.0f;
    explicit operator bool() const { return collider != nullptr; }
};

class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // One fixed step: moved objects are carried to their bodies, the world steps, bodies carry their
    // objects, then contact and trigger callbacks run.
    void Step(float seconds);

    Vec2 Gravity() const;
    void SetGravity(Vec2 g);

    // The collider under a world point (triggers included), preferring the one drawn on top.
    Collider2D* OverlapPoint(Vec2 point) const;
    std::vector<Collider2D*> OverlapPointAll(Vec2 point) const;
    // The first collider hit along a ray of at most this length (world units); triggers are skipped.
    RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance) const;

    b2World& World();
    // A static body at the origin that joints use as the fixed ground.
    b2Body* Ground();

    // The physics world of the running scene.
    static PhysicsWorld& Current();

    struct Impl;
    Impl& Internals() { return *impl; }

private:
    std::unique_ptr<Impl> impl;
};

} // namespace mz
