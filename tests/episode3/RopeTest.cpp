// Ropes assembled in code: how a rope is built and joined, that it holds its weight for a minute
// without stretching or drifting, and the cutter: a tap, a quick swipe, the refusals.
#include <cmath>

#include "Episode3Fixture.h"
#include "levels/episode3/Rope.h"
#include "levels/episode3/RopeCutter.h"
#include "levels/episode3/Weight.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/HingeJoint2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace mz::test {
namespace {

class RopeTest : public Episode3Fixture {
protected:
    // A weight of `mass` hanging `length` units below a hook at (x, 5).
    Rope* Hang(float x, float length, float mass, float sideways = 0.0f) {
        Rigidbody2D* hook = Episode3Pieces::Hook("Hook", {x, 5.0f});
        Weight* w = Episode3Pieces::BuildWeight("Weight", {x + sideways, 5.0f - std::sqrt(length * length - sideways * sideways)}, 0.8f, mass);
        weight = w;
        return Episode3Pieces::BuildRope("Rope", hook, w);
    }
    int LiveLinks(const Rope* rope) const {
        int n = 0;
        for (const auto& l : rope->Links())
            if (l && !l->destroyRequested) ++n;
        return n;
    }
    RopeCutter* Cutter() {
        GameObject* o = E().CreateObject("HUD");
        auto* c = o->AddComponent<RopeCutter>();
        return c;
    }
    Weight* weight = nullptr;
};

TEST_F(RopeTest, ABuiltRopeChainsItsLinksFromTheHookToTheWeight) {
    Rigidbody2D* hook = Episode3Pieces::Hook("Hook", {0.0f, 5.0f});
    Weight* w = Episode3Pieces::BuildWeight("Weight", {0.0f, 4.25f}, 0.8f, 1.0f);
    Rope* rope = Episode3Pieces::BuildRope("Rope", hook, w);
    ASSERT_EQ(rope->links, 3);
    Frames(3);
    ASSERT_EQ(rope->Links().size(), 3u);
    Rigidbody2D* previous = hook;
    for (const auto& link : rope->Links()) {
        EXPECT_EQ(link->tag, "Link");
        EXPECT_EQ(link->Parent(), rope->gameObject);
        auto* hinge = link->GetComponent<HingeJoint2D>();
        ASSERT_NE(hinge, nullptr);
        EXPECT_EQ(hinge->ConnectedBody(), previous);
        previous = link->GetComponent<Rigidbody2D>();
    }
    auto* end = w->GetComponent<HingeJoint2D>();
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->ConnectedBody(), previous);
    EXPECT_FALSE(end->AutoConfigureConnectedAnchor());
    EXPECT_EQ(end->Anchor(), (Vec2{0.0f, 0.0f}));
    EXPECT_FLOAT_EQ(end->ConnectedAnchor().y, -w->distanceFromRopeEnd);
    EXPECT_TRUE(end->IsConnected());

    Rope empty;
    empty.links = 0;
    empty.GenerateRope();
    EXPECT_TRUE(empty.Links().empty()) << "no links, no rope";
}

