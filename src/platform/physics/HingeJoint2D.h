#pragma once
// A hinge that pins this object's body to another body (or to the world) at a point, so it can only
// turn about it: rope links, a hanging box, a swinging weight. It may drive itself with a motor and
// keep its angle between limits. Settings may change at any time; the hinge is rebuilt before the
// next physics step. It goes away with its component, with either body, or when it breaks.
#include <limits>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsWorld.h"

class b2Joint;

namespace mz {

class Rigidbody2D;

struct JointMotor2D {
    // Degrees per second; positive turns this body counter-clockwise against the connected one.
    float motorSpeed = 0.0f;
    // The most torque the motor gives, in mass · world units squared per second squared.
    float maxMotorTorque = 10000.0f;
};

struct JointAngleLimits2D {
    // Degrees of this body's turn against the connected one, from the pose the hinge was made in.
    float min = 0.0f;
    float max = 359.0f;
};

class HingeJoint2D : public Component {
public:
    HingeJoint2D() = default;
    ~HingeJoint2D() override;

    // Null pins the object to the world.
    Rigidbody2D* ConnectedBody() const { return connected.Get(); }
    void SetConnectedBody(Rigidbody2D* other);
    // The hinge point in this object's own units.
    Vec2 Anchor() const { return anchor; }
    void SetAnchor(Vec2 local);
    // The hinge point in the connected object's own units (world units without one).
    Vec2 ConnectedAnchor() const { return connectedAnchor; }
    void SetConnectedAnchor(Vec2 local);
    // On by default: the connected anchor is set to wherever the anchor lies when the hinge is made.
    bool AutoConfigureConnectedAnchor() const { return autoConfigure; }
    void SetAutoConfigureConnectedAnchor(bool on);
    // Whether the two bodies still collide with each other; off by default.
    bool EnableCollision() const { return enableCollision; }
    void SetEnableCollision(bool on);

    bool UseMotor() const { return useMotor; }
    void SetUseMotor(bool on);
    JointMotor2D Motor() const { return motor; }
    void SetMotor(JointMotor2D m);
    bool UseLimits() const { return useLimits; }
    void SetUseLimits(bool on);
    JointAngleLimits2D Limits() const { return limits; }
    void SetLimits(JointAngleLimits2D l);

    // The hinge breaks (and the component switches itself off) when it pulls harder than this,
    // in mass · world units per second squared; never by default.
    float BreakForce() const { return breakForce; }
    void SetBreakForce(float force);
    bool IsBroken() const { return broken; }

    // True while the hinge holds in the world.
    bool IsConnected() const { return joint != nullptr; }
    // This body's turn against the connected one since the hinge was made, in degrees, and its speed
    // in degrees per second.
    float JointAngle() const;
    float JointSpeed() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend struct PhysicsWorld::Impl;

    void Build();
    void Teardown();
    void MarkDirty();
    void BeforeStep();
    void AfterStep(float seconds);
    // Box2D removed the joint together with one of its bodies.
    void JointGone();
    void WorldGone();
    void Adopt(PhysicsWorld& w);

    PhysicsWorld* world = nullptr;
    b2Joint* joint = nullptr;
    Ref<Rigidbody2D> connected;
    // A connected body was given, so losing it ends the hinge instead of pinning to the world.
    bool hasConnected = false;
    Vec2 anchor{};
    Vec2 connectedAnchor{};
    bool autoConfigure = true;
    bool enableCollision = false;
    bool useMotor = false;
    JointMotor2D motor{};
    bool useLimits = false;
    JointAngleLimits2D limits{};
    float breakForce = std::numeric_limits<float>::infinity();
    bool broken = false;
    bool dirty = true;
};

} // namespace mz
