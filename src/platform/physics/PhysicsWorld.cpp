/*
 * Runs a Box2D world and keeps it in line with the objects' transforms. Step brings transforms
 * into the bodies, builds waiting joints, lets Box2D advance, writes the results back, sweeps for
 * trigger overlaps and last dispatches the callbacks. The point, ray and line queries sync the
 * transforms first, so they see moves made since the last step. Change counters let a sync or
 * sweep with nothing new be skipped. When a world ends, its remaining components wait in a shared
 * list until the next world adopts them.
 */
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/HingeJoint2D.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/Rigidbody2D.h"

namespace mz {
namespace {

// Physics components of kept objects whose world was replaced by a scene load; the next world
// takes them in.
std::vector<Ref<Component>>& Orphans() {
    // Lives outside any world, so it lasts from one to the next. It holds Refs because a component
    // may be destroyed while it waits.
    static std::vector<Ref<Component>> list;
    return list;
}

// Gathers fixtures by bounding box alone, so callers still have to test the real shapes. A fixture
// with several child shapes can be listed more than once.
class FixtureCollector : public b2QueryCallback {
public:
    std::vector<b2Fixture*> found;
    bool ReportFixture(b2Fixture* fixture) override {
        found.push_back(fixture);
        return true;
    }
};

class ClosestRay : public b2RayCastCallback {
public:
    bool hitTriggers = false;
    b2Fixture* fixture = nullptr;
    b2Vec2 point{0.0f, 0.0f};
    b2Vec2 normal{0.0f, 0.0f};
    float fraction = 1.0f;
    unsigned layerMask = 0xFFFFu;
    float ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2& n, float frac) override {
        // Returning -1 makes Box2D pass over this fixture and carry on with the ray as it was.
        if (f->IsSensor() && !hitTriggers) return -1.0f;
        if ((f->GetFilterData().categoryBits & layerMask) == 0u) return -1.0f;
        fixture = f;
        point = p;
        normal = n;
        fraction = frac;
        // Cuts the ray at this hit, so only nearer ones can follow: after a hit at 0.6, one at 0.4
        // replaces it and one at 0.8 no longer counts. The last report kept is the closest.
        return frac;
    }
};

class AllRay : public b2RayCastCallback {
public:
    bool hitTriggers = false;
    struct Found {
        b2Fixture* fixture;
        b2Vec2 point;
        b2Vec2 normal;
        float fraction;
    };
    std::vector<Found> found;
    float ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2& n, float frac) override {
        if (f->IsSensor() && !hitTriggers) return -1.0f;
        found.push_back({f, p, n, frac});
        // Keeps the ray at full length so that hits behind this one are reported too. They come in
        // no set order.
        return 1.0f;
    }
};

b2AABB AroundPoint(Vec2 p) {
    const float r = 0.001f;
    b2AABB box;
    box.lowerBound.Set(p.x - r, p.y - r);
    box.upperBound.Set(p.x + r, p.y + r);
    return box;
}

} // namespace

// ---------------------------------------------------------------- Impl

PhysicsWorld::Impl::Impl() {
    world.SetContactListener(&contacts);
    world.SetDestructionListener(this);
}

PhysicsWorld::Impl::~Impl() {
    world.SetContactListener(nullptr);
    world.SetDestructionListener(nullptr);
    // Whatever outlives this world (objects kept across a scene load) forgets its Box2D parts, which
    // go with the world, and waits for the next one.
    auto& orphans = Orphans();
    for (Rigidbody2D* rb : bodies) {
        rb->WorldGone();
        orphans.emplace_back(rb);
    }
    for (Collider2D* c : colliders) {
        c->WorldGone();
        orphans.emplace_back(c);
    }
    // WorldGone also clears the hinge's world pointer, so its destructor won't reach into this
    // list once the world is gone.
    for (HingeJoint2D* j : joints) {
        j->WorldGone();
        orphans.emplace_back(j);
    }
    bodies.clear();
    colliders.clear();
    joints.clear();
}

// Box2D calls this for joints that go down with a destroyed body, not for DestroyJoint, so a
// hinge's own Teardown doesn't come through here.
void PhysicsWorld::Impl::SayGoodbye(b2Joint* joint) {
    if (auto* hinge = reinterpret_cast<HingeJoint2D*>(joint->GetUserData().pointer)) hinge->JointGone();
}

