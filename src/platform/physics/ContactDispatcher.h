#pragma once
// Collects the contacts Box2D reports during a step and, after it, turns them into collision and
// trigger enter/stay/exit calls on the components of both objects. Callbacks run when the world may
// be changed: a callback may switch bodies, colliders and objects off or destroy objects.
#include <box2d/box2d.h>

#include <map>
#include <utility>
#include <vector>

#include "platform/core/Object.h"
#include "platform/physics/Collision2D.h"

namespace mz {

class Collider2D;
class Component;

class ContactDispatcher : public b2ContactListener {
public:
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;

    // A trigger overlap that Box2D does not report (a kinematic body against a static or kinematic
    // one), found by the world's own sweep for this step.
    void MarkOverlap(Collider2D* a, Collider2D* b);
    // Calls the components about every pair that began, goes on or ended touching.
    void Dispatch();

    bool IsTouching(const Collider2D* a, const Collider2D* b) const;
    // Pairs of colliders touching as of the last dispatch.
    std::size_t TouchingPairs() const;

private:
    enum class Phase { Enter, Stay, Exit };
    struct Pair {
        Ref<Collider2D> a;
        Ref<Collider2D> b;
        // Box2D contacts of the pair now touching (a chain or a split polygon has several).
        std::vector<b2Contact*> contacts;
        bool overlap = false;
        bool trigger = false;
        bool reported = false;
        bool reportedTrigger = false;
        // What the pair looked like as its touch began, from a's side.
        bool began = false;
        Collision2D atBegin{};
    };
    struct Event {
        Phase phase = Phase::Enter;
        bool trigger = false;
        Ref<Collider2D> a;
        Ref<Collider2D> b;
        Collision2D forA{};
        Collision2D forB{};
    };
    using Key = std::pair<unsigned long, unsigned long>;

    static Key KeyOf(const Collider2D* a, const Collider2D* b);
    static void Describe(b2Contact* contact, const Collider2D* from, Collision2D& out);
    static Collision2D Mirror(const Collision2D& c);
    static void FillParties(Collision2D& c, Collider2D* ours, Collider2D* other);
    void Deliver(const Event& e);

    std::map<Key, Pair> pairs;
    // Kept from one step to the next so that reporting contacts allocates nothing.
    std::vector<Event> eventScratch;
    std::vector<Component*> listenerScratch;
};

} // namespace mz
