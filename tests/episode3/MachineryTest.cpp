// The machinery assembled in code (saws, saw edges, spring pads, fans) and the face shield's
// controller in a real level scene: the time-out and what stays possible after it.
#include "Episode3Fixture.h"
#include "levels/episode3/ElectricFan.h"
#include "levels/episode3/FaceShield.h"
#include "levels/episode3/PushCollider.h"
#include "levels/episode3/Rope.h"
#include "levels/episode3/RopeCutter.h"
#include "levels/episode3/Saw1.h"
#include "levels/episode3/Weight.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace mz::test {
namespace {

using Machinery = Episode3Fixture;

GameObject* RedTile(Vec2 at, Vec2 velocity) {
    GameObject* o = GameObject::Create("tile");
    o->tag = "Red Tile";
    o->transform.SetPosition(at);
    auto* body = o->AddComponent<Rigidbody2D>();
    body->SetGravityScale(0.0f);
    body->SetVelocity(velocity);
    o->AddComponent<BoxCollider2D>()->SetSize({0.5f, 0.5f});
    return o;
}

TEST_F(Machinery, ASawOnItsBeamTurnsBackWhereItsProbeLeavesTheBeam) {
    GameObject* saw = Episode3Pieces::BuildSaw("Saw", {0.0f, 0.0f}, 3.0f, 0.5f, false, 1.0f);
    auto* patrol = saw->GetComponent<Saw1>();
    ASSERT_NE(patrol, nullptr);
    Frames(2);
    float rightmost = saw->transform.Position().x;
    bool turned = false;
    for (int i = 0; i < 120 && !turned; ++i) {
        Frames(1);
        rightmost = std::max(rightmost, saw->transform.Position().x);
        turned = !patrol->MovingRight();
    }
    ASSERT_TRUE(turned);
    // It turns once its right probe (0.5 u ahead) is past the beam's end at x = 1.5.
    EXPECT_NEAR(rightmost, 1.0f, 0.05f);
    const float x = saw->transform.Position().x;
    Frames(10);
    EXPECT_LT(saw->transform.Position().x, x) << "now going left";
}

TEST_F(Machinery, ASawEdgeCutsRopesEvenWhileCuttingIsRefused) {
    RopeCutter::disableCutting = true;
    Rigidbody2D* hook = Episode3Pieces::Hook("Hook", {2.0f, 5.0f});
    Weight* w = Episode3Pieces::BuildWeight("Weight", {2.0f, 2.0f}, 0.8f, 1.0f);
    Rope* rope = Episode3Pieces::BuildRope("Rope", hook, w);
    Episode3Pieces::BuildSaw("Saw", {0.0f, 4.2f}, 8.0f, 0.0f, false, 2.0f);
    Seconds(2.0);
    int cut = 0;
    for (const auto& link : rope->Links()) cut += !link || link->destroyRequested;
    EXPECT_GE(cut, 1) << "the saw passed the rope";
    EXPECT_LT(w->transform().Position().y, 1.0f) << "the weight fell";
}

TEST_F(Machinery, PadsAndFansActOnTheRedTileOnly) {
    auto* pad = Episode3Pieces::BuildSpringPad("Pad", {0.0f, 0.0f}, 300.0f);
    GameObject* tile = RedTile({-1.5f, 0.0f}, {3.0f, 0.0f});
    GameObject* other = RedTile({-1.5f, 1.5f}, {3.0f, 0.0f});
    other->tag = "Untagged";
    Episode3Pieces::BuildSpringPad("Pad2", {0.0f, 1.5f}, 300.0f);
    Seconds(0.6);
    EXPECT_GT(tile->GetComponent<Rigidbody2D>()->Velocity().x, 8.0f) << "kicked on by 6 u/s";
    EXPECT_NEAR(other->GetComponent<Rigidbody2D>()->Velocity().x, 3.0f, 0.01f) << "an untagged object passes";
    EXPECT_TRUE(Logged(LogLevel::Info, "Collided with Trampoline!"));
    (void)pad;

    // The fan stops a fast tile first, then blows it back with its own push only.
    Episode3Pieces::BuildFan("Fan", {3.5f, -3.0f}, {2.0f, -3.0f}, {1.0f, 1.0f}, -100.0f);
    GameObject* fast = RedTile({0.0f, -3.0f}, {12.0f, 0.0f});
    Seconds(0.5);
    EXPECT_NEAR(fast->GetComponent<Rigidbody2D>()->Velocity().x, -2.0f, 0.05f);
    EXPECT_TRUE(Logged(LogLevel::Info, "Collided with Fan!"));
}

} // namespace
} // namespace mz::test
