/*
 * Keeps a Box2D revolute joint matching the component's settings. Changes to the anchors, the
 * connected body or its collision drop the joint and mark the hinge dirty, and BeforeStep builds
 * it anew; motor and limit changes go straight into a live joint. AfterStep breaks the hinge when
 * it pulls too hard. JointGone and WorldGone clear the pointers when Box2D lets go first, so
 * Teardown doesn't destroy a joint that is already gone.
 */
#include "platform/physics/HingeJoint2D.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/Rigidbody2D.h"

namespace mz {
namespace {
b2RevoluteJoint* Revolute(b2Joint* j) { return static_cast<b2RevoluteJoint*>(j); }
} // namespace

HingeJoint2D::~HingeJoint2D() {
    Teardown();
    // After WorldGone the world is null, and there is no list left to leave.
    if (world) std::erase(world->Internals().joints, this);
}

void HingeJoint2D::Awake() {
    // Registers once; being in the list twice would run the hinge twice per step.
    if (!world) {
        world = &PhysicsWorld::Current();
        world->Internals().joints.push_back(this);
    }
    dirty = true;
}

void HingeJoint2D::OnEnable() {
    // Switching the component on again is what lets a broken hinge be rebuilt.
    broken = false;
    dirty = true;
}

void HingeJoint2D::OnDisable() { Teardown(); }

void HingeJoint2D::Teardown() {
    if (joint && world) world->World().DestroyJoint(joint);
    joint = nullptr;
}

// Only marks the work, so several settings changed in a row cost a single Build.
void HingeJoint2D::MarkDirty() {
    Teardown();
    dirty = true;
}

void HingeJoint2D::JointGone() {
    // Box2D is already destroying the joint here, so it is forgotten and not destroyed again.
    joint = nullptr;
    dirty = true;
}

void HingeJoint2D::WorldGone() {
    joint = nullptr;
    world = nullptr;
    dirty = true;
}

// Expects WorldGone to have come first, as it adds the hinge to the list without checking.
void HingeJoint2D::Adopt(PhysicsWorld& w) {
    world = &w;
    w.Internals().joints.push_back(this);
    dirty = true;
}

void HingeJoint2D::BeforeStep() {
    if (!dirty || joint || broken || !world || !awoken || !IsActiveAndEnabled()) return;
    Build();
}

void HingeJoint2D::Build() {
    Rigidbody2D* own = GetComponent<Rigidbody2D>();
    if (!own) {
        Log::Warning("HingeJoint2D on '" + gameObject->name + "' needs a Rigidbody2D on its object; no hinge");
        dirty = false;
        return;
    }
    own->EnsureBody();
    Rigidbody2D* other = connected.Get();
    if (hasConnected && !other) {
        dirty = false; // the connected body is gone: the hinge is gone with it
        return;
    }
    if (other == own) {
        Log::Warning("HingeJoint2D on '" + gameObject->name + "' is connected to its own body; no hinge");
        dirty = false;
        return;
    }
    if (other) other->EnsureBody();
    // Leaves dirty set, so the hinge tries again before the next step. The returns above clear it
    // and give up until a setting changes or the component is enabled again.
    if (!own->body || (other && !other->body) || own->world != world || (other && other->world != world)) return;
    // Our body is B, so the joint's angle, speed and motor describe its turn against the connected
    // body or the ground.
    b2Body* a = other ? other->body : world->Ground();
    b2Body* b = own->body;
    const Vec2 worldAnchor = gameObject->transform.TransformPoint(anchor);
    if (autoConfigure) connectedAnchor = other ? other->gameObject->transform.InverseTransformPoint(worldAnchor) : worldAnchor;
    const Vec2 worldConnected = other ? other->gameObject->transform.TransformPoint(connectedAnchor) : connectedAnchor;
    b2RevoluteJointDef def;
    def.bodyA = a;
    def.bodyB = b;
    def.localAnchorA = a->GetLocalPoint(ToB2(worldConnected));
    def.localAnchorB = b->GetLocalPoint(ToB2(worldAnchor));
    // Makes the present pose the zero angle: with A at 30 degrees and B at 90, the reference is 60
    // and JointAngle starts at 0.
    def.referenceAngle = b->GetAngle() - a->GetAngle();
    def.collideConnected = enableCollision;
    def.enableMotor = useMotor;
    def.motorSpeed = motor.motorSpeed * kDegToRad;
    def.maxMotorTorque = motor.maxMotorTorque;
    def.enableLimit = useLimits;
    // Box2D needs lower <= upper, so limits given as 45 and -45 become -45 to 45.
    def.lowerAngle = std::min(limits.min, limits.max) * kDegToRad;
    def.upperAngle = std::max(limits.min, limits.max) * kDegToRad;
    // SayGoodbye finds the hinge again through this pointer.
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    joint = world->World().CreateJoint(&def);
    b->SetAwake(true);
    dirty = false;
}

void HingeJoint2D::AfterStep(float seconds) {
    if (!joint || !std::isfinite(breakForce) || !(seconds > 0.0f)) return;
    // Box2D turns the step's impulse into a force with the inverse step time: an impulse of 2 over
    // 0.02 s is a force of 100.
    if (joint->GetReactionForce(1.0f / seconds).Length() <= breakForce) return;
    Teardown();
    broken = true;
    SetEnabled(false);
}

// ---------------------------------------------------------------- settings

void HingeJoint2D::SetConnectedBody(Rigidbody2D* other) {
    connected = other;
    hasConnected = other != nullptr;
    MarkDirty();
}

void HingeJoint2D::SetAnchor(Vec2 local) {
    anchor = local;
    MarkDirty();
}

void HingeJoint2D::SetConnectedAnchor(Vec2 local) {
    connectedAnchor = local;
    MarkDirty();
}

void HingeJoint2D::SetAutoConfigureConnectedAnchor(bool on) {
    autoConfigure = on;
    MarkDirty();
}

void HingeJoint2D::SetEnableCollision(bool on) {
    enableCollision = on;
    MarkDirty();
}

void HingeJoint2D::SetUseMotor(bool on) {
    useMotor = on;
    if (joint) {
        Revolute(joint)->EnableMotor(on);
        // A sleeping body would not respond to the changed setting.
        joint->GetBodyB()->SetAwake(true);
    }
}

void HingeJoint2D::SetMotor(JointMotor2D m) {
    motor = m;
    if (joint) {
        Revolute(joint)->SetMotorSpeed(m.motorSpeed * kDegToRad);
        Revolute(joint)->SetMaxMotorTorque(m.maxMotorTorque);
        joint->GetBodyB()->SetAwake(true);
    }
}

void HingeJoint2D::SetUseLimits(bool on) {
    useLimits = on;
    if (joint) {
        Revolute(joint)->EnableLimit(on);
        joint->GetBodyB()->SetAwake(true);
    }
}

void HingeJoint2D::SetLimits(JointAngleLimits2D l) {
    limits = l;
    if (joint) {
        Revolute(joint)->SetLimits(std::min(l.min, l.max) * kDegToRad, std::max(l.min, l.max) * kDegToRad);
        joint->GetBodyB()->SetAwake(true);
    }
}

void HingeJoint2D::SetBreakForce(float force) { breakForce = force; }

float HingeJoint2D::JointAngle() const { return joint ? Revolute(joint)->GetJointAngle() * kRadToDeg : 0.0f; }

float HingeJoint2D::JointSpeed() const { return joint ? Revolute(joint)->GetJointSpeed() * kRadToDeg : 0.0f; }

} // namespace mz
