// The aim-and-throw launcher and the ball: the preview dots lie on the ball's real path, the drag
// becomes the impulse, and every way a throw can end brings the throw button back (or, after the
// delivery, does not), including a ball that comes to rest where no rule of its own applies.
#include <cmath>

#include "Episode2Fixture.h"
#include "levels/episode2/DragStopper.h"
#include "levels/episode2/EP2DragHorizontal.h"
#include "platform/physics/Physics2D.h"

namespace mz::test {
namespace {

using Launcher = Episode2Fixture;

// The shortest distance from a point to a path of straight pieces.
float DistanceToPath(Vec2 p, const std::vector<Vec2>& path) {
    float best = 1e9f;
    // A path of fewer than two points has no pieces, so the result stays 1e9 and fails a closeness
    // check instead of passing it.
    for (std::size_t i = 0; i + 1 < path.size(); ++i) {
        const Vec2 a = path[i], b = path[i + 1];
        const Vec2 ab = b - a;
        const float len2 = ab.x * ab.x + ab.y * ab.y;
        // t is how far along the piece the point's projection falls, as a fraction of its length.
        // A piece of zero length, from a ball that did not move in a frame, would divide by zero,
        // so its start is used. With a = (0, 0), b = (2, 0) and p = (3, 1), t is 6 / 4 = 1.5,
        // clamped to 1, and the distance is measured to b: about 1.41.
        float t = len2 > 0.0f ? ((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / len2 : 0.0f;
        t = std::clamp(t, 0.0f, 1.0f);
        best = std::min(best, Vec2::Distance(p, a + ab * t));
    }
    return best;
}

struct Aim {
    float angle; // degrees of the throw
    float drag;  // world units of drag
};

TEST_F(Launcher, TheBallPassesEveryDotItReachesBeforeItsFirstContact) {
    const Aim aims[] = {{10.0f, 1.0f}, {35.0f, 2.5f}, {60.0f, 3.5f}, {85.0f, 2.0f}, {120.0f, 3.0f}, {-30.0f, 1.5f}, {45.0f, 0.3f}};
    for (const Aim& aim : aims) {
        SCOPED_TRACE("angle " + std::to_string(aim.angle) + ", drag " + std::to_string(aim.drag));
        // Each aim gets a world of its own. TearDown comes first because the test framework has
        // already called SetUp once, and will call TearDown once more after the last aim.
        TearDown();
        SetUp();
        Camera8();
        // 25 dots spaced 0.04 s apart reach 1.0 s into the flight; the 90 frames followed below
        // are 1.5 s, so without a contact every dot is compared.
        AddLauncher({-2.0f, -2.0f}, 25, 0.04f);
        // A wall the steepest throws reach: contacts end the comparison.
        Block("Wall", "Board", {3.6f, 0.0f}, {0.5f, 30.0f});
        E().FlushAwake();
        Frames(1);
        const float rad = aim.angle * 3.14159265f / 180.0f;
        const Vec2 from{0.0f, 2.0f};
        // The finger moves opposite to the throw. For 60 degrees and a drag of 3.5 it goes from
        // (0, 2) to about (-1.75, -1.03), which throws up and to the right.
        const Vec2 to = from - Vec2{std::cos(rad), std::sin(rad)} * aim.drag;
        Arm();
        Press(from);
        MoveTo(to);
        // The dots are copied while the finger is still down, so the comparison uses the preview
        // the player saw at the moment of release.
        std::vector<Vec2> dots;
        for (const Ref<GameObject>& d : trajectory->dotsList) dots.push_back(d->transform.Position());
        ASSERT_EQ(dots.size(), 25u);
        bool touched = false;
        struct Touch : Component {
            bool* flag = nullptr;
            void OnCollisionEnter2D(const Collision2D&) override { *flag = true; }
        };
        // The component writes through a pointer to this pass's local variable, so no frame may
        // run with it once the pass is over.
        ball->gameObject->AddComponent<Touch>()->flag = &touched;
        E().FlushAwake();
        std::vector<Vec2> path{ball->pos()};
        Release();
        double flight = 0.0;
        for (int i = 0; i < 90 && !touched; ++i) {
            Frames(1);
            // The position of the contact frame is left out, because the bounce may already have
            // taken the ball off the free path that the dots predict.
            if (!touched) {
                path.push_back(ball->pos());
                flight += 1.0 / 60.0;
            }
        }
        for (std::size_t k = 0; k < dots.size(); ++k) {
            // Dot 0 stands for 0.04 s after the throw, not for the launch point, and dot 24 for
            // 1.0 s. Dots later than the recorded flight were never reached and are skipped. The
            // check measures distance to the path as a whole, so it proves the shape of the curve
            // and not the moment the ball passes a dot.
            const double t = static_cast<double>(k + 1) * trajectory->dotSpacing;
            if (t > flight) break;
            EXPECT_LT(DistanceToPath(dots[k], path), 0.05f) << "dot " << k;
        }
    }
}

TEST_F(Launcher, TheDragBecomesTheImpulseAwayFromItWithoutAClamp) {
    Camera8();
    AddLauncher({0.0f, 0.0f});
    E().FlushAwake();
    Frames(1);
    Throw({1.0f, 1.0f}, {0.5f, 0.0f});
    // The impulse is four times the vector from the release point back to the press: (1, 1) -
    // (0.5, 0) = (0.5, 1), which gives (2, 4).
    EXPECT_NEAR(launcher->force.x, 2.0f, 1e-3f);
    EXPECT_NEAR(launcher->force.y, 4.0f, 1e-3f);
    EXPECT_NEAR(ball->rb->Velocity().x, 2.0f, 0.05f) << "mass 1: the velocity is the impulse";
    Throw({1.0f, 1.0f}, {0.0f, -1.0f});
    EXPECT_NEAR(launcher->force.x, 4.0f, 1e-3f) << "twice the drag, twice the impulse";
    EXPECT_NEAR(launcher->force.y, 8.0f, 1e-3f);
    Throw({0.0f, 0.0f}, {-6.0f, -6.0f});
    EXPECT_NEAR(launcher->force.x, 24.0f, 1e-3f) << "no largest throw";
}

TEST_F(Launcher, AZeroDragDropsTheBallAndAPressAnywhereThrows) {
    Camera8();
    AddLauncher({0.0f, 0.0f});
    E().FlushAwake();
    Frames(1);
    // Press and release share a point far from the ball, so the drag is zero although the finger
    // is nowhere near the launcher.
    Throw({3.5f, 6.0f}, {3.5f, 6.0f});
    EXPECT_FALSE(launcher->Enabled()) << "the throw switches the launcher off";
    Seconds(0.5);
    EXPECT_NEAR(ball->pos().x, 0.0f, 1e-3f);
    EXPECT_LT(ball->pos().y, -1.0f) << "it just falls";
    // Far from the ball, a press and a drag throw all the same.
    Throw({-4.0f, -7.0f}, {-5.0f, -7.0f});
    EXPECT_NEAR(ball->rb->Velocity().x, 4.0f, 0.05f);
}

TEST_F(Launcher, APressAndReleaseInOneFrameThrowWithTheLastForce) {
    Camera8();
    AddLauncher({0.0f, 0.0f});
    E().FlushAwake();
    Frames(1);
    Arm();
    // Both events are fed before a single frame runs, so there is no frame with the finger held in
    // which a drag could be worked out. The launcher then throws with whatever force it still
    // holds.
    Input::FeedPointerDown(Px({1.0f, 1.0f}));
    Input::FeedPointerUp(Px({1.0f, 1.0f}));
    Frames(1);
    EXPECT_FALSE(launcher->Enabled());
    EXPECT_NEAR(ball->rb->Velocity().x, 0.0f, 1e-4f) << "no drag computed since the scene started: no impulse";
    // This drag of (1, 0) leaves a force of 4 behind, which the next press and release in one
    // frame uses again.
    Throw({1.0f, 1.0f}, {0.0f, 1.0f});
    Arm();
    Input::FeedPointerDown(Px({2.0f, 2.0f}));
    Input::FeedPointerUp(Px({2.0f, 2.0f}));
    Frames(1);
    EXPECT_NEAR(ball->rb->Velocity().x, 4.0f, 0.05f) << "the force of the last drag";
}

TEST_F(Launcher, ArmingHoldsTheBallFreezesThePlatformsAndTheTapIsNoThrow) {
    Camera8();
    AddLauncher({-1.0f, -1.0f});
    E().FlushAwake();
    Frames(1);
    // The flag, the ball's place and the button are all set to the opposite of what arming should
    // leave, so the checks below cannot pass on values that were there before.
    EP2DragHorizontal::EP2disableHTiles = false;
    ball->transform().SetPosition({2.0f, 2.0f});
    throwButton->SetActive(true);
    // A tap on a button: its release runs BallDragEnable inside the frame, before the updates.
    struct TapToArm : Component {
        Ball* target = nullptr;
        void OnMouseUp() override { target->BallDragEnable(); }
    };
    GameObject* button = Block("Button", "Untagged", {0.0f, -7.0f}, {1.0f, 1.0f});
    button->AddComponent<TapToArm>()->target = ball;
    E().FlushAwake();
    Frames(1);
    Input::FeedPointerDown(Px({0.0f, -7.0f}));
    Frames(1);
    Input::FeedPointerUp(Px({0.0f, -7.0f}));
    Frames(1);
    EXPECT_TRUE(launcher->Enabled()) << "the tap that armed the launcher is not a throw";
    EXPECT_TRUE(EP2DragHorizontal::EP2disableHTiles);
    EXPECT_TRUE(DragStopper::stopAllDragColliders);
    EXPECT_FALSE(throwButton->ActiveSelf());
    EXPECT_EQ(ball->rb->bodyType(), BodyType::Kinematic);
    EXPECT_FALSE(ball->col->Enabled());
    EXPECT_NEAR(ball->pos().x, -1.0f, 1e-4f) << "back at its start";
    // A new press after the arming tap is what starts the aim; the collider stays off until the
    // release and is on again once the ball flies.
    Press({0.0f, 0.0f});
    EXPECT_TRUE(trajectory->dotsParent->ActiveSelf()) << "the preview shows while the finger is held";
    MoveTo({-1.0f, -1.0f});
    Release();
    EXPECT_FALSE(trajectory->dotsParent->ActiveSelf());
    EXPECT_EQ(ball->rb->bodyType(), BodyType::Dynamic);
    EXPECT_TRUE(ball->col->Enabled());
    EXPECT_TRUE(ball->ThrowUnderWay());
}

TEST_F(Launcher, DotsShrinkFromTheLargestAndNoDotsIsFine) {
    Camera8();
    AddLauncher({0.0f, 0.0f}, 5, 0.1f);
    trajectory->dotMaxScale = 1.0f;
    trajectory->dotMinScale = 0.5f;
    E().FlushAwake();
    Frames(1);
    ASSERT_EQ(trajectory->dotsList.size(), 5u);
    // The scale falls by 0.2 a dot for as long as it is above the minimum of 0.5. The third dot,
    // at 0.6, still is, so the fourth drops to 0.4 and the fifth stays there: the smallest dot can
    // end up below dotMinScale.
    const float scales[5] = {1.0f, 0.8f, 0.6f, 0.4f, 0.4f};
    for (int k = 0; k < 5; ++k) {
        GameObject* dot = trajectory->dotsList[static_cast<std::size_t>(k)].Get();
        EXPECT_EQ(dot->name, "dotsList[" + std::to_string(k) + "]");
        EXPECT_NEAR(dot->transform.LocalScale().x, scales[k], 1e-4f) << "dot " << k;
        EXPECT_EQ(dot->Parent(), trajectory->dotsParent.Get());
    }
    TearDown();
    SetUp();
    Camera8();
    // With no dots the preview list is empty, and the throw must still work from the drag alone:
    // (1, 1) times 4.
    AddLauncher({0.0f, 0.0f}, 0);
    E().FlushAwake();
    Frames(1);
    EXPECT_TRUE(trajectory->dotsList.empty());
    Throw({0.0f, 0.0f}, {-1.0f, -1.0f});
    EXPECT_NEAR(ball->rb->Velocity().x, 4.0f, 0.05f);
}

// Where the ball comes down, and whether that ends the throw for the player.
struct Landing {
    const char* tag;
    bool delivered;   // the face mask has reached the colleague already
    bool buttonBack;  // the throw button comes back
    double after;     // seconds after the first touch it does, at the latest
};

TEST_F(Launcher, EveryLandingThatEndsAThrowBringsTheButtonBack) {
    const Landing table[] = {
        {"Liquid Destroyer", false, true, 0.05}, {"TileH", false, true, 0.1},  {"Box", false, true, 0.1},
        {"Saw", false, true, 0.05},              {"Beam", false, true, 1.2},   {"Board", false, true, 1.2},
        {"Liquid Destroyer", true, false, 0.0},  {"Box", true, false, 0.0},    {"TileH", true, true, 0.1},
    };
    for (const Landing& l : table) {
        SCOPED_TRACE(std::string(l.tag) + (l.delivered ? " after the delivery" : ""));
        TearDown();
        SetUp();
        Camera8();
        AddLauncher({0.0f, 0.0f});
        Block("Surface", l.tag, {0.0f, -2.0f}, {3.0f, 0.5f});
        E().FlushAwake();
        Frames(1);
        // There is no box in this world, so the delivery is simulated by setting the flag by hand
        // before the throw.
        FaceMaskBox::collideWithFMB = l.delivered;
        // A zero drag drops the ball straight down. The surface's top is at -1.75 and the ball's
        // radius is 0.22, so they meet with the ball's centre near -1.53.
        Throw({0.0f, 0.0f}, {0.0f, 0.0f});
        bool touched = false;
        struct Touch : Component {
            bool* flag = nullptr;
            void OnCollisionEnter2D(const Collision2D&) override { *flag = true; }
        };
        ball->gameObject->AddComponent<Touch>()->flag = &touched;
        E().FlushAwake();
        for (int i = 0; i < 120 && !touched; ++i) Frames(1);
        ASSERT_TRUE(touched);
        // Of the table's rows, Beam and Board get here. The wait below comes on top of this half
        // second, so their button is due within 1.7 s of the first touch.
        if (l.after > 0.2) {
            Seconds(0.5);
            EXPECT_FALSE(throwButton->ActiveSelf()) << "a ball at rest waits a second before its throw is over";
        }
        // Where the button must stay away, 2 s are watched, longer than the slowest expected
        // return, so a late one would be caught.
        Seconds(l.buttonBack ? l.after : 2.0);
        EXPECT_EQ(throwButton->ActiveSelf(), l.buttonBack);
        if (l.buttonBack) {
            EXPECT_FALSE(EP2DragHorizontal::EP2disableHTiles) << "the platforms are free again";
        }
        // The saw differs from the other surfaces: the ball is held in place and hidden as well.
        if (std::string(l.tag) == "Saw") {
            EXPECT_EQ(ball->rb->bodyType(), BodyType::Kinematic);
            EXPECT_FALSE(ball->GetComponent<SpriteRenderer>()->Enabled());
        }
    }
}

TEST_F(Launcher, ABallThatLeavesTheLevelEndsItsThrow) {
    Camera8();
    AddLauncher({0.0f, 0.0f});
    // The bounds run from (-5, -9) to (5, 9). Falling from y = 0, the ball has 9 units to go
    // before it leaves, which the checks place between one and two seconds after the throw.
    ball->levelBounds = Rect{-5.0f, -9.0f, 10.0f, 18.0f};
    E().FlushAwake();
    Frames(1);
    Throw({0.0f, 0.0f}, {0.0f, 0.0f});
    Seconds(1.0);
    EXPECT_FALSE(throwButton->ActiveSelf()) << "still inside";
    Seconds(1.0);
    EXPECT_TRUE(throwButton->ActiveSelf()) << "fell out of the level";
    EXPECT_FALSE(ball->ThrowUnderWay());
    EXPECT_EQ(ball->rb->bodyType(), BodyType::Kinematic) << "held where it left";
}

} // namespace
} // namespace mz::test
