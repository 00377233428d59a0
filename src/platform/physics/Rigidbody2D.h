#pragma once
// A 2D physics body on a game object: dynamic (moved by forces and gravity), kinematic (moved only by
// its velocity) or static. The body carries the object: after every physics step the object's
// position and rotation follow the body, and moving the object from game code teleports the body.
//
// Example: a crate that drops onto a floor, held to sliding up and down, and says when it lands.
//
//     class Crate : public mz::Component {
//         void OnCollisionEnter2D(const mz::Collision2D& hit) override {
//             if (hit.gameObject->CompareTag("Floor")) mz::Log::Info("landed");
//         }
//     };
//
//     mz::Engine engine;
//     mz::GameObject* floor = engine.CreateObject("floor");
//     floor->tag = "Floor";
//     floor->AddComponent<mz::BoxCollider2D>()->SetSize({10.0f, 1.0f});  // no body: a static collider
//     mz::GameObject* crate = engine.CreateObject("crate");
//     crate->transform.SetPosition({0.0f, 5.0f});
//     auto* body = crate->AddComponent<mz::Rigidbody2D>();
//     body->SetConstraints(mz::RigidbodyConstraints2D::FreezePositionX | mz::RigidbodyConstraints2D::FreezeRotation);
//     crate->AddComponent<mz::BoxCollider2D>();
//     crate->AddComponent<Crate>();
//     engine.FlushAwake();
//     engine.RunFrames(120);  // the crate falls, lands on the floor and "landed" is logged once
//
// Settings made before the body exists (between AddComponent and the engine's awake pass) are kept
// and applied when it is made.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsWorld.h"

class b2Body;
class b2Joint;

namespace mz {

class Collider2D;

enum class BodyType { Dynamic, Kinematic, Static };

enum class ForceMode {
    // Acts over the next physics step (world units · mass per second squared).
    Force,
    // An instant change of momentum: the velocity changes by impulse / mass.
    Impulse,
};

// Bit flags of what the body may not do. A frozen position axis is held by a joint to the world's
// ground body, so a body locked to one axis is stopped by others as any body is.
struct RigidbodyConstraints2D {
    enum : unsigned {
        None = 0u,
        FreezePositionX = 1u,
        FreezePositionY = 2u,
        FreezeRotation = 4u,
        FreezePosition = FreezePositionX | FreezePositionY,
        FreezeAll = FreezePositionX | FreezePositionY | FreezeRotation,
    };
};

class Rigidbody2D : public Component {
public:
    Rigidbody2D() = default;
    ~Rigidbody2D() override;

    BodyType bodyType() const { return type; }
    // Switching keeps the position; a body made static stops at once.
    void SetBodyType(BodyType t);

    // World position (world units) and rotation (degrees, counter-clockwise) of the body.
    Vec2 Position() const;
    float Rotation() const;

    // World units per second.
    Vec2 Velocity() const;
    void SetVelocity(Vec2 v);
    // Degrees per second, counter-clockwise.
    float AngularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);

    void AddForce(Vec2 force, ForceMode mode = ForceMode::Force);
    // A force at a world point also turns the body.
    void AddForceAtPosition(Vec2 force, Vec2 worldPoint, ForceMode mode = ForceMode::Force);
    // Torque in mass · world units squared per second squared (impulse: per second), counter-clockwise.
    void AddTorque(float torque, ForceMode mode = ForceMode::Force);

    // Multiplies the world's gravity for this body; 1 by default.
    float GravityScale() const { return gravityScale; }
    void SetGravityScale(float scale);

    // Mass units; 1 by default whatever the colliders' size. With auto mass on, the mass comes from
    // the colliders' area and density instead.
    float Mass() const;
    void SetMass(float mass);
    bool UseAutoMass() const { return useAutoMass; }
    void SetUseAutoMass(bool on);

    // Slowing of the linear motion, per second; 0 by default.
    float LinearDamping() const { return linearDamping; }
    void SetLinearDamping(float perSecond);
    // Slowing of the turning, per second; 0.05 by default.
    float AngularDamping() const { return angularDamping; }
    void SetAngularDamping(float perSecond);

    bool FreezeRotation() const { return (constraints & RigidbodyConstraints2D::FreezeRotation) != 0u; }
    void SetFreezeRotation(bool on);
    unsigned Constraints() const { return constraints; }
    void SetConstraints(unsigned flags);

    bool IsSleeping() const;
    void WakeUp();
    void Sleep();

    // Moves the body to this world point during the next step (a kinematic platform's way of moving
    // so that what stands on it is carried along).
    void MovePosition(Vec2 worldPosition);
    // Turns the body to this rotation (degrees) during the next step.
    void MoveRotation(float degrees);

    // Continuous collision against other moving bodies, for fast small things.
    bool IsBullet() const { return bullet; }
    void SetBullet(bool on);

    // The colliders whose fixtures sit on this body.
    const std::vector<Collider2D*>& AttachedColliders() const { return attached; }

    // The Box2D body; null before the component is awake.
    b2Body* Body() const { return body; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void AddToDump(nlohmann::json& out) const override;

private:
    friend class Collider2D;
    friend class HingeJoint2D;
    friend struct PhysicsWorld::Impl;

    void EnsureBody();
    void Register(PhysicsWorld& w);
    void Unregister();
    void ApplyMass();
    void RebuildLock();
    void DestroyLock();
    // Teleports the body when game code moved the object since the last look.
    void SyncFromTransform();
    // Moves the object to where the step put the body. True when the body and every collider on
    // the object already follow the move and nothing else the physics follows moved with it (no
    // body or collider below the object), so a sync after it would find nothing to do.
    bool WriteToTransform();
    void BeforeStep(float seconds);
    void AfterStep();
    void WorldGone();
    void Adopt(PhysicsWorld& w);

    PhysicsWorld* world = nullptr;
    b2Body* body = nullptr;
    b2Joint* lockJoint = nullptr;
    std::vector<Collider2D*> attached;

    BodyType type = BodyType::Dynamic;
    float gravityScale = 1.0f;
    float mass = 1.0f;
    bool useAutoMass = false;
    float linearDamping = 0.0f;
    float angularDamping = 0.05f;
    unsigned constraints = RigidbodyConstraints2D::None;
    bool bullet = false;
    // Kept while there is no body yet (or after the world went away).
    Vec2 storedVelocity{};
    float storedAngularVelocity = 0.0f;

    bool hasMoveTarget = false;
    Vec2 moveTarget{};
    bool hasRotateTarget = false;
    float rotateTarget = 0.0f;
    bool restoreVelocity = false;
    Vec2 velocityBeforeMove{};
    float angularVelocityBeforeMove = 0.0f;

    unsigned long seenVersion = 0;
    Vec2 lastPosition{};
    float lastRotation = 0.0f;
    bool dying = false;
};

} // namespace mz
