#pragma once
// One Box2D world per scene. The engine steps it with the fixed time step; contacts reported
// during the step are collected and handed to the components after it, when the world may change.
#include <limits>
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
    // Where the ray met the collider (the origin when it starts inside one), in world units.
    Vec2 point{};
    // The surface normal there; for a ray that starts inside a collider, the reverse of the ray.
    Vec2 normal{};
    // From the origin to the point, in world units.
    float distance = 0.0f;
    explicit operator bool() const { return collider != nullptr; }
};

class PhysicsWorld {
public:
    // Solver iterations of every step: fixed, so a run is repeatable.
    static constexpr int kVelocityIterations = 8;
    static constexpr int kPositionIterations = 3;
    // The longest ray the queries cast when asked for an unlimited one, in world units.
    static constexpr float kMaxRayLength = 100000.0f;

    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // One fixed step: moved objects are carried to their bodies, the world steps, bodies carry their
    // objects, then contact and trigger callbacks run.
    void Step(float seconds);

    // Solver iterations of this world's steps (kVelocityIterations and kPositionIterations unless a
    // scene asks for more: long chains of hinged bodies stretch less with more).
    int VelocityIterations() const { return velocityIterations; }
    int PositionIterations() const { return positionIterations; }
    void SetSolverIterations(int velocity, int position);

    // World units per second squared; (0, -9.81) by default.
    Vec2 Gravity() const;
    void SetGravity(Vec2 g);

    // The collider under a world point (triggers included), preferring the one drawn on top.
    Collider2D* OverlapPoint(Vec2 point) const;
    // Every collider under the point, the one drawn on top first.
    std::vector<Collider2D*> OverlapPointAll(Vec2 point) const;
    // The first collider hit along a ray of at most this length (world units); triggers are skipped
    // unless asked for. A ray that starts inside a collider hits it at distance 0, so a zero
    // direction asks for the collider at the origin.
    // Only shapes whose collision category shares a bit with `layerMask` are hit.
    RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance = std::numeric_limits<float>::infinity(),
                         bool hitTriggers = false, unsigned layerMask = 0xFFFFu) const;
    // Every collider the segment from `from` to `to` enters, nearest first, each once (at the point
    // where it is first met); colliders under `from` come first, at distance 0.
    std::vector<RaycastHit2D> LinecastAll(Vec2 from, Vec2 to, bool hitTriggers = false) const;

    // Carries objects moved by game code to their bodies and colliders now (queries do it themselves).
    void SyncTransforms();

    b2World& World();
    // While set, the wall time of each of this world's Box2D steps is added here, in seconds (the
    // engine benchmark weighs the engine's frame against it); null, the default, times nothing.
    void SetStepClock(double* seconds) { stepClock = seconds; }
    // A static body at the origin that joints use as the fixed ground.
    b2Body* Ground();

    // The physics world of the running scene.
    static PhysicsWorld& Current();

    struct Impl;
    Impl& Internals() { return *impl; }

private:
    std::unique_ptr<Impl> impl;
    int velocityIterations = kVelocityIterations;
    int positionIterations = kPositionIterations;
    double* stepClock = nullptr;
};

} // namespace mz
