/*
 * Box2D's begin and end callbacks, and the world's own sweep through MarkOverlap, only update a
 * map of collider pairs and call no component. Dispatch then compares how each pair stands with
 * what was last reported, turns the difference into enter, stay and exit events, and passes them
 * to Deliver, which calls the components of both sides. The map is keyed by collider serials, so a
 * collider with several fixtures still counts as one touch. Sweep marks hold for a single Dispatch
 * and have to be made again before the next.
 */
#include "platform/physics/ContactDispatcher.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/Rigidbody2D.h"

namespace mz {
namespace {

// A collider without a body counts as standing still.
Vec2 VelocityOf(const Collider2D* c) {
    const Rigidbody2D* rb = c->AttachedRigidbody();
    return rb ? rb->Velocity() : Vec2{};
}

// The objects told about a collider's contacts: its own, and its body's when the body sits on a parent.
struct Receivers {
    // A collider on a child whose body sits on the parent gives two receivers, the child first;
    // with both on one object it gives one, so nobody is told twice.
    explicit Receivers(const Collider2D* c) : objects{c->gameObject, nullptr} {
        if (const Rigidbody2D* rb = c->AttachedRigidbody(); rb && rb->gameObject != c->gameObject) objects[count++] = rb->gameObject;
    }
    GameObject* const* begin() const { return objects; }
    GameObject* const* end() const { return objects + count; }
    GameObject* objects[2];
    int count = 1;
};

// Whether a component on the objects told about this collider's contacts has the hook.
bool Heard(const Collider2D* c, unsigned hook) {
    for (GameObject* obj : Receivers(c))
        if ((obj->ComponentHooks() & hook) != 0u) return true;
    return false;
}

} // namespace

// The lower serial goes first, so serials 7 and 3 give {3, 7} whichever way round the colliders
// come.
ContactDispatcher::Key ContactDispatcher::KeyOf(const Collider2D* a, const Collider2D* b) {
    return a->Serial() < b->Serial() ? Key{a->Serial(), b->Serial()} : Key{b->Serial(), a->Serial()};
}

void ContactDispatcher::BeginContact(b2Contact* contact) {
    Collider2D* ca = ColliderOf(contact->GetFixtureA());
    Collider2D* cb = ColliderOf(contact->GetFixtureB());
    // Fixtures of one collider are no pair, and a fixture without a collider has nobody to tell.
    if (!ca || !cb || ca == cb) return;
    const Key key = KeyOf(ca, cb);
    auto [it, fresh] = pairs.try_emplace(key);
    Pair& p = it->second;
    if (fresh) {
        // The collider with the lower serial becomes a, as in the key. Everything kept in the pair
        // is seen from a's side, so this order must match the one in MarkOverlap.
        p.a = ca->Serial() < cb->Serial() ? ca : cb;
        p.b = ca->Serial() < cb->Serial() ? cb : ca;
    }
    if (std::find(p.contacts.begin(), p.contacts.end(), contact) == p.contacts.end()) p.contacts.push_back(contact);
    p.trigger = contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
    // Only the first contact since the last Dispatch is described. It has to happen here, because
    // the velocities change as the step goes on and the contact may be gone by the time Dispatch
    // runs.
    if (!p.began) {
        p.began = true;
        p.atBegin = Collision2D{};
        Describe(contact, p.a.Get(), p.atBegin);
    }
}

void ContactDispatcher::EndContact(b2Contact* contact) {
    Collider2D* ca = ColliderOf(contact->GetFixtureA());
    Collider2D* cb = ColliderOf(contact->GetFixtureB());
    if (!ca || !cb || ca == cb) return;
    auto it = pairs.find(KeyOf(ca, cb));
    // The pointer must go now, since Box2D frees the contact after this call. The pair itself
    // stays, even with an empty list, so that Dispatch can still report the exit.
    if (it != pairs.end()) std::erase(it->second.contacts, contact);
}

// The mark lasts until the next Dispatch clears it. A reported pair that isn't marked again and
// has no contacts gets its exit then.
void ContactDispatcher::MarkOverlap(Collider2D* a, Collider2D* b) {
    if (!a || !b || a == b) return;
    auto [it, fresh] = pairs.try_emplace(KeyOf(a, b));
    Pair& p = it->second;
    if (fresh) {
        p.a = a->Serial() < b->Serial() ? a : b;
        p.b = a->Serial() < b->Serial() ? b : a;
    }
    p.overlap = true;
    p.trigger = true;
}

void ContactDispatcher::Describe(b2Contact* contact, const Collider2D* from, Collision2D& out) {
    b2WorldManifold wm;
    contact->GetWorldManifold(&wm);
    // A sensor contact has no manifold points, so its count is 0 and its normal stays zero.
    const int n = std::min(contact->GetManifold()->pointCount, 2);
    const bool fromIsA = ColliderOf(contact->GetFixtureA()) == from;
    // Box2D's normal points from fixture A to B; ours points from the other collider to us.
    const Vec2 normal = fromIsA ? -FromB2(wm.normal) : FromB2(wm.normal);
    out.contactCount = n;
    for (int i = 0; i < n; ++i)
        out.contacts[static_cast<std::size_t>(i)] = ContactPoint2D{FromB2(wm.points[i]), normal, wm.separations[i]};
    out.normal = n > 0 ? normal : Vec2{};
    const Vec2 va = FromB2(contact->GetFixtureA()->GetBody()->GetLinearVelocity());
    const Vec2 vb = FromB2(contact->GetFixtureB()->GetBody()->GetLinearVelocity());
    // The other side's velocity minus ours: with the other at 3 and ours at 1 along x, the result
    // is 2.
    out.relativeVelocity = fromIsA ? vb - va : va - vb;
}

void ContactDispatcher::FillParties(Collision2D& c, Collider2D* ours, Collider2D* other) {
    c.collider = other;
    c.gameObject = other->gameObject;
    c.rigidbody = other->AttachedRigidbody();
    c.otherCollider = ours;
    c.otherRigidbody = ours->AttachedRigidbody();
}

// Turns the report for one side into the one for the other: normals and relative velocity flip,
// points and separations stay. The parties are copied unswapped, so FillParties has to follow.
Collision2D ContactDispatcher::Mirror(const Collision2D& c) {
    Collision2D m = c;
    for (auto& point : m.contacts) point.normal = -point.normal;
    m.normal = -c.normal;
    m.relativeVelocity = -c.relativeVelocity;
    return m;
}

void ContactDispatcher::Dispatch() {
    // Every event of the step is worked out (with its contact points) before any callback runs, as
    // a callback may remove the very contacts they come from.
    // The list is kept between steps (a callback that steps a world again gets a fresh one).
    std::vector<Event> events;
    events.swap(eventScratch);
    for (auto it = pairs.begin(); it != pairs.end();) {
        Pair& p = it->second;
        Collider2D* a = p.a.Get();
        Collider2D* b = p.b.Get();
        // A pair that has lost a collider is dropped without an exit event.
        if (!a || !b) {
            it = pairs.erase(it);
            continue;
        }
        const bool touching = !p.contacts.empty() || p.overlap;
        // When a touching pair changes between solid and trigger, it first gets an exit of the old
        // kind. Clearing reported then makes the block below add an enter of the new kind in the
        // same Dispatch.
        if (p.reported && (!touching || p.trigger != p.reportedTrigger)) {
            Event e;
            e.phase = Phase::Exit;
            e.trigger = p.reportedTrigger;
            e.a = a;
            e.b = b;
            e.forA.relativeVelocity = VelocityOf(b) - VelocityOf(a);
            FillParties(e.forA, a, b);
            e.forB = Mirror(e.forA);
            FillParties(e.forB, b, a);
            events.push_back(std::move(e));
            p.reported = false;
        }
        // A pair that goes on touching is reported only where a component takes the report: most
        // resting contacts (tiles against the walls and each other) have no one to hear them.
        const unsigned stayHook = p.trigger ? Component::kTriggerStay : Component::kCollisionStay;
        // Only stays are skipped. Enter events are made even when nobody listens, because they set
        // reported, which IsTouching and TouchingPairs read.
        const bool unheardStay = touching && p.reported && !Heard(a, stayHook) && !Heard(b, stayHook);
        if (touching && !unheardStay) {
            Event e;
            e.trigger = p.trigger;
            e.a = a;
            e.b = b;
            if (!p.reported) {
                e.phase = Phase::Enter;
                // A touch that began since the last Dispatch uses the values saved at that moment.
                // Otherwise the first live contact is described, and a swept overlap without
                // contacts has only velocities to give.
                if (p.began)
                    e.forA = p.atBegin;
                else if (!p.contacts.empty())
                    Describe(p.contacts.front(), a, e.forA);
                else
                    e.forA.relativeVelocity = VelocityOf(b) - VelocityOf(a);
                // Set before any callback runs, so a callback asking IsTouching already gets the
                // new state.
                p.reported = true;
                p.reportedTrigger = p.trigger;
            } else {
                e.phase = Phase::Stay;
                if (!p.contacts.empty())
                    Describe(p.contacts.front(), a, e.forA);
                else
                    e.forA.relativeVelocity = VelocityOf(b) - VelocityOf(a);
            }
            FillParties(e.forA, a, b);
            e.forB = Mirror(e.forA);
            FillParties(e.forB, b, a);
            events.push_back(std::move(e));
        }
        p.began = false;
        p.overlap = false;
        // The exit above has cleared reported by now, so a pair that ended is removed in the same
        // pass.
        if (!touching && !p.reported)
            it = pairs.erase(it);
        else
            ++it;
    }
    for (const Event& e : events) Deliver(e);
    events.clear();
    // A nested Dispatch may have left a buffer of its own in eventScratch; the larger of the two
    // is kept.
    if (eventScratch.capacity() < events.capacity()) eventScratch.swap(events);
}

void ContactDispatcher::Deliver(const Event& e) {
    auto tell = [&](Collider2D* ours, Collider2D* other, const Collision2D& data) {
        for (GameObject* obj : Receivers(ours)) {
            // Checked for each receiver just before its turn, since callbacks that ran earlier may
            // have switched the object off or asked for its destruction.
            if (obj->destroyRequested || !obj->ActiveInHierarchy()) continue;
            // The components as they are now: one added by a callback waits for the next report.
            std::vector<Component*> listeners;
            listeners.swap(listenerScratch);
            listeners.clear();
            for (const auto& c : obj->Components()) listeners.push_back(c.get());
            for (Component* c : listeners) {
                // Each callback may switch the object off, which ends the round for its remaining
                // components.
                if (!obj->ActiveInHierarchy()) break;
                if (!c->started || !c->Enabled()) continue;
                if (e.trigger) {
                    if (e.phase == Phase::Enter) c->OnTriggerEnter2D(other);
                    else if (e.phase == Phase::Stay) c->OnTriggerStay2D(other);
                    else c->OnTriggerExit2D(other);
                } else {
                    if (e.phase == Phase::Enter) c->OnCollisionEnter2D(data);
                    else if (e.phase == Phase::Stay) c->OnCollisionStay2D(data);
                    else c->OnCollisionExit2D(data);
                }
            }
            if (listenerScratch.capacity() < listeners.capacity()) listenerScratch.swap(listeners);
        }
    };
    Collider2D* a = e.a.Get();
    Collider2D* b = e.b.Get();
    // A callback from an earlier event of the same Dispatch may have destroyed either collider.
    if (!a || !b) return;
    tell(a, b, e.forA);
    // The callbacks on a's side may have destroyed one of the two; b's side is then not told.
    if (!e.a.Get() || !e.b.Get()) return;
    tell(b, a, e.forB);
}

// Answers from the last Dispatch and not from Box2D's live contacts, in either order of the
// arguments.
bool ContactDispatcher::IsTouching(const Collider2D* a, const Collider2D* b) const {
    if (!a || !b) return false;
    auto it = pairs.find(KeyOf(a, b));
    return it != pairs.end() && it->second.reported;
}

std::size_t ContactDispatcher::TouchingPairs() const {
    return static_cast<std::size_t>(std::count_if(pairs.begin(), pairs.end(), [](const auto& kv) { return kv.second.reported; }));
}

} // namespace mz

