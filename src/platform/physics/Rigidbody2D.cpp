/*
 * Keeps a Box2D body in step with a game object in both directions. EnsureBody creates the body
 * from the component's fields, which hold the settings while there is none; SyncFromTransform
 * carries moves by game code to the body, and WriteToTransform carries simulated motion back. The
 * transform version last seen and the last position and rotation tell the two kinds of change
 * apart. Around a step, BeforeStep turns requested moves into velocities and AfterStep puts the
 * old ones back. When a world goes away, WorldGone saves the motion and Adopt starts again in
 * another.
 */
#include "platform/physics/Rigidbody2D.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsWorldImpl.h"

namespace mz {
namespace {

// A value outside the enum also ends up dynamic.
b2BodyType BodyTypeToB2(BodyType t) {
    switch (t) {
    case BodyType::Static: return b2_staticBody;
    case BodyType::Kinematic: return b2_kinematicBody;
    case BodyType::Dynamic: break;
    }
    return b2_dynamicBody;
}

// The lightest body the solver is given, in mass units.
constexpr float kMinimumMass = 0.0001f;

} // namespace

Rigidbody2D::~Rigidbody2D() {
    // From here on ApplyMass does nothing, so tearing down the colliders does not recompute the
    // mass of a body about to go.
    dying = true;
    // A copy, so the loop stays valid if a teardown changes the attached list. The colliders let
    // go first because destroying the body destroys its fixtures too.
    std::vector<Collider2D*> riders = attached;
    for (Collider2D* c : riders) {
        c->Teardown();
        c->needsBuild = true; // a surviving collider falls back to a static body of its own
    }
    attached.clear();
    // Must come before DestroyBody, which destroys the body's joints and would leave lockJoint
    // dangling, and before Unregister, which clears the world it needs.
    DestroyLock();
    if (body && world) {
        PhysicsWorld::Impl::WakeTouching(body);
        world->World().DestroyBody(body);
    }
    body = nullptr;
    Unregister();
}

void Rigidbody2D::Register(PhysicsWorld& w) {
    world = &w;
    w.Internals().bodies.push_back(this);
    // A move asked for before there was a world could not raise this flag, so it is raised now.
    if (hasMoveTarget || hasRotateTarget) w.Internals().moveTargetsWaiting = true;
    if (gameObject) gameObject->transform.FollowByPhysics();
    ++w.Internals().layoutChanges;
}

void Rigidbody2D::Unregister() {
    // After WorldGone the world is already null and there is no list to leave.
    if (!world) return;
    std::erase(world->Internals().bodies, this);
    ++world->Internals().layoutChanges;
    world = nullptr;
}

void Rigidbody2D::Awake() {
    EnsureBody();
    // Colliders that came before this body (on this object or below it) move onto it.
    if (!world) return;
    // Loops over a copy, as building a collider may change the world's list.
    std::vector<Collider2D*> all = world->Internals().colliders;
    for (Collider2D* c : all) {
        if (c->HasShape() && c->attachedRb != this && c->FindRigidbody() == this) c->Build();
    }
}

void Rigidbody2D::EnsureBody() {
    if (body) return;
    if (!world) Register(PhysicsWorld::Current());
    const Transform& t = gameObject->transform;
    b2BodyDef def;
    def.type = BodyTypeToB2(type);
    def.position = ToB2(t.Position());
    def.angle = t.Rotation() * kDegToRad;
    // The stored angular velocity is in degrees, as everywhere in this class; Box2D takes radians.
    if (type != BodyType::Static) {
        def.linearVelocity = ToB2(storedVelocity);
        def.angularVelocity = storedAngularVelocity * kDegToRad;
    }
    def.linearDamping = linearDamping;
    def.angularDamping = angularDamping;
    def.gravityScale = gravityScale;
    def.bullet = bullet;
    def.fixedRotation = FreezeRotation();
    // A body is made even while the component is off; OnEnable then only has to switch it on.
    def.enabled = IsActiveAndEnabled();
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    body = world->World().CreateBody(&def);
    ++world->Internals().layoutChanges;
    // The body now stands where the object does. Recording this keeps the next SyncFromTransform
    // from taking the starting position for a move.
    seenVersion = t.version;
    lastPosition = t.Position();
    lastRotation = t.Rotation();
    ApplyMass();
    // Comes after the body exists, since the lock is anchored at its position.
    RebuildLock();
}

void Rigidbody2D::OnEnable() {
    if (!body) return;
    // The object may have moved while the body was off. The body is placed before it is switched
    // on, so it does not make contacts at its old place.
    SyncFromTransform();
    body->SetEnabled(true);
    ++world->Internals().layoutChanges;
}

void Rigidbody2D::OnDisable() {
    if (!body) return;
    PhysicsWorld::Impl::WakeTouching(body);
    // Box2D drops the body's contacts here, and with them the way to find its neighbours, so
    // waking them comes first. The body itself stays, with its velocity.
    body->SetEnabled(false);
    ++world->Internals().layoutChanges;
}

// Forgets the body and the lock without destroying them, as their memory belongs to the Box2D
// world. That world must still be alive during the call, because the velocities are read from the
// body.
void Rigidbody2D::WorldGone() {
    if (body) {
        storedVelocity = FromB2(body->GetLinearVelocity());
        storedAngularVelocity = body->GetAngularVelocity() * kRadToDeg;
    }
    body = nullptr;
    lockJoint = nullptr;
    attached.clear();
    world = nullptr;
}

void Rigidbody2D::Adopt(PhysicsWorld& w) {
    Register(w);
    // An object that has not awoken gets its body from Awake instead. The new body starts with the
    // velocity WorldGone saved, unless it is static.
    if (awoken) EnsureBody();
}

// ---------------------------------------------------------------- type and mass

void Rigidbody2D::SetBodyType(BodyType t) {
    if (t == type) return;
    type = t;
    if (!body) return;
    ++world->Internals().layoutChanges;
    PhysicsWorld::Impl::WakeTouching(body);
    body->SetType(BodyTypeToB2(t));
    // Box2D recomputes the mass from the shapes when the type changes, so a mass set by hand has
    // to be applied again.
    ApplyMass();
    if (t != BodyType::Static) body->SetAwake(true);
}

void Rigidbody2D::ApplyMass() {
    if (!body || dying || type != BodyType::Dynamic) return;
    // Starts from what the shapes give, so repeated calls do not scale an already scaled mass.
    body->ResetMassData();
    if (useAutoMass) return;
    b2MassData data;
    body->GetMassData(&data);
    // Notes whether any shape has density; otherwise there is no spread to scale and the turning
    // inertia becomes 0, which Box2D treats as a body that torque cannot turn. With shapes of mass
    // 2 and inertia 0.5, a set mass of 6 gives an inertia of 1.5.
    bool fromShapes = false;
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext())
        if (f->GetDensity() > 0.0f) fromShapes = true;
    const float target = std::max(mass, kMinimumMass);
    // The colliders give the spread of the mass (its centre and turning inertia); the set mass
    // scales it.
    data.I = (fromShapes && data.mass > 0.0f) ? data.I * (target / data.mass) : 0.0f;
    data.mass = target;
    body->SetMassData(&data);
}