void PhysicsWorld::Impl::AdoptOrphans(PhysicsWorld& self) {
    auto& orphans = Orphans();
    if (orphans.empty()) return;
    std::vector<Ref<Component>> list;
    // Empties the shared list at once, so each component is adopted by one world only.
    list.swap(orphans);
    // Bodies go first, then colliders, then hinges: a hinge is built only when its bodies are in
    // the same world as itself. Refs whose component has died fail the casts and are skipped.
    for (auto& ref : list)
        if (auto* rb = dynamic_cast<Rigidbody2D*>(ref.Get())) rb->Adopt(self);
    for (auto& ref : list)
        if (auto* c = dynamic_cast<Collider2D*>(ref.Get())) c->Adopt(self);
    for (auto& ref : list)
        if (auto* j = dynamic_cast<HingeJoint2D*>(ref.Get())) j->Adopt(self);
}

void PhysicsWorld::Impl::SyncTransforms() {
    if (owner) AdoptOrphans(*owner);
    // Bodies and colliders follow their transforms' versions: with none of their transforms changed
    // (a look moving a sprite does not count), no body or collider come or gone and none waiting to
    // be built, every one of them is where it should be.
    if (syncedAll && syncedTransforms == Transform::PhysicsChanges() && syncedLayout == layoutChanges) return;
    // Read before the loops, so a transform changed during them isn't missed: with 41 saved and
    // the counter at 42 afterwards, the next call runs the full pass again.
    const unsigned long transformsBefore = Transform::PhysicsChanges();
    for (std::size_t i = 0; i < bodies.size(); ++i) bodies[i]->SyncFromTransform();
    bool waiting = false;
    for (std::size_t i = 0; i < colliders.size(); ++i) {
        Collider2D* c = colliders[i];
        if (c->needsBuild && c->ShouldHaveShape())
            c->Build();
        else
            c->SyncFromTransform();
        // A collider that still needs building keeps syncedAll false, so the next sync tries it
        // again.
        waiting = waiting || c->needsBuild;
    }
    syncedAll = !waiting;
    syncedTransforms = transformsBefore;
    // Read after the loops, so layout changes counted while building here don't force another
    // pass.
    syncedLayout = layoutChanges;
}

void PhysicsWorld::Impl::BeforeStep(float seconds) {
    SyncTransforms();
    // After the sync, because Build takes anchors and the reference angle from where the bodies
    // now stand.
    for (std::size_t i = 0; i < joints.size(); ++i) joints[i]->BeforeStep();
    if (!moveTargetsWaiting) return;
    // Cleared before the bodies run, so a request raised during the pass is kept for the next
    // step.
    moveTargetsWaiting = false;
    for (std::size_t i = 0; i < bodies.size(); ++i) bodies[i]->BeforeStep(seconds);
}

void PhysicsWorld::Impl::AfterStep(float seconds) {
    // In step before the write-back (nothing the physics follows has moved since the last sync),
    // and every move of the write-back already followed by its body and colliders: in step after it.
    const bool inStep = syncedAll && syncedTransforms == Transform::PhysicsChanges() && syncedLayout == layoutChanges;
    // Each body's velocity from before its move comes back, and its object goes where it now is
    // (one has nothing to do with the other, so one pass does both).
    bool followed = true;
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        bodies[i]->AfterStep();
        // WriteToTransform stands left of the && so that it runs for every body; the other way
        // round, the first false would stop the remaining write-backs.
        followed = bodies[i]->WriteToTransform() && followed;
    }
    // The write-back itself raised the transform counter. Taking the new value marks those moves
    // as known, so the next sync can return early; if anything was out of step, the old value
    // stays and a full pass follows.
    if (inStep && followed && syncedLayout == layoutChanges) syncedTransforms = Transform::PhysicsChanges();
    for (std::size_t i = 0; i < joints.size(); ++i) joints[i]->AfterStep(seconds);
}

