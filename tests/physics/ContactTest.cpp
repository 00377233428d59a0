// Contacts and triggers: what a callback is told, that enter and exit come once each, that they run
// after the step, and that callbacks may change or destroy what they touch.
#include "PhysicsFixture.h"

namespace mz::test {
namespace {

int Count(const std::vector<std::string>& lines, const std::string& line) {
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

TEST_F(PhysicsTest, ALandingTellsBothSidesWhoAndWhereFromTheirOwnSide) {
    GameObject* floor = Wall("floor", {0.0f, 0.0f}, {10.0f, 1.0f});
    GameObject* ball = Ball("ball", {0.0f, 3.0f}, 0.5f);
    ContactRecorder* ballRec = Record(ball);
    ContactRecorder* floorRec = Record(floor);
    Steps(60);
    ASSERT_EQ(ballRec->enters.size(), 1u);
    ASSERT_EQ(floorRec->enters.size(), 1u);

    const Collision2D& mine = ballRec->enters[0];
    EXPECT_EQ(mine.gameObject, floor);
    EXPECT_EQ(mine.collider, floor->GetComponent<Collider2D>());
    EXPECT_EQ(mine.otherCollider, ball->GetComponent<Collider2D>());
    EXPECT_EQ(mine.rigidbody, nullptr); // the floor has no body of its own
    EXPECT_EQ(mine.otherRigidbody, ball->GetComponent<Rigidbody2D>());
    ASSERT_GE(mine.contactCount, 1);
    EXPECT_NEAR(mine.normal.y, 1.0f, 1e-3f); // from the floor towards the ball
    EXPECT_NEAR(mine.GetContact(0).point.y, 0.5f, 0.05f);
    EXPECT_GT(mine.relativeVelocity.y, 5.0f); // met at about 6 units per second, before the bounce

    const Collision2D& theirs = floorRec->enters[0];
    EXPECT_EQ(theirs.gameObject, ball);
    EXPECT_EQ(theirs.rigidbody, ball->GetComponent<Rigidbody2D>());
    EXPECT_NEAR(theirs.normal.y, -1.0f, 1e-3f);
    EXPECT_FLOAT_EQ(theirs.relativeVelocity.y, -mine.relativeVelocity.y);
}

TEST_F(PhysicsTest, StayComesEveryStepWhileTouching) {
    Wall("floor", {0.0f, 0.0f}, {10.0f, 1.0f});
    GameObject* crate = Box("crate", {0.0f, 1.0f}, {1.0f, 1.0f});
    ContactRecorder* rec = Record(crate);
    Steps(2);
    ASSERT_EQ(rec->collisionEnter, 1);
    const int before = rec->collisionStay;
    Steps(200); // long enough to fall asleep on the floor
    EXPECT_EQ(rec->collisionStay - before, 200);
    EXPECT_TRUE(crate->GetComponent<Rigidbody2D>()->IsSleeping());
}

// Hears a touch begin and end, and nothing while it goes on.
class BeginEndOnly : public Component {
public:
    int enters = 0, exits = 0;
    void OnCollisionEnter2D(const Collision2D&) override { ++enters; }
    void OnCollisionExit2D(const Collision2D&) override { ++exits; }
};
static_assert((FrameHooksOf<BeginEndOnly>() & (Component::kCollisionStay | Component::kTriggerStay)) == 0u);
static_assert(FrameHooksOf<ContactRecorder>() == (Component::kCollisionStay | Component::kTriggerStay));

// A touch that goes on is reported to every component with a stay hook: on either side of the
// pair, on the body's object when the collider sits on a child, and from its first step to one
// added while the touch goes on. A side with no such hook still hears the touch begin and end.
TEST_F(PhysicsTest, StayReachesEveryListenerOnEitherSideAndOneWhoJoinsLater) {
    GameObject* floor = Wall("floor", {0.0f, 0.0f}, {10.0f, 1.0f});
    GameObject* crate = Box("crate", {-2.0f, 1.0f}, {1.0f, 1.0f});
    auto* quiet = crate->AddComponent<BeginEndOnly>();
    GameObject* cart = Make("cart", {2.0f, 2.0f});
    cart->AddComponent<Rigidbody2D>();
    GameObject* wheel = E().CreateObject("wheel", cart);
    wheel->transform.SetLocalPosition({0.0f, -1.0f});
    wheel->AddComponent<CircleCollider2D>()->SetRadius(0.5f);
    ContactRecorder* floorRec = Record(floor);
    ContactRecorder* cartRec = Record(cart);
    Steps(30);
    ASSERT_EQ(quiet->enters, 1);
    ASSERT_EQ(cartRec->collisionEnter, 1);
    const int floorStays = floorRec->collisionStay;
    const int cartStays = cartRec->collisionStay;
    Steps(50);
    EXPECT_EQ(floorRec->collisionStay - floorStays, 100) << "the crate and the wheel, every step";
    EXPECT_EQ(cartRec->collisionStay - cartStays, 50);

    ContactRecorder* late = Record(crate);
    Steps(50);
    EXPECT_EQ(late->collisionStay, 50);
    EXPECT_EQ(late->collisionEnter, 0) << "it joined a touch already begun";

    crate->transform.SetPosition({-2.0f, 5.0f});
    Steps(2);
    EXPECT_EQ(quiet->exits, 1);
    EXPECT_EQ(late->collisionExit, 1);
}

struct PassCase {
    const char* name;
    BodyType mover;
    bool moverIsTrigger;
};

class TriggerPassTest : public PhysicsTest, public ::testing::WithParamInterface<PassCase> {};

TEST_P(TriggerPassTest, EntersAndLeavesExactlyOnceEach) {
    const PassCase& c = GetParam();
    World().SetGravity({0.0f, 0.0f});
    GameObject* zone = Wall("zone", {0.0f, 0.0f}, {1.0f, 1.0f});
    zone->GetComponent<Collider2D>()->SetTrigger(!c.moverIsTrigger);
    GameObject* mover = Ball("mover", {-3.0f, 0.0f}, 0.25f, c.mover);
    mover->GetComponent<Collider2D>()->SetTrigger(c.moverIsTrigger);
    mover->GetComponent<Rigidbody2D>()->SetVelocity({5.0f, 0.0f});
    ContactRecorder* zoneRec = Record(zone);
    ContactRecorder* moverRec = Record(mover);
    Steps(100); // two seconds: well past the zone
    EXPECT_GT(mover->transform.Position().x, 3.0f) << c.name;
    EXPECT_EQ(zoneRec->triggerEnter, 1) << c.name;
    EXPECT_EQ(zoneRec->triggerExit, 1) << c.name;
    EXPECT_EQ(moverRec->triggerEnter, 1) << c.name;
    EXPECT_EQ(moverRec->triggerExit, 1) << c.name;
    EXPECT_GT(zoneRec->triggerStay, 3) << c.name;
    EXPECT_EQ(zoneRec->collisionEnter + moverRec->collisionEnter, 0) << c.name;
    EXPECT_EQ(journal, (std::vector<std::string>{"zone:triggerEnter:mover", "mover:triggerEnter:zone",
                                                 "zone:triggerExit:mover", "mover:triggerExit:zone"}))
        << c.name;
}

INSTANTIATE_TEST_SUITE_P(Movers, TriggerPassTest,
                         ::testing::Values(PassCase{"dynamic body", BodyType::Dynamic, false},
                                           PassCase{"kinematic body", BodyType::Kinematic, false},
                                           PassCase{"dynamic trigger", BodyType::Dynamic, true},
                                           PassCase{"kinematic trigger", BodyType::Kinematic, true}),
                         [](const auto& info) {
                             return std::string(info.param.mover == BodyType::Dynamic ? "Dynamic" : "Kinematic") +
                                    (info.param.moverIsTrigger ? "Trigger" : "Solid");
                         });

TEST_F(PhysicsTest, CallbacksRunAfterTheStepWithObjectsAlreadyMoved) {
    Wall("floor", {0.0f, 0.0f}, {10.0f, 1.0f});
    GameObject* crate = Box("crate", {0.0f, 2.0f}, {1.0f, 1.0f});
    ContactRecorder* rec = Record(crate);
    bool locked = true;
    Vec2 seen{}, body{};
    rec->onCollisionEnter = [&](const Collision2D&) {
        locked = World().World().IsLocked();
        seen = crate->transform.Position();
        body = crate->GetComponent<Rigidbody2D>()->Position();
    };
    Steps(60);
    ASSERT_EQ(rec->collisionEnter, 1);
    EXPECT_FALSE(locked);
    EXPECT_EQ(seen, body);
    EXPECT_LT(seen.y, 1.1f);
}

TEST_F(PhysicsTest, ACallbackMayFreezeTheOtherBodyAndMakeItATrigger) {
    World().SetGravity({0.0f, 0.0f});
    GameObject* button = Box("button", {3.0f, 0.0f}, {1.0f, 1.0f}, BodyType::Kinematic);
    GameObject* tile = Box("tile", {0.0f, 0.0f}, {1.0f, 1.0f});
    tile->GetComponent<Rigidbody2D>()->SetVelocity({4.0f, 0.0f});
    ContactRecorder* buttonRec = Record(button);
    ContactRecorder* tileRec = Record(tile);
    Vec2 frozenAt{};
    buttonRec->onCollisionEnter = [&](const Collision2D& hit) {
        hit.rigidbody->SetBodyType(BodyType::Static);
        hit.collider->SetTrigger(true);
        frozenAt = hit.gameObject->transform.Position();
    };
    Steps(60);
    EXPECT_EQ(buttonRec->collisionEnter, 1);
    EXPECT_EQ(tileRec->collisionEnter, 1); // told about the same step, after the button changed it
    EXPECT_EQ(buttonRec->collisionExit, 1);
    EXPECT_EQ(tile->GetComponent<Rigidbody2D>()->bodyType(), BodyType::Static);
    EXPECT_EQ(tile->transform.Position(), frozenAt);
    // A static trigger against a kinematic body: still an overlap, reported as a trigger.
    EXPECT_EQ(buttonRec->triggerEnter, 1);
}

TEST_F(PhysicsTest, ACallbackMayDestroyItsObjectAndSwitchCollidersOff) {
    Wall("floor", {0.0f, 0.0f}, {10.0f, 1.0f});
    GameObject* a = Box("a", {0.0f, 2.0f}, {1.0f, 1.0f});
    GameObject* b = Box("b", {3.0f, 2.0f}, {1.0f, 1.0f});
    ContactRecorder* aRec = Record(a);
    ContactRecorder* bRec = Record(b);
    int aEnters = 0;
    aRec->onCollisionEnter = [&](const Collision2D& hit) {
        ++aEnters;
        hit.otherCollider->SetEnabled(false);
        hit.collider->SetEnabled(false); // the floor's collider, in the middle of dispatch
        GameObject::Destroy(a);
    };
    Ref<GameObject> aRef(a);
    Steps(60);
    EXPECT_FALSE(aRef);
    EXPECT_EQ(aEnters, 1);
    EXPECT_EQ(Count(journal, "a:enter:floor"), 1);
    // b landed in the same step or later, and the floor was switched off under it.
    EXPECT_EQ(bRec->collisionEnter, 1);
    EXPECT_EQ(bRec->collisionExit, 1);
    EXPECT_LT(b->transform.Position().y, 0.0f);
    Steps(10);
}

TEST_F(PhysicsTest, SwitchingAFloorToATriggerDropsWhatRestsOnIt) {
    GameObject* floor = Wall("floor", {0.0f, 0.0f}, {10.0f, 1.0f});
    GameObject* crate = Box("crate", {0.0f, 1.0f}, {1.0f, 1.0f});
    ContactRecorder* rec = Record(crate);
    Steps(150);
    ASSERT_TRUE(crate->GetComponent<Rigidbody2D>()->IsSleeping());
    floor->GetComponent<Collider2D>()->SetTrigger(true);
    Steps(100);
    EXPECT_LT(crate->transform.Position().y, -1.0f);
    EXPECT_EQ(journal, (std::vector<std::string>{"crate:enter:floor", "crate:exit:floor", "crate:triggerEnter:floor",
                                                 "crate:triggerExit:floor"}));
    EXPECT_EQ(rec->collisionExit, 1);
}

TEST_F(PhysicsTest, ColliderOnAChildRidesItsParentsBodyAndBothHear) {
    Wall("floor", {0.0f, 0.0f}, {10.0f, 1.0f});
    GameObject* cart = Make("cart", {0.0f, 3.0f});
    cart->AddComponent<Rigidbody2D>();
    GameObject* wheel = E().CreateObject("wheel", cart);
    wheel->transform.SetLocalPosition({0.0f, -1.0f});
    wheel->AddComponent<CircleCollider2D>()->SetRadius(0.5f);
    ContactRecorder* cartRec = Record(cart);
    ContactRecorder* wheelRec = Record(wheel);
    Steps(100);
    EXPECT_EQ(wheel->GetComponent<Collider2D>()->AttachedRigidbody(), cart->GetComponent<Rigidbody2D>());
    EXPECT_NEAR(cart->transform.Position().y, 2.0f, 0.03f); // the wheel's bottom on the floor's top
    EXPECT_EQ(cartRec->collisionEnter, 1);
    EXPECT_EQ(wheelRec->collisionEnter, 1);
}

// A kinematic piece at rest in a static trigger: nothing moves for many steps, and the overlap is
// still reported every step; it ends and begins again as soon as either side is moved by its
// transform, switched off or turned into another kind of body.
TEST_F(PhysicsTest, AStillKinematicOverlapGoesOnUntilEitherSideChanges) {
    World().SetGravity({0.0f, 0.0f});
    GameObject* zone = Wall("zone", {0.0f, 0.0f}, {2.0f, 2.0f});
    zone->GetComponent<Collider2D>()->SetTrigger(true);
    GameObject* piece = Box("piece", {0.0f, 0.0f}, {0.5f, 0.5f}, BodyType::Kinematic);
    ContactRecorder* rec = Record(zone);
    Steps(3);
    ASSERT_EQ(rec->triggerEnter, 1);
    int stays = rec->triggerStay;
    Steps(100);
    EXPECT_EQ(rec->triggerStay - stays, 100);

    zone->transform.SetPosition({5.0f, 0.0f});
    Steps(2);
    EXPECT_EQ(rec->triggerExit, 1) << "the trigger moved away";
    zone->transform.SetPosition({0.0f, 0.0f});
    Steps(2);
    EXPECT_EQ(rec->triggerEnter, 2) << "and back";

    piece->transform.SetPosition({0.0f, 5.0f});
    Steps(2);
    EXPECT_EQ(rec->triggerExit, 2) << "the piece moved away";
    piece->transform.SetPosition({0.0f, 0.0f});
    Steps(2);
    EXPECT_EQ(rec->triggerEnter, 3);

    Rigidbody2D* body = piece->GetComponent<Rigidbody2D>();
    body->SetEnabled(false);
    Steps(2);
    EXPECT_EQ(rec->triggerExit, 3) << "the piece's body switched off";
    body->SetEnabled(true);
    Steps(2);
    EXPECT_EQ(rec->triggerEnter, 4);

    body->SetBodyType(BodyType::Static);
    Steps(2);
    EXPECT_EQ(rec->triggerExit, 4) << "two static bodies do not meet";
    body->SetBodyType(BodyType::Kinematic);
    Steps(2);
    EXPECT_EQ(rec->triggerEnter, 5);
    stays = rec->triggerStay;
    Steps(10);
    EXPECT_EQ(rec->triggerStay - stays, 10);
}

} // namespace
} // namespace mz::test