// For a dynamic body this is the mass in use, which under automatic mass comes from the shapes and
// can differ from the set one.
float Rigidbody2D::Mass() const {
    if (body && type == BodyType::Dynamic) return body->GetMass();
    return mass;
}

// Zero and negative values become the minimum. While automatic mass is on, the value is only kept
// for later.
void Rigidbody2D::SetMass(float value) {
    mass = std::max(value, kMinimumMass);
    ApplyMass();
}

void Rigidbody2D::SetUseAutoMass(bool on) {
    useAutoMass = on;
    ApplyMass();
}

// ---------------------------------------------------------------- motion

Vec2 Rigidbody2D::Position() const {
    // Equal versions mean the object has not changed since the last exchange, so the body answers.
    // After a move by game code the transform is newer until the next sync.
    if (body && gameObject->transform.version == seenVersion) return FromB2(body->GetPosition());
    return gameObject->transform.Position();
}

float Rigidbody2D::Rotation() const {
    if (body && gameObject->transform.version == seenVersion) return body->GetAngle() * kRadToDeg;
    return gameObject->transform.Rotation();
}

Vec2 Rigidbody2D::Velocity() const { return body ? FromB2(body->GetLinearVelocity()) : storedVelocity; }

// Without a body the velocity waits in the field, and EnsureBody gives it to the new body.
void Rigidbody2D::SetVelocity(Vec2 v) {
    if (body)
        body->SetLinearVelocity(ToB2(v));
    else
        storedVelocity = v;
}

float Rigidbody2D::AngularVelocity() const {
    return body ? body->GetAngularVelocity() * kRadToDeg : storedAngularVelocity;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    if (body)
        body->SetAngularVelocity(degreesPerSecond * kDegToRad);
    else
        storedAngularVelocity = degreesPerSecond;
}

// Without a body the push is lost, not stored. An impulse of 10 on a mass of 2 changes the
// velocity by 5 at once; a force of 10 acts over the next step, and with a step of 0.02 s adds
// 0.1.
void Rigidbody2D::AddForce(Vec2 force, ForceMode mode) {
    if (!body) return;
    if (mode == ForceMode::Impulse)
        body->ApplyLinearImpulseToCenter(ToB2(force), true);
    else
        body->ApplyForceToCenter(ToB2(force), true);
}