TEST_F(RopeTest, ARopeHoldsItsWeightForAMinuteWithoutStretchingOrDrifting) {
    // A long rope and a heavy weight, swinging from 40 degrees out.
    const float length = 4.0f;
    Rope* rope = Hang(0.0f, length, 2.0f, length * std::sin(0.7f));
    Frames(1);
    const Vec2 hook{0.0f, 5.0f};
    float worstStretch = 0.0f;
    float worstGap = 0.0f;
    float widest = 0.0f;
    for (int second = 0; second < 60; ++second) {
        Seconds(1.0);
        const Vec2 end = weight->transform().Position();
        widest = std::max(widest, std::fabs(end.x));
        worstStretch = std::max(worstStretch, Vec2::Distance(hook, end) / length - 1.0f);
        // Every hinge holds its two links together.
        for (std::size_t i = 1; i < rope->Links().size(); ++i) {
            const GameObject* a = rope->Links()[i - 1].Get();
            const GameObject* b = rope->Links()[i].Get();
            const Vec2 bottomOfA = a->transform.TransformPoint({0.0f, -rope->linkLength * 0.5f});
            const Vec2 topOfB = b->transform.TransformPoint({0.0f, rope->linkLength * 0.5f});
            worstGap = std::max(worstGap, Vec2::Distance(bottomOfA, topOfB));
        }
    }
    EXPECT_LT(worstStretch, 0.02f) << "the rope stretched visibly";
    EXPECT_LT(worstGap, 0.02f) << "links came apart";
    EXPECT_EQ(LiveLinks(rope), rope->links);
    // It swings no wider than it started (no energy from nowhere) and hangs from the same hook.
    EXPECT_LE(widest, length * std::sin(0.7f) + 0.05f);
    EXPECT_NEAR(rope->Links().front()->transform.TransformPoint({0.0f, rope->linkLength * 0.5f}).x, hook.x, 0.01f);
}

TEST_F(RopeTest, ATapOnALinkCutsItAndTheWeightFalls) {
    Rope* rope = Hang(0.0f, 3.0f, 1.0f);
    RopeCutter* cutter = Cutter();
    Frames(5);
    const Vec2 onRope{0.0f, 3.5f};
    Press(onRope);
    Release();
    EXPECT_EQ(cutter->CutCount(), 1);
    EXPECT_EQ(LiveLinks(rope), rope->links - 1);
    EXPECT_TRUE(camAnim->GetBool("isShake"));
    Seconds(0.35);
    EXPECT_FALSE(camAnim->GetBool("isShake")) << "the shake ends 0.3 s after the cut";
    Seconds(1.0);
    EXPECT_LT(weight->transform().Position().y, 0.0f) << "nothing holds the weight any more";
}

TEST_F(RopeTest, AQuickSwipeThatJumpsOverTheRopeBetweenFramesStillCutsIt) {
    // Two ropes side by side; one frame the finger is left of both, the next right of both.
    Rope* left = Hang(-1.0f, 3.0f, 1.0f);
    Weight* leftWeight = weight;
    Rope* right = Hang(1.0f, 3.0f, 1.0f);
    RopeCutter* cutter = Cutter();
    Frames(5);
    Press({-2.5f, 3.5f});
    MoveTo({2.5f, 3.5f});
    Release();
    EXPECT_EQ(cutter->CutCount(), 2) << "one link on each rope crossed";
    EXPECT_EQ(LiveLinks(left), left->links - 1);
    EXPECT_EQ(LiveLinks(right), right->links - 1);
    (void)leftWeight;

    // A finger that stays on a rope cuts one link there, then the next that falls under it.
    Rope* third = Hang(0.0f, 3.0f, 1.0f);
    Frames(2);
    const int before = cutter->CutCount();
    Press({0.0f, 4.0f});
    EXPECT_EQ(cutter->CutCount(), before + 1);
    EXPECT_EQ(LiveLinks(third), third->links - 1);
    Release();
}

TEST_F(RopeTest, CuttingIsRefusedWhileTheFlagIsSetAndOnAnythingButALink) {
    Rope* rope = Hang(0.0f, 3.0f, 1.0f);
    RopeCutter* cutter = Cutter();
    Frames(5);
    RopeCutter::disableCutting = true;
    Press({-1.0f, 3.5f});
    MoveTo({1.0f, 3.5f});
    Release();
    EXPECT_EQ(cutter->CutCount(), 0);
    EXPECT_EQ(LiveLinks(rope), rope->links);
    EXPECT_FALSE(camAnim->GetBool("isShake"));

    RopeCutter::disableCutting = false;
    Press(weight->transform().Position() + Vec2{0.0f, -0.3f}); // on the weight, not on a link
    Release();
    EXPECT_EQ(cutter->CutCount(), 0);
    EXPECT_EQ(LiveLinks(rope), rope->links);
}

} // namespace
} // namespace mz::test