void PhysicsWorld::Impl::WakeTouching(b2Body* body) {
    // The list also holds contacts whose bounding boxes merely overlap, hence the IsTouching test.
    for (b2ContactEdge* edge = body->GetContactList(); edge; edge = edge->next)
        if (edge->contact->IsTouching()) edge->other->SetAwake(true);
}

// Wakes the bodies Box2D already has in touch with the moved one, then the sleeping dynamic ones
// near where it stands now, for which there may be no contact yet. The second part goes by
// bounding boxes, so a close neighbour may wake without being touched.
void PhysicsWorld::Impl::WakeOverlapping(b2Body* moved) {
    WakeTouching(moved);
    FixtureCollector near;
    // Borrows the shared buffer; the swap at the end gives it back with whatever capacity it
    // gained.
    near.found.swap(queryScratch);
    near.found.clear();
    for (b2Fixture* f = moved->GetFixtureList(); f; f = f->GetNext()) {
        for (int32 child = 0; child < f->GetShape()->GetChildCount(); ++child) {
            b2AABB box;
            f->GetShape()->ComputeAABB(&box, moved->GetTransform(), child);
            world.QueryAABB(&near, box);
        }
    }
    for (b2Fixture* f : near.found) {
        b2Body* other = f->GetBody();
        if (other != moved && other->GetType() == b2_dynamicBody && !other->IsAwake()) other->SetAwake(true);
    }
    queryScratch.swap(near.found);
}

void PhysicsWorld::Impl::SweepKinematicTriggers() {
    // The sweep finds overlaps among bodies that are not dynamic. Static bodies move, change type or
    // are switched on or off only through the physics components, which count it in layoutChanges
    // as they count shapes made or removed; kinematic ones also move by their velocity. While none
    // of that happened, the sweep finds what it found last time.
    // With the layout as it was, the kinematic bodies are the ones swept last time, in the same
    // order: only where they stand can differ.
    bool same = sweptValid && sweptLayout == layoutChanges;
    for (std::size_t i = 0; i < sweptBodies.size() && same; ++i) {
        b2Body* b = sweptBodies[i].body;
        same = sweptBodies[i] == SweptBody{b, b->GetType(), b->IsEnabled(), b->GetTransform()};
    }
    if (same) {
        // Dispatch clears the marks each time, so even an unchanged result has to be marked again.
        for (const auto& [a, b] : sweptOverlaps) contacts.MarkOverlap(a, b);
        return;
    }
    sweptBodies.clear();
    // Disabled bodies are recorded too, although the sweep skips them, so that switching one on
    // shows up as a difference.
    for (Rigidbody2D* rb : bodies)
        if (b2Body* b = rb->body; b && b->GetType() == b2_kinematicBody) sweptBodies.push_back({b, b->GetType(), b->IsEnabled(), b->GetTransform()});
    sweptLayout = layoutChanges;
    sweptOverlaps.clear();
    sweptValid = true;
    // One list of nearby fixtures serves every query of the sweep, so a step allocates nothing.
    FixtureCollector near;
    near.found.swap(sweepScratch);
    for (Rigidbody2D* rb : bodies) {
        b2Body* b = rb->body;
        if (!b || !b->IsEnabled() || b->GetType() != b2_kinematicBody) continue;
        for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
            const b2Shape* shape = f->GetShape();
            for (int32 ci = 0; ci < shape->GetChildCount(); ++ci) {
                b2AABB box;
                shape->ComputeAABB(&box, b->GetTransform(), ci);
                near.found.clear();
                world.QueryAABB(&near, box);
                for (b2Fixture* g : near.found) {
                    b2Body* ob = g->GetBody();
                    // Pairs with a dynamic body are left out because Box2D reports those contacts
                    // itself.
                    if (ob == b || ob->GetType() == b2_dynamicBody) continue;
                    // Two solid shapes that are both non-dynamic are not reported; at least one
                    // must be a sensor.
                    if (!f->IsSensor() && !g->IsSensor()) continue;
                    for (int32 cj = 0; cj < g->GetShape()->GetChildCount(); ++cj) {
                        if (b2TestOverlap(shape, ci, g->GetShape(), cj, b->GetTransform(), ob->GetTransform())) {
                            // Two kinematic bodies find each other from both sides, and both marks
                            // land on the same pair, as its key ignores the order.
                            contacts.MarkOverlap(ColliderOf(f), ColliderOf(g));
                            sweptOverlaps.emplace_back(ColliderOf(f), ColliderOf(g));
                            // One overlapping child shape settles it for this fixture, so its
                            // other children need no test.
                            break;
                        }
                    }
                }
            }
        }
    }
    near.found.clear();
    sweepScratch.swap(near.found);
}