// A push off the centre of mass also turns the body.
void Rigidbody2D::AddForceAtPosition(Vec2 force, Vec2 worldPoint, ForceMode mode) {
    if (!body) return;
    if (mode == ForceMode::Impulse)
        body->ApplyLinearImpulse(ToB2(force), ToB2(worldPoint), true);
    else
        body->ApplyForce(ToB2(force), ToB2(worldPoint), true);
}

void Rigidbody2D::AddTorque(float torque, ForceMode mode) {
    if (!body) return;
    if (mode == ForceMode::Impulse)
        body->ApplyAngularImpulse(torque, true);
    else
        body->ApplyTorque(torque, true);
}

void Rigidbody2D::SetGravityScale(float scale) {
    gravityScale = scale;
    if (body) {
        body->SetGravityScale(scale);
        // A sleeping body is not simulated, so without this it would ignore the new gravity.
        body->SetAwake(true);
    }
}

void Rigidbody2D::SetLinearDamping(float perSecond) {
    linearDamping = perSecond;
    if (body) body->SetLinearDamping(perSecond);
}

void Rigidbody2D::SetAngularDamping(float perSecond) {
    angularDamping = perSecond;
    if (body) body->SetAngularDamping(perSecond);
}

void Rigidbody2D::SetBullet(bool on) {
    bullet = on;
    if (body) body->SetBullet(on);
}

bool Rigidbody2D::IsSleeping() const { return body && !body->IsAwake(); }

void Rigidbody2D::WakeUp() {
    if (body) body->SetAwake(true);
}

// Box2D also zeroes the velocity and pending forces of a body put to sleep.
void Rigidbody2D::Sleep() {
    if (body) body->SetAwake(false);
}

// Only records the target, so the last call before a step wins; BeforeStep acts on it.
void Rigidbody2D::MovePosition(Vec2 worldPosition) {
    hasMoveTarget = true;
    moveTarget = worldPosition;
    if (world) world->Internals().moveTargetsWaiting = true;
}

void Rigidbody2D::MoveRotation(float degrees) {
    hasRotateTarget = true;
    rotateTarget = degrees;
    if (world) world->Internals().moveTargetsWaiting = true;
}

// ---------------------------------------------------------------- constraints

void Rigidbody2D::SetFreezeRotation(bool on) {
    // Changes a copy, because SetConstraints compares against the member to see whether anything
    // is new.
    unsigned flags = constraints;
    if (on)
        flags |= RigidbodyConstraints2D::FreezeRotation;
    else
        flags &= ~static_cast<unsigned>(RigidbodyConstraints2D::FreezeRotation);
    SetConstraints(flags);
}

void Rigidbody2D::SetConstraints(unsigned flags) {
    flags &= RigidbodyConstraints2D::FreezeAll;
    if (flags == constraints) return;
    const bool rotationChanged = ((flags ^ constraints) & RigidbodyConstraints2D::FreezeRotation) != 0u;
    constraints = flags;
    if (!body) return;
    if (rotationChanged) {
        // Box2D recomputes the mass from the shapes here as well, hence the ApplyMass that
        // follows.
        body->SetFixedRotation(FreezeRotation());
        ApplyMass();
    }
    // Needed for a change of rotation alone too, since that decides which joint holds a single
    // frozen axis.
    RebuildLock();
    body->SetAwake(true);
}

void Rigidbody2D::RebuildLock() {
    DestroyLock();
    if (!body || !world) return;
    const unsigned frozen = constraints & RigidbodyConstraints2D::FreezePosition;
    if (frozen == 0u) return;
    b2Body* ground = world->Ground();
    const b2Vec2 at = body->GetPosition();
    // Both axes frozen: a hinge to the ground pins the body where it stands, and it may still turn
    // unless its rotation is fixed.
    if (frozen == RigidbodyConstraints2D::FreezePosition) {
        b2RevoluteJointDef def;
        def.Initialize(ground, body, at);
        lockJoint = world->World().CreateJoint(&def);
        return;
    }
    // The free axis: a body with its x frozen slides up and down, one with its y frozen sideways.
    const b2Vec2 axis = frozen == RigidbodyConstraints2D::FreezePositionX ? b2Vec2(0.0f, 1.0f) : b2Vec2(1.0f, 0.0f);
    if (FreezeRotation()) {
        b2PrismaticJointDef def;
        def.Initialize(ground, body, at, axis);
        lockJoint = world->World().CreateJoint(&def);
    } else {
        // Slides along the axis and still turns freely.
        b2WheelJointDef def;
        def.Initialize(ground, body, at, axis);
        // No spring, so nothing pulls the body back along its free axis.
        def.stiffness = 0.0f;
        def.damping = 0.0f;
        lockJoint = world->World().CreateJoint(&def);
    }
}

