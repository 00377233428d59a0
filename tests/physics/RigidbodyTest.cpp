// Bodies: falling and landing, type switches, axis locks, teleports, mass and impulses, switched-off
// objects, and bodies of objects kept across a scene load.
#include <nlohmann/json.hpp>

#include "PhysicsFixture.h"
#include "platform/core/Log.h"

namespace mz::test {
namespace {

// Sets the body's velocity every physics step, as a dragged tile does.
class Pusher : public Component {
public:
    // Read again on every fixed update, so a test can change the push in the middle of a run.
    Vec2 velocity{};
    void FixedUpdate() override { GetComponent<Rigidbody2D>()->SetVelocity(velocity); }
};

// Reads the body type from the component's dump rather than from its setter's counterpart, and
// gives an empty string when the dump has no "body" entry.
std::string BodyOf(const Rigidbody2D* rb) {
    nlohmann::json j;
    rb->AddToDump(j);
    return j.value("body", "");
}

// Falling the 4 units from y = 5 to y = 1 takes about 0.9 s, or 45 steps. Of the 200 steps run
// here some 150 remain for resting, which is why more than 100 stay callbacks can be asked for.
TEST_F(PhysicsTest, BodyFallsUnderGravityAndRestsOnAStaticBox) {
    Wall("floor", {0.0f, 0.0f}, {10.0f, 1.0f}); // top at y = 0.5
    GameObject* crate = Box("crate", {0.0f, 5.0f}, {1.0f, 1.0f});
    ContactRecorder* rec = Record(crate);
    auto* rb = crate->GetComponent<Rigidbody2D>();

    Steps(1);
    // One semi-implicit Euler step of 0.02 s from rest.
    EXPECT_NEAR(crate->transform.Position().y, 5.0f - 9.81f * 0.02f * 0.02f, 1e-5f);
    // Velocity is updated before position, so after one step the body already has the whole step's
    // speed and has moved by that speed × 0.02.
    EXPECT_NEAR(rb->Velocity().y, -9.81f * 0.02f, 1e-5f);
    EXPECT_FLOAT_EQ(PhysicsWorld::Current().Gravity().y, -9.81f);

    Steps(199);
    EXPECT_NEAR(crate->transform.Position().y, 1.0f, 0.03f);
    EXPECT_NEAR(crate->transform.Position().x, 0.0f, 1e-4f);
    EXPECT_LT(rb->Velocity().Length(), 0.01f);
    EXPECT_EQ(rec->collisionEnter, 1);
    EXPECT_EQ(rec->collisionExit, 0);
    EXPECT_GT(rec->collisionStay, 100);
    EXPECT_EQ(rb->Position(), crate->transform.Position());
}

// Uses the engine calls directly, without the fixture's builders, and leaves the crate's box at
// its default size. The floor's top is at 0.5, so coming to rest at 1.0 also shows that the
// default box is one unit high.
TEST_F(PhysicsTest, TheHeaderExampleLandsOnce) {
    class Crate : public Component {
        void OnCollisionEnter2D(const Collision2D& hit) override {
            if (hit.gameObject->CompareTag("Floor")) Log::Info("landed");
        }
    };
    GameObject* floor = E().CreateObject("floor");
    floor->tag = "Floor";
    floor->AddComponent<BoxCollider2D>()->SetSize({10.0f, 1.0f});
    GameObject* crate = E().CreateObject("crate");
    crate->transform.SetPosition({0.0f, 5.0f});
    auto* body = crate->AddComponent<Rigidbody2D>();
    body->SetConstraints(RigidbodyConstraints2D::FreezePositionX | RigidbodyConstraints2D::FreezeRotation);
    crate->AddComponent<BoxCollider2D>();
    crate->AddComponent<Crate>();
    E().FlushAwake();
    E().RunFrames(120);
    int landed = 0;
    // Counting the captured lines, not just finding one, makes a second enter callback fail the
    // test.
    for (const LogEntry& e : Log::Captured()) landed += e.text == "landed" ? 1 : 0;
    EXPECT_EQ(landed, 1);
    EXPECT_NEAR(crate->transform.Position().y, 1.0f, 0.03f);
}

// Goes from dynamic to static to kinematic and back on one body. The checks right after a switch
// run before any step, so the new type, the kept position and the zero velocity must be visible at
// once.
TEST_F(PhysicsTest, SwitchingBodyTypeKeepsThePosition) {
    GameObject* crate = Box("crate", {0.0f, 5.0f}, {1.0f, 1.0f});
    auto* rb = crate->GetComponent<Rigidbody2D>();
    EXPECT_EQ(BodyOf(rb), "dynamic");
    Steps(20);
    const Vec2 held = crate->transform.Position();

    rb->SetBodyType(BodyType::Static);
    EXPECT_EQ(crate->transform.Position(), held);
    EXPECT_EQ(rb->Velocity(), Vec2{});
    EXPECT_EQ(BodyOf(rb), "static");
    Steps(20);
    EXPECT_EQ(crate->transform.Position(), held);

    rb->SetBodyType(BodyType::Kinematic);
    EXPECT_EQ(BodyOf(rb), "kinematic");
    rb->SetVelocity({1.0f, 0.0f});
    Steps(50); // one second: no gravity on a kinematic body
    EXPECT_NEAR(crate->transform.Position().x, held.x + 1.0f, 1e-4f);
    EXPECT_FLOAT_EQ(crate->transform.Position().y, held.y);

    rb->SetBodyType(BodyType::Dynamic);
    // Ten steps from rest drop the body by 9.81 × 0.02 × 0.02 × 55, about 0.22, so a fall of more
    // than 0.1 shows that gravity acts again.
    Steps(10);
    EXPECT_LT(crate->transform.Position().y, held.y - 0.1f);
}

// Setting the type a body already has must leave its contacts alone. If the body were rebuilt, the
// tile would report an exit and a second enter although it never left the floor.
TEST_F(PhysicsTest, SettingTheSameTypeEveryFrameKeepsTheContact) {
    Wall("floor", {0.0f, 0.0f}, {10.0f, 1.0f});
    GameObject* tile = Box("tile", {0.0f, 1.0f}, {1.0f, 1.0f});
    ContactRecorder* rec = Record(tile);
    Steps(30);
    ASSERT_EQ(rec->collisionEnter, 1);
    for (int i = 0; i < 30; ++i) {
        tile->GetComponent<Rigidbody2D>()->SetBodyType(BodyType::Dynamic); // what a held tile does each frame
        Steps(1);
    }
    EXPECT_EQ(rec->collisionEnter, 1);
    EXPECT_EQ(rec->collisionExit, 0);
}

// One set of frozen axes and the motion it leaves. slidesAlongX names the free axis, so drift is
// measured on the other one; turns is true when rotation is not frozen.
struct LockCase {
    const char* name;
    unsigned constraints;
    bool slidesAlongX;
    bool turns;
};

class AxisLockTest : public PhysicsTest, public ::testing::WithParamInterface<LockCase> {};

// The push is diagonal so that the locked axis is loaded on every step. Gravity acts too, which in
// the sideways cases pulls along the locked axis.
TEST_P(AxisLockTest, HoldsTheBodyToItsAxisWhileAVelocityPushesItDiagonally) {
    const LockCase& c = GetParam();
    GameObject* tile = Box("tile", {0.0f, 0.0f}, {1.0f, 1.0f});
    auto* rb = tile->GetComponent<Rigidbody2D>();
    rb->SetConstraints(c.constraints);
    tile->AddComponent<Pusher>()->velocity = {3.0f, 3.0f};
    float worstDrift = 0.0f;
    for (int i = 0; i < 25; ++i) {
        Steps(1);
        const Vec2 p = tile->transform.Position();
        // Sampled after each step, so a body that slips off its line and comes back is caught as
        // well.
        worstDrift = std::max(worstDrift, std::fabs(c.slidesAlongX ? p.y : p.x));
    }
    const Vec2 p = tile->transform.Position();
    EXPECT_LT(worstDrift, 0.01f) << c.name;
    // Half a second at 3 units per second along the free axis (gravity takes a little off upwards).
    EXPECT_GT(c.slidesAlongX ? p.x : p.y, 1.3f) << c.name;
    // The inner World() is the Box2D world. An axis lock shows up there as exactly one joint,
    // whether or not rotation is frozen with it.
    EXPECT_EQ(World().World().GetJointCount(), 1) << c.name;
    if (!c.turns) {
        EXPECT_FLOAT_EQ(tile->transform.Rotation(), 0.0f) << c.name;
    }
}

// GoogleTest wants unique test names of letters, digits and underscores, so the readable case
// names cannot serve. The suffixes are built from the flags and come out as XFixed, YFixed and
// XTurning; a new case with the same two flags would clash.
INSTANTIATE_TEST_SUITE_P(Locks, AxisLockTest,
    ::testing::Values(LockCase{"sideways tile", RigidbodyConstraints2D::FreezePositionY | RigidbodyConstraints2D::FreezeRotation, true, false},
                      LockCase{"up-down tile", RigidbodyConstraints2D::FreezePositionX | RigidbodyConstraints2D::FreezeRotation, false, false},
                      LockCase{"sideways, free to turn", RigidbodyConstraints2D::FreezePositionY, true, true}),
    [](const auto& info) { return std::string(info.param.slidesAlongX ? "X" : "Y") + (info.param.turns ? "Turning" : "Fixed"); });

TEST_F(PhysicsTest, ALockedTileIsStoppedByAWallAndKeepsItsLineWhenMoved) {
    Wall("wall", {5.0f, 0.0f}, {1.0f, 4.0f}); // left face at x = 4.5
    GameObject* tile = Box("tile", {0.0f, 0.0f}, {1.0f, 1.0f});
    tile->GetComponent<Rigidbody2D>()->SetConstraints(RigidbodyConstraints2D::FreezePositionY | RigidbodyConstraints2D::FreezeRotation);
    auto* push = tile->AddComponent<Pusher>();
    push->velocity = {3.0f, 3.0f};
    Steps(100);
    // The wall's face at 4.5 less the tile's half width of 0.5 gives 4.0. Unhindered, 100 steps at
    // 3 units per second would have reached x = 6.
    EXPECT_NEAR(tile->transform.Position().x, 4.0f, 0.03f);
    EXPECT_NEAR(tile->transform.Position().y, 0.0f, 0.01f);

    // Moved by game code: the lock's line moves with it.
    push->velocity = {-1.0f, 0.0f};
    // The move goes off the old line at y = 0. A lock still anchored there would pull the tile
    // back, while one that follows keeps it at y = 2 as it slides 50 × 0.02 = 1 unit to the left.
    tile->transform.SetPosition({0.0f, 2.0f});
    Steps(50);
    EXPECT_NEAR(tile->transform.Position().y, 2.0f, 0.01f);
    EXPECT_NEAR(tile->transform.Position().x, -1.0f, 0.02f);
}

TEST_F(PhysicsTest, MovingTheObjectTeleportsItsBody) {
    GameObject* crate = Box("crate", {0.0f, 5.0f}, {1.0f, 1.0f});
    auto* rb = crate->GetComponent<Rigidbody2D>();
    Steps(10);
    crate->transform.SetPosition({3.0f, 8.0f});
    crate->transform.SetRotation(45.0f);
    EXPECT_EQ(rb->Position(), (Vec2{3.0f, 8.0f})); // seen before the next step
    // Taken after the teleport, so the expected height is the new position plus one step at this
    // speed with one step's gravity added.
    const float fallSpeed = rb->Velocity().y;
    Steps(1);
    EXPECT_NEAR(crate->transform.Position().x, 3.0f, 1e-5f);
    EXPECT_NEAR(crate->transform.Position().y, 8.0f + (fallSpeed - 9.81f * 0.02f) * 0.02f, 1e-4f);
    EXPECT_NEAR(rb->Rotation(), 45.0f, 1e-3f);
}

TEST_F(PhysicsTest, MassIsOneUnlessAutoAndImpulsesChangeVelocityByImpulseOverMass) {
    World().SetGravity({0.0f, 0.0f});
    GameObject* crate = Box("crate", {0.0f, 0.0f}, {2.0f, 2.0f});
    auto* rb = crate->GetComponent<Rigidbody2D>();
    Steps(1);
    EXPECT_FLOAT_EQ(rb->Mass(), 1.0f);
    // An impulse acts at once, with no step in between: 2 / mass 1 = 2. The second one below adds
    // 4 / mass 4 = 1 to that, making 3.
    rb->AddForce({2.0f, 0.0f}, ForceMode::Impulse);
    EXPECT_FLOAT_EQ(rb->Velocity().x, 2.0f);

    rb->SetUseAutoMass(true); // density 1 × area 4
    EXPECT_NEAR(rb->Mass(), 4.0f, 1e-4f);
    rb->AddForce({4.0f, 0.0f}, ForceMode::Impulse);
    EXPECT_NEAR(rb->Velocity().x, 3.0f, 1e-5f);

    rb->SetUseAutoMass(false);
    rb->SetMass(0.5f);
    rb->SetVelocity({});
    // A force acts over one step: velocity gains force / mass × 0.02 s.
    rb->AddForce({10.0f, 0.0f});
    Steps(1);
    // 10 / 0.5 × 0.02 = 0.4. A force that stayed on would give 0.8 after the next step.
    EXPECT_NEAR(rb->Velocity().x, 10.0f / 0.5f * 0.02f, 1e-4f);
    Steps(1);
    EXPECT_NEAR(rb->Velocity().x, 10.0f / 0.5f * 0.02f, 1e-4f); // the force was used up

    rb->SetAngularVelocity(90.0f);
    EXPECT_NEAR(rb->AngularVelocity(), 90.0f, 1e-3f);
}

TEST_F(PhysicsTest, GravityScaleDampingAndMovePosition) {
    GameObject* floating = Box("floating", {0.0f, 0.0f}, {1.0f, 1.0f});
    floating->GetComponent<Rigidbody2D>()->SetGravityScale(0.0f);
    GameObject* platform = Box("platform", {5.0f, 0.0f}, {2.0f, 0.5f}, BodyType::Kinematic);
    auto* prb = platform->GetComponent<Rigidbody2D>();
    Steps(5);
    EXPECT_EQ(floating->transform.Position(), Vec2{});
    // The kinematic platform should cover the whole distance in the next step and then stop; the
    // five steps that follow would show leftover speed as drift away from x = 6.
    prb->MovePosition({6.0f, 1.0f});
    Steps(1);
    EXPECT_NEAR(platform->transform.Position().x, 6.0f, 1e-4f);
    EXPECT_NEAR(platform->transform.Position().y, 1.0f, 1e-4f);
    EXPECT_EQ(prb->Velocity(), Vec2{}); // the move is over after its step
    Steps(5);
    EXPECT_NEAR(platform->transform.Position().x, 6.0f, 1e-4f);
}

// Takes away first the floor and then the crate, and brings both back. While an object is inactive
// it must not move, answer queries or receive callbacks, and its partner still has to learn that
// the contact ended.
TEST_F(PhysicsTest, AnInactiveObjectsBodyLeavesTheWorldAndComesBack) {
    GameObject* floor = Wall("floor", {0.0f, 0.0f}, {10.0f, 1.0f});
    ContactRecorder* floorRec = Record(floor);
    GameObject* crate = Box("crate", {0.0f, 1.0f}, {1.0f, 1.0f});
    ContactRecorder* rec = Record(crate);
    Steps(100); // comes to rest and falls asleep
    ASSERT_EQ(rec->collisionEnter, 1);

    floor->SetActive(false);
    Steps(1);
    // The exit arrives with the step after the deactivation. The crate was asleep by then, so this
    // also covers a resting contact.
    EXPECT_EQ(rec->collisionExit, 1);
    EXPECT_EQ(floorRec->collisionExit, 0); // an inactive object hears nothing
    Steps(30);
    EXPECT_LT(crate->transform.Position().y, 0.0f); // fell through where the floor was

    crate->SetActive(false);
    const Vec2 parked = crate->transform.Position();
    Steps(20);
    EXPECT_EQ(crate->transform.Position(), parked);
    EXPECT_EQ(World().OverlapPoint(parked), nullptr);
    // Moved while it has no body in the world, so on reactivation the body has to start from this
    // transform and not from where it was parked.
    crate->transform.SetPosition({0.0f, 3.0f});
    floor->SetActive(true);
    crate->SetActive(true);
    Steps(100);
    EXPECT_NEAR(crate->transform.Position().y, 1.0f, 0.03f);
    // Landing again is a new contact, so the count goes from one to two.
    EXPECT_EQ(rec->collisionEnter, 2);
}

// Attachment must not depend on the order in which components are added. One object gets its body
// before the scene runs, the other after ten steps as a static collider, and both should then fall
// and land like a crate built the usual way.
TEST_F(PhysicsTest, ABodyAddedAfterTheCollidersTakesThemOver) {
    Wall("floor", {0.0f, 0.0f}, {10.0f, 1.0f});
    // Collider first, body second, both before the scene runs.
    GameObject* early = Make("early", {-2.0f, 3.0f});
    auto* earlyBox = early->AddComponent<BoxCollider2D>();
    early->AddComponent<Rigidbody2D>();
    // A static collider that gets a body while the scene runs.
    GameObject* late = Make("late", {2.0f, 3.0f});
    auto* lateBox = late->AddComponent<BoxCollider2D>();
    Steps(10);
    EXPECT_EQ(late->transform.Position().y, 3.0f);
    EXPECT_EQ(lateBox->AttachedRigidbody(), nullptr);
    auto* lateBody = late->AddComponent<Rigidbody2D>();
    Steps(100);
    EXPECT_EQ(earlyBox->AttachedRigidbody(), early->GetComponent<Rigidbody2D>());
    EXPECT_EQ(lateBox->AttachedRigidbody(), lateBody);
    EXPECT_NEAR(early->transform.Position().y, 1.0f, 0.03f);
    EXPECT_NEAR(late->transform.Position().y, 1.0f, 0.03f);
    // The body goes first when the object is removed (it came after the collider).
    GameObject::Destroy(early);
    // Destroy is followed by steps before the query, which then has to find nothing where the
    // early crate was resting.
    Steps(2);
    EXPECT_EQ(World().OverlapPoint({-2.0f, 1.0f}), nullptr);
}

// The crate is kept through DontDestroyOnLoad while its floor goes away with the first scene. Its
// body has to work against the colliders of the second scene.
TEST_F(PhysicsTest, BodiesOfKeptObjectsCarryOnInTheNextScenesWorld) {
    E().SetSceneList({{"one", [this](Engine&) { Wall("floor", {0.0f, 0.0f}, {10.0f, 1.0f}); }},
                      {"two", [this](Engine&) { Wall("floor", {0.0f, -3.0f}, {10.0f, 1.0f}); }}});
    ASSERT_TRUE(E().LoadSceneNow("one"));
    GameObject* crate = Box("crate", {0.0f, 1.0f}, {1.0f, 1.0f});
    E().DontDestroyOnLoad(crate);
    Steps(30);
    ASSERT_TRUE(E().LoadSceneNow("two"));
    Steps(100);
    // The new floor is centred at -3 with its top at -2.5, so a crate with a half height of 0.5
    // rests at -2.
    EXPECT_NEAR(crate->transform.Position().y, -2.0f, 0.03f); // fell onto the new floor
    // Finding the crate by a point query shows that its collider, and not just its transform, is
    // present in the current world.
    EXPECT_EQ(World().OverlapPoint(crate->transform.Position()), crate->GetComponent<BoxCollider2D>());
}

} // namespace
} // namespace mz::test