// Returns each collider at the point once, the frontmost first. The box query only narrows the
// choice and TestPoint decides; Box2D's edge shapes have no inside, so edge colliders are not
// found this way.
std::vector<Collider2D*> PhysicsWorld::Impl::CollidersAt(Vec2 point, bool hitTriggers) {
    FixtureCollector near;
    near.found.swap(queryScratch);
    near.found.clear();
    world.QueryAABB(&near, AroundPoint(point));
    std::vector<Collider2D*> found;
    for (b2Fixture* f : near.found) {
        if (f->IsSensor() && !hitTriggers) continue;
        if (!f->TestPoint(ToB2(point))) continue;
        Collider2D* c = ColliderOf(f);
        if (c && std::find(found.begin(), found.end(), c) == found.end()) found.push_back(c);
    }
    std::sort(found.begin(), found.end(), [](const Collider2D* x, const Collider2D* y) {
        const GameObject* a = x->gameObject;
        const GameObject* b = y->gameObject;
        // The group outweighs the order: group 2 with order 0 comes before group 1 with order 9.
        if (a->sortingGroup != b->sortingGroup) return a->sortingGroup > b->sortingGroup;
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder > b->sortingOrder;
        return x->Serial() > y->Serial(); // the later one is drawn over the earlier
    });
    queryScratch.swap(near.found);
    return found;
}

// ---------------------------------------------------------------- PhysicsWorld

PhysicsWorld::PhysicsWorld() : impl(std::make_unique<Impl>()) { impl->owner = this; }

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::Step(float seconds) {
    // Written as a negated comparison so that NaN is refused along with zero and negative times. A
    // call made while Box2D is stepping is ignored; callbacks from Dispatch run after the flag is
    // cleared, so they may step again.
    if (!(seconds > 0.0f) || impl->stepping) return;
    impl->BeforeStep(seconds);
    impl->stepping = true;
    if (stepClock) {
        const auto start = std::chrono::steady_clock::now();
        impl->world.Step(seconds, velocityIterations, positionIterations);
        *stepClock += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    } else {
        impl->world.Step(seconds, velocityIterations, positionIterations);
    }
    impl->stepping = false;
    impl->AfterStep(seconds);
    // Needs the positions the step ended with, and has to come before Dispatch, which uses up the
    // marks.
    impl->SweepKinematicTriggers();
    impl->contacts.Dispatch();
}

void PhysicsWorld::SyncTransforms() { impl->SyncTransforms(); }

void PhysicsWorld::SetSolverIterations(int velocity, int position) {
    // Box2D gets at least one iteration of each kind, even when 0 or less is asked for.
    velocityIterations = std::max(1, velocity);
    positionIterations = std::max(1, position);
}

Vec2 PhysicsWorld::Gravity() const { return FromB2(impl->world.GetGravity()); }

void PhysicsWorld::SetGravity(Vec2 g) {
    impl->world.SetGravity(ToB2(g));
    // Sleeping bodies are not simulated and would otherwise hang on under the old gravity.
    for (b2Body* b = impl->world.GetBodyList(); b; b = b->GetNext()) b->SetAwake(true);
}

Collider2D* PhysicsWorld::OverlapPoint(Vec2 point) const {
    impl->SyncTransforms();
    std::vector<Collider2D*> found = impl->CollidersAt(point, true);
    return found.empty() ? nullptr : found.front();
}

std::vector<Collider2D*> PhysicsWorld::OverlapPointAll(Vec2 point) const {
    impl->SyncTransforms();
    return impl->CollidersAt(point, true);
}

