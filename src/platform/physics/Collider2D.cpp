/*
 * Ties a component's shape to Box2D fixtures and keeps them in step with its settings and
 * transform. Awake or OnEnable registers the collider with the current world; Build then picks a
 * body, either the nearest Rigidbody2D's or a static one of its own, and has the subclass add
 * fixtures through AddFixture. Changed settings go through Refresh to a full rebuild, while
 * SyncFromTransform rebuilds or moves the body only as needed. Teardown undoes Build and can be
 * called repeatedly. Changes to the set of colliders or their shapes raise the world's
 * layoutChanges counter.
 */
#include "platform/physics/Collider2D.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/Rigidbody2D.h"

namespace mz {
namespace {

unsigned long nextSerial = 0;

// How far a collider on a child object may drift against its body before its shape is rebuilt.
constexpr float kPoseTolerance = 0.0001f;

} // namespace

Vec2 Collider2D::Frame::Map(Vec2 local) const {
    // The body already carries this object's position and rotation, so only scale is left to
    // apply.
    if (direct) return {local.x * scale.x, local.y * scale.y};
    const Vec2 d = collider->TransformPoint(local) - bodyPosition;
    // Turns the offset back by the body's angle. For a body at (1, 0) turned 90 degrees, the world
    // point (1, 2) gives d = (0, 2) and maps to (2, 0).
    return {bodyCos * d.x + bodySin * d.y, -bodySin * d.x + bodyCos * d.y};
}

float Collider2D::Frame::RadiusScale() const { return std::max(std::fabs(scale.x), std::fabs(scale.y)); }

Collider2D::Collider2D() : serial(++nextSerial) {}

Collider2D::~Collider2D() {
    // Must come before Unregister, which clears the world pointer that Teardown needs to destroy
    // the static body.
    Teardown();
    Unregister();
}

void Collider2D::Register(PhysicsWorld& w) {
    world = &w;
    w.Internals().colliders.push_back(this);
    if (gameObject) gameObject->transform.FollowByPhysics();
    ++w.Internals().layoutChanges;
}

void Collider2D::Unregister() {
    if (!world) return;
    std::erase(world->Internals().colliders, this);
    ++world->Internals().layoutChanges;
    world = nullptr;
}

void Collider2D::Awake() {
    // Only registers; the shape is built in OnEnable, so a collider that starts switched off is
    // known to the world but has no fixtures.
    if (!world) Register(PhysicsWorld::Current());
}

void Collider2D::OnEnable() {
    if (!world) Register(PhysicsWorld::Current());
    Build();
}

void Collider2D::OnDisable() {
    Teardown();
    // Drops a postponed build too, as a collider that is switched off should have no shape.
    needsBuild = false;
}

bool Collider2D::ShouldHaveShape() const { return world && awoken && IsActiveAndEnabled(); }

Rigidbody2D* Collider2D::FindRigidbody() const {
    // Starts at the collider's own object, so a body there wins over one on a parent.
    for (GameObject* o = gameObject; o; o = o->Parent())
        if (auto* rb = o->GetComponent<Rigidbody2D>()) return rb;
    return nullptr;
}

Collider2D::Frame Collider2D::MakeFrame() const {
    Frame f;
    const Transform& t = gameObject->transform;
    f.scale = t.LossyScale();
    f.collider = &t;
    // Reads attachedRb, so Build must set it first. A static body of its own is placed at this
    // object's pose and therefore also uses the direct mapping.
    if (!attachedRb || attachedRb->gameObject == gameObject) return f;
    const Transform& bt = attachedRb->gameObject->transform;
    const float a = bt.Rotation() * kDegToRad;
    f.direct = false;
    f.bodyPosition = bt.Position();
    f.bodyCos = std::cos(a);
    f.bodySin = std::sin(a);
    return f;
}

void Collider2D::Build() {
    Teardown();
    if (world) ++world->Internals().layoutChanges;
    needsBuild = false;
    if (!ShouldHaveShape()) return;
    const Transform& t = gameObject->transform;
    if (Rigidbody2D* rb = FindRigidbody()) {
        rb->EnsureBody();
        if (!rb->body || rb->world != world) {
            // The rigidbody has no body yet or is in another world: the collider stays without a
            // shape and is marked for a later build.
            needsBuild = true;
            return;
        }
        attachedRb = rb;
        // Teardown removes this entry again, so the rigidbody's list holds the collider only while
        // it is attached.
        rb->attached.push_back(this);
        body = rb->body;
    } else {
        b2BodyDef def;
        def.type = b2_staticBody;
        def.position = ToB2(t.Position());
        def.angle = t.Rotation() * kDegToRad;
        ownBody = world->World().CreateBody(&def);
        ownBodyPosition = t.Position();
        ownBodyRotation = t.Rotation();
        body = ownBody;
    }
    const Frame frame = MakeFrame();
    b2FixtureDef def;
    def.friction = friction;
    def.restitution = bounciness;
    def.density = density;
    def.isSensor = isTrigger;
    def.filter.categoryBits = static_cast<uint16>(category);
    def.filter.maskBits = static_cast<uint16>(mask);
    // Stores the collider's address in the fixture, so a fixture met in a contact can be traced
    // back to its collider.
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    CreateFixtures(frame, def);
    // Remembers the pose and scale the shape was built with; SyncFromTransform compares against
    // them.
    seenVersion = t.version;
    builtScale = frame.scale;
    builtLocalPosition = frame.Map({0.0f, 0.0f});
    builtLocalRotation = attachedRb ? t.Rotation() - attachedRb->gameObject->transform.Rotation() : 0.0f;
    // Runs after the fixtures exist, because their density and area count towards the body's mass.
    if (attachedRb) attachedRb->ApplyMass();
    if (ownBody) world->Internals().WakeOverlapping(ownBody);
}

void Collider2D::Teardown() {
    if (world) ++world->Internals().layoutChanges;
    if (body && !fixtures.empty()) {
        // Wakes the bodies touching this shape so that they react to its loss, such as a sleeping
        // box whose floor goes. This comes first because destroying a fixture also destroys its
        // contacts.
        for (b2ContactEdge* edge = body->GetContactList(); edge; edge = edge->next) {
            b2Contact* c = edge->contact;
            if (c->IsTouching() && (ColliderOf(c->GetFixtureA()) == this || ColliderOf(c->GetFixtureB()) == this))
                edge->other->SetAwake(true);
        }
        for (b2Fixture* f : fixtures) body->DestroyFixture(f);
    }
    fixtures.clear();
    if (ownBody && world) world->World().DestroyBody(ownBody);
    ownBody = nullptr;
    body = nullptr;
    if (attachedRb) {
        Rigidbody2D* rb = attachedRb;
        // Detached on both sides before the mass is worked out again without this collider's
        // fixtures.
        attachedRb = nullptr;
        std::erase(rb->attached, this);
        rb->ApplyMass();
    }
}

void Collider2D::AddFixture(b2FixtureDef& def, const b2Shape& shape) {
    if (!body) return;
    def.shape = &shape;
    fixtures.push_back(body->CreateFixture(&def));
}

void Collider2D::Refresh() {
    // Without a shape there is nothing to rebuild; the new setting is used by the next Build.
    if (ShouldHaveShape()) Build();
}

void Collider2D::WarnShape(const std::string& what) const {
    Log::Warning("Collider on '" + (gameObject ? gameObject->name : std::string("?")) + "': " + what);
}

void Collider2D::SyncFromTransform() {
    if (!body) return;
    const Transform& t = gameObject->transform;
    // Cheap exit for a transform that has not changed since the last look.
    if (t.version == seenVersion) return;
    seenVersion = t.version;
    const Vec2 scale = t.LossyScale();
    // Scale is baked into the fixtures' geometry, so a new scale needs new fixtures.
    if (scale != builtScale) {
        Build();
        return;
    }
    if (ownBody) {
        const Vec2 p = t.Position();
        const float r = t.Rotation();
        // The version also rises when a setter stores the same value, so the pose itself is
        // compared before the body is moved.
        if (p == ownBodyPosition && r == ownBodyRotation) return;
        ownBodyPosition = p;
        ownBodyRotation = r;
        ownBody->SetTransform(ToB2(p), r * kDegToRad);
        ++world->Internals().layoutChanges;
        world->Internals().WakeOverlapping(ownBody);
        return;
    }
    if (attachedRb && attachedRb->gameObject != gameObject) {
        // A collider on a child of the body: rebuilt when the child moved against the body.
        const Frame frame = MakeFrame();
        const Vec2 local = frame.Map({0.0f, 0.0f});
        const float turn = t.Rotation() - attachedRb->gameObject->transform.Rotation();
        // A child carried along by its body keeps its local pose, apart from rounding that the
        // tolerance absorbs; only a real shift or turn against the body causes a rebuild.
        if ((local - builtLocalPosition).Length() > kPoseTolerance || std::fabs(turn - builtLocalRotation) > kPoseTolerance)
            Build();
    }
}

void Collider2D::WorldGone() {
    // Forgets the pointers without any Box2D calls, unlike Teardown. An awoken collider is marked
    // to be built again once Adopt gives it a new world.
    fixtures.clear();
    ownBody = nullptr;
    body = nullptr;
    attachedRb = nullptr;
    world = nullptr;
    needsBuild = awoken;
}

void Collider2D::Adopt(PhysicsWorld& w) {
    Register(w);
    needsBuild = awoken;
}

// ---------------------------------------------------------------- settings

void Collider2D::SetTrigger(bool on) {
    if (isTrigger == on) return;
    isTrigger = on;
    Refresh();
}

void Collider2D::SetOffset(Vec2 localOffset) {
    if (offset == localOffset) return;
    offset = localOffset;
    Refresh();
}

void Collider2D::SetFriction(float value) {
    if (friction == value) return;
    friction = value;
    Refresh();
}

void Collider2D::SetBounciness(float value) {
    if (bounciness == value) return;
    bounciness = value;
    Refresh();
}

void Collider2D::SetDensity(float value) {
    if (density == value) return;
    // Negative densities are stored as 0.
    density = std::max(0.0f, value);
    Refresh();
}

void Collider2D::SetCollisionFilter(unsigned categoryBits, unsigned maskBits) {
    if (category == categoryBits && mask == maskBits) return;
    // Box2D filters hold 16 bits, so higher ones are dropped: 0x10001 is kept as 0x0001.
    category = categoryBits & 0xFFFFu;
    mask = maskBits & 0xFFFFu;
    Refresh();
}

// ---------------------------------------------------------------- queries

Rect Collider2D::Bounds() const {
    // Brings the bodies up to date first, so moves made by game code since the last step are
    // included.
    if (world) world->SyncTransforms();
    if (fixtures.empty()) {
        const Vec2 p = gameObject->transform.Position();
        return {p.x, p.y, 0.0f, 0.0f};
    }
    b2AABB all;
    all.lowerBound.Set(0.0f, 0.0f);
    all.upperBound.Set(0.0f, 0.0f);
    bool first = true;
    for (b2Fixture* f : fixtures) {
        for (int32 child = 0; child < f->GetShape()->GetChildCount(); ++child) {
            b2AABB box;
            f->GetShape()->ComputeAABB(&box, body->GetTransform(), child);
            // The first box replaces the zero one instead of joining it; otherwise a shape from
            // (3, 3) to (4, 4) would get bounds stretching to the origin.
            if (first)
                all = box;
            else
                all.Combine(box);
            first = false;
        }
    }
    return {all.lowerBound.x, all.lowerBound.y, all.upperBound.x - all.lowerBound.x, all.upperBound.y - all.lowerBound.y};
}

bool Collider2D::OverlapPoint(Vec2 worldPoint) const {
    // Synced first as in Bounds; a collider without fixtures contains no point, while a trigger is
    // tested like any other.
    if (world) world->SyncTransforms();
    for (b2Fixture* f : fixtures)
        if (f->TestPoint(ToB2(worldPoint))) return true;
    return false;
}

} // namespace mz