void Rigidbody2D::DestroyLock() {
    if (lockJoint && world) world->World().DestroyJoint(lockJoint);
    lockJoint = nullptr;
}

// ---------------------------------------------------------------- following the object

void Rigidbody2D::SyncFromTransform() {
    if (!body) return;
    const Transform& t = gameObject->transform;
    // The version is a cheap first test. It can also change without a new position or rotation, so
    // the values are compared below before the body is touched.
    if (t.version == seenVersion) return;
    seenVersion = t.version;
    const Vec2 p = t.Position();
    const float r = t.Rotation();
    if (p == lastPosition && r == lastRotation) return;
    lastPosition = p;
    lastRotation = r;
    body->SetTransform(ToB2(p), r * kDegToRad);
    ++world->Internals().layoutChanges;
    // The joint is anchored at the old place and would drag the body back there.
    if (lockJoint) RebuildLock();
    // A dynamic body wakes to react to its new surroundings; for the others it is the sleeping
    // bodies they now overlap that must react.
    if (type == BodyType::Dynamic)
        body->SetAwake(true);
    else
        world->Internals().WakeOverlapping(body);
}

// Returns true when nothing on or below this object still has to catch up with the transform, and
// false when a collider may still need a sync.
bool Rigidbody2D::WriteToTransform() {
    if (!body || type == BodyType::Static || !body->IsEnabled()) return true;
    const Vec2 p = FromB2(body->GetPosition());
    const float r = body->GetAngle() * kRadToDeg;
    Transform& t = gameObject->transform;
    const unsigned long before = t.version;
    const unsigned long followedBefore = Transform::PhysicsChanges();
    // Writes only what changed, so a resting body leaves the transform's version alone.
    if (p != lastPosition) t.SetPosition(p);
    if (r != lastRotation) t.SetRotation(r);
    lastPosition = p;
    lastRotation = r;
    // Marks the change as the body's own, so that SyncFromTransform does not send it back as a
    // move by game code.
    seenVersion = t.version;
    if (t.version == before) return true;
    // A collider on this object that had followed every change before is still where it should be:
    // the body moved it, and a move changes neither its scale nor its place on the body.
    unsigned onThisObject = 1u; // the body
    bool allFollow = true;
    for (Collider2D* c : attached) {
        if (c->gameObject != gameObject) continue;
        // Counts what is accounted for here: a body with two colliders on its object makes 3, and
        // a higher follower count means something else is listening.
        ++onThisObject;
        if (c->seenVersion == before)
            c->seenVersion = t.version;
        else
            allFollow = false;
    }
    // Nothing else joined the physics on this transform, and the moves touched no followed
    // transform below it (each followed transform a change reaches counts once).
    return allFollow && t.PhysicsFollowers() == onThisObject && Transform::PhysicsChanges() - followedBefore == t.version - before;
}

void Rigidbody2D::BeforeStep(float seconds) {
    if (!body) {
        // Without a body the request is dropped, not saved for a later one.
        hasMoveTarget = hasRotateTarget = false;
        return;
    }
    if (!hasMoveTarget && !hasRotateTarget) return;
    restoreVelocity = true;
    // Both velocities are saved even if only one target is set, as AfterStep restores both.
    velocityBeforeMove = FromB2(body->GetLinearVelocity());
    angularVelocityBeforeMove = body->GetAngularVelocity();
    // The velocity that covers the distance in one step: from x = 2 to x = 3 in 0.02 s it is 50
    // units per second. The step time must not be zero.
    if (hasMoveTarget) body->SetLinearVelocity(ToB2((moveTarget - FromB2(body->GetPosition())) / seconds));
    // The angle is not wrapped: from 0 to 350 degrees the body turns forward by 350, not back by
    // 10.
    if (hasRotateTarget) body->SetAngularVelocity((rotateTarget * kDegToRad - body->GetAngle()) / seconds);
    // A target equal to the current place gives zero velocity, which does not wake a body in
    // Box2D.
    body->SetAwake(true);
    hasMoveTarget = hasRotateTarget = false;
}

void Rigidbody2D::AfterStep() {
    if (!restoreVelocity || !body) return;
    restoreVelocity = false;
    // Without this the body would keep flying at the speed of the move. What the step itself did
    // to the velocity, such as gravity or a bounce, is discarded as well.
    body->SetLinearVelocity(ToB2(velocityBeforeMove));
    body->SetAngularVelocity(angularVelocityBeforeMove);
}

void Rigidbody2D::AddToDump(nlohmann::json& out) const {
    // Reads the component's own type, which is known even while there is no body.
    switch (type) {
    case BodyType::Static: out["body"] = "static"; break;
    case BodyType::Kinematic: out["body"] = "kinematic"; break;
    case BodyType::Dynamic: out["body"] = "dynamic"; break;
    }
}

} // namespace mz