// A collider that already holds the origin wins at distance 0, with a normal facing back along the
// ray. This is checked apart because Box2D's ray reports no hit on a circle or polygon it starts
// inside. With no hit, the returned RaycastHit2D is left as constructed.
RaycastHit2D PhysicsWorld::Raycast(Vec2 origin, Vec2 direction, float distance, bool hitTriggers, unsigned layerMask) const {
    impl->SyncTransforms();
    RaycastHit2D hit;
    const Vec2 dir = direction.Normalized();
    std::vector<Collider2D*> inside = impl->CollidersAt(origin, hitTriggers);
    std::erase_if(inside, [layerMask](const Collider2D* c) { return (c->CollisionCategory() & layerMask) == 0u; });
    if (!inside.empty()) {
        hit.collider = inside.front();
        hit.point = origin;
        hit.normal = -dir;
        hit.distance = 0.0f;
        return hit;
    }
    // Comes after the origin test, so a zero direction or distance can still find a collider at
    // the origin itself.
    if (dir.Length() == 0.0f || !(distance > 0.0f)) return hit;
    // The distance is infinite by default in Physics2D::Raycast, and Box2D needs a finite end
    // point.
    const float length = std::min(distance, kMaxRayLength);
    const Vec2 end = origin + dir * length;
    ClosestRay ray;
    ray.hitTriggers = hitTriggers;
    ray.layerMask = layerMask;
    impl->world.RayCast(&ray, ToB2(origin), ToB2(end));
    if (!ray.fixture) return hit;
    hit.collider = ColliderOf(ray.fixture);
    hit.point = FromB2(ray.point);
    hit.normal = FromB2(ray.normal);
    // Box2D gives the hit as a share of the ray: 0.25 on a ray of length 8 is a distance of 2.
    hit.distance = ray.fraction * length;
    return hit;
}

// Lists each collider once, in order along the line: those at the start, then the ray's hits by
// distance, then any found only at the end. A line of zero length gives just those at the start.
std::vector<RaycastHit2D> PhysicsWorld::LinecastAll(Vec2 from, Vec2 to, bool hitTriggers) const {
    impl->SyncTransforms();
    std::vector<RaycastHit2D> hits;
    auto seen = [&hits](const Collider2D* c) {
        return std::any_of(hits.begin(), hits.end(), [c](const RaycastHit2D& h) { return h.collider == c; });
    };
    for (Collider2D* c : impl->CollidersAt(from, hitTriggers)) {
        RaycastHit2D h;
        h.collider = c;
        h.point = from;
        hits.push_back(h);
    }
    const Vec2 span = to - from;
    const float length = span.Length();
    if (length > 0.0f) {
        AllRay ray;
        ray.hitTriggers = hitTriggers;
        impl->world.RayCast(&ray, ToB2(from), ToB2(to));
        // Sorting has to come before the duplicate check, so that a collider hit on several
        // fixtures keeps its nearest hit.
        std::stable_sort(ray.found.begin(), ray.found.end(), [](const AllRay::Found& a, const AllRay::Found& b) { return a.fraction < b.fraction; });
        for (const AllRay::Found& f : ray.found) {
            Collider2D* c = ColliderOf(f.fixture);
            if (!c || seen(c)) continue;
            RaycastHit2D h;
            h.collider = c;
            h.point = FromB2(f.point);
            h.normal = FromB2(f.normal);
            h.distance = f.fraction * length;
            hits.push_back(h);
        }
        // A collider holding the end point that the ray did not report is added at the full
        // length.
        for (Collider2D* c : impl->CollidersAt(to, hitTriggers)) {
            if (seen(c)) continue;
            RaycastHit2D h;
            h.collider = c;
            h.point = to;
            h.distance = length;
            hits.push_back(h);
        }
    }
    return hits;
}

b2World& PhysicsWorld::World() { return impl->world; }

// Made on first use and owned by the world. It stands unrotated at the origin, so its local points
// equal world points, and hinges without a connected body are pinned to it.
b2Body* PhysicsWorld::Ground() {
    if (!impl->ground) {
        b2BodyDef def;
        def.type = b2_staticBody;
        impl->ground = impl->world.CreateBody(&def);
    }
    return impl->ground;
}

PhysicsWorld& PhysicsWorld::Current() { return Engine::Get().Physics(); }

} // namespace mz
