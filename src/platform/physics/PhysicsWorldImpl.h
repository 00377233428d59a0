#pragma once
// The inside of a physics world, shared by the physics components: the Box2D world, the contact
// dispatcher and the bodies, colliders and hinges of the scene in creation order (so every pass over
// them runs in the same order on every run).
#include <box2d/box2d.h>

#include <vector>

#include "platform/core/Math.h"
#include "platform/physics/ContactDispatcher.h"
#include "platform/physics/PhysicsWorld.h"

namespace mz {

class Collider2D;
class HingeJoint2D;
class Rigidbody2D;

inline b2Vec2 ToB2(Vec2 v) { return {v.x, v.y}; }
inline Vec2 FromB2(const b2Vec2& v) { return {v.x, v.y}; }
inline Collider2D* ColliderOf(b2Fixture* f) { return reinterpret_cast<Collider2D*>(f->GetUserData().pointer); }

struct PhysicsWorld::Impl : public b2DestructionListener {
    Impl();
    ~Impl() override;

    // Box2D removes joints with their bodies; the hinge components hear of it here.
    void SayGoodbye(b2Joint* joint) override;
    void SayGoodbye(b2Fixture*) override {}

    void SyncTransforms();
    void BeforeStep(float seconds);
    void AfterStep(float seconds);
    // Trigger overlaps of kinematic bodies with static and kinematic ones, which Box2D leaves out.
    void SweepKinematicTriggers();
    // Takes in the bodies, colliders and hinges of kept objects whose world was replaced.
    void AdoptOrphans(PhysicsWorld& self);
    // Wakes the sleeping bodies that a teleported body now overlaps, so they notice it.
    void WakeOverlapping(b2Body* moved);
    // Wakes the bodies touching this one, before its shapes go away, it is switched off or changes
    // type: Box2D leaves a sleeping body resting on nothing otherwise.
    static void WakeTouching(b2Body* body);
    // Colliders under a point, top-drawn first.
    std::vector<Collider2D*> CollidersAt(Vec2 point, bool hitTriggers);

    PhysicsWorld* owner = nullptr;
    b2World world{b2Vec2(0.0f, -9.81f)};
    ContactDispatcher contacts;
    b2Body* ground = nullptr;
    std::vector<Rigidbody2D*> bodies;
    std::vector<Collider2D*> colliders;
    std::vector<HingeJoint2D*> joints;
    bool stepping = false;
    // A body may have a move or turn asked for the next step (MovePosition, MoveRotation); without
    // one, the step before has nothing to look for.
    bool moveTargetsWaiting = false;
    // Bumped whenever a body or collider comes or goes, a collider's shapes are made or removed, or a
    // body is moved by hand, switched on or off or changes type: with it and the transforms
    // unchanged, syncing and the trigger sweep have nothing new to find.
    unsigned long layoutChanges = 0;
    // Kept between steps for the kinematic trigger sweep's queries, and for the other queries.
    std::vector<b2Fixture*> sweepScratch;
    std::vector<b2Fixture*> queryScratch;

    // What the last sync saw: nothing to do while no transform or layout changed and no collider waits.
    unsigned long syncedTransforms = 0;
    unsigned long syncedLayout = 0;
    bool syncedAll = false;

    // The last trigger sweep: the kinematic bodies as they stood, and the overlaps it found, marked
    // again while nothing it depends on changed.
    struct SweptBody {
        b2Body* body = nullptr;
        b2BodyType type = b2_staticBody;
        bool enabled = false;
        b2Transform at{};
        bool operator==(const SweptBody& o) const {
            return body == o.body && type == o.type && enabled == o.enabled && at.p.x == o.at.p.x && at.p.y == o.at.p.y &&
                   at.q.s == o.at.q.s && at.q.c == o.at.q.c;
        }
    };
    std::vector<SweptBody> sweptBodies;
    std::vector<std::pair<Collider2D*, Collider2D*>> sweptOverlaps;
    unsigned long sweptLayout = 0;
    bool sweptValid = false;
};

} // namespace mz
