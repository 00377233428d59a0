// Collider shapes: scale, offsets, edges, polygons (convex, concave, broken), switching off, and
// static colliders moved by game code.
#include "PhysicsFixture.h"

namespace mz::test {
namespace {

// Signed area by the shoelace formula, with the modulo joining the last corner to the first.
// Counterclockwise outlines come out positive: the unit square sums to 2 and gives 1, and the same
// square clockwise gives -1.
float Area(const std::vector<Vec2>& p) {
    float a = 0.0f;
    for (std::size_t i = 0; i < p.size(); ++i) a += p[i].x * p[(i + 1) % p.size()].y - p[(i + 1) % p.size()].x * p[i].y;
    return a * 0.5f;
}

// Requires every corner to turn left or go straight, within a small rounding margin. A clockwise
// outline fails, so this checks the winding of the pieces as well as their shape.
bool Convex(const std::vector<Vec2>& p) {
    for (std::size_t i = 0; i < p.size(); ++i) {
        Vec2 a = p[i], b = p[(i + 1) % p.size()], c = p[(i + 2) % p.size()];
        if ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x) < -1e-6f) return false;
    }
    return true;
}

TEST_F(PhysicsTest, TheObjectsScaleAndOffsetApplyToShapes) {
    GameObject* box = Make("box", {1.0f, 1.0f});
    box->transform.SetLocalScale({2.0f, 3.0f});
    auto* col = box->AddComponent<BoxCollider2D>();
    col->SetSize({1.0f, 2.0f});
    col->SetOffset({0.5f, 0.0f});
    GameObject* disc = Make("disc", {10.0f, 0.0f});
    disc->transform.SetLocalScale({0.5f, 2.0f});
    disc->AddComponent<CircleCollider2D>()->SetRadius(1.0f);
    Steps(1);
    // Box2D gives polygons a skin of 0.01 units.
    const Rect b = col->Bounds();
    // Size 1 x 2 under scale 2 x 3 gives 2 x 6. The offset is scaled too: 0.5 becomes 1, which
    // puts the centre at x = 2 for an object at x = 1. The tolerance leaves room for the skin on
    // both sides.
    EXPECT_NEAR(b.w, 2.0f, 0.03f);
    EXPECT_NEAR(b.h, 6.0f, 0.03f);
    EXPECT_NEAR(b.Center().x, 2.0f, 1e-4f);
    EXPECT_NEAR(b.Center().y, 1.0f, 1e-4f);
    // A circle cannot be stretched into an ellipse, so radius 1 under scale (0.5, 2) becomes 2 and
    // the width 4.
    EXPECT_NEAR(disc->GetComponent<Collider2D>()->Bounds().w, 4.0f, 1e-4f); // the larger factor

    box->transform.SetLocalScale({1.0f, 1.0f}); // rebuilt when the scale changes
    // No step runs in between, so the bounds must already reflect the new scale when they are
    // asked for.
    EXPECT_NEAR(col->Bounds().h, 2.0f, 0.03f);
    col->SetSize({0.0f, 1.0f});
    EXPECT_FALSE(col->HasShape());
    EXPECT_TRUE(Logged(LogLevel::Warning, "Collider on 'box': box size 0.000000 x 1.000000 is too small; no shape"));
}

TEST_F(PhysicsTest, ABallRollsOffAChainOfEdges) {
    GameObject* ramp = Make("ramp", {0.0f, 0.0f});
    ramp->AddComponent<EdgeCollider2D>()->SetPoints({{-4.0f, 2.0f}, {0.0f, 0.0f}, {40.0f, 0.0f}});
    GameObject* ball = Ball("ball", {-3.0f, 3.0f}, 0.25f);
    ContactRecorder* rec = Record(ball);
    Steps(150);
    EXPECT_GT(ball->transform.Position().x, 0.0f);
    EXPECT_NEAR(ball->transform.Position().y, 0.25f, 0.03f); // on the flat part
    EXPECT_GE(rec->collisionEnter, 1);
    // The chain has two segments, yet passing from one to the other must not leave an extra
    // contact open.
    EXPECT_EQ(rec->collisionEnter, rec->collisionExit + 1); // still touching one collider, seen as one

    auto* lone = Make("lone", {0.0f, -5.0f})->AddComponent<EdgeCollider2D>();
    lone->SetPoints({{1.0f, 1.0f}});
    Steps(1);
    EXPECT_FALSE(lone->HasShape());
    EXPECT_TRUE(Logged(LogLevel::Warning, "Collider on 'lone': an edge needs two points apart; no shape"));
}

TEST(PolygonPieces, SplitsOutlinesIntoConvexPiecesThatCoverThem) {
    struct Case {
        const char* name;
        std::vector<Vec2> outline;
        std::size_t pieces; // 0: rejected
    };
    std::vector<Vec2> twelve;
    // Twelve corners 30 degrees apart make a convex outline that still needs splitting, because a
    // Box2D polygon holds at most eight corners.
    for (int i = 0; i < 12; ++i) twelve.push_back(Vec2{1.0f, 0.0f}.Rotated(30.0f * static_cast<float>(i)));
    // The L has area 3, made of a 2 x 1 and a 1 x 1 part. The two halves of the bow tie wind in
    // opposite directions, so its signed area is 0.
    const Case cases[] = {
        {"square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 1},
        {"clockwise square", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, 1},
        {"with a straight-line corner", {{0, 0}, {0.5f, 0}, {1, 0}, {1, 1}, {0, 1}}, 1},
        {"L shape", {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, 2},
        {"twelve corners", twelve, 2},
        {"bow tie", {{0, 0}, {1, 1}, {1, 0}, {0, 1}}, 0},
        {"flat", {{0, 0}, {1, 0}, {2, 0}}, 0},
        {"two points", {{0, 0}, {1, 0}}, 0},
    };
    for (const Case& c : cases) {
        auto pieces = PolygonCollider2D::ConvexPieces(c.outline);
        EXPECT_EQ(pieces.size(), c.pieces) << c.name;
        // No pieces means the outline was rejected, so there is nothing to measure.
        if (pieces.empty()) continue;
        float total = 0.0f;
        for (const auto& p : pieces) {
            EXPECT_TRUE(Convex(p)) << c.name;
            EXPECT_LE(p.size(), 8u) << c.name;
            total += Area(p);
        }
        // The pieces wind counterclockwise and have positive areas, while a clockwise outline has
        // a negative one, hence the absolute value. Matching totals catch a piece that is lost or
        // counted twice.
        EXPECT_NEAR(total, std::fabs(Area(c.outline)), 1e-4f) << c.name;
    }
}

TEST_F(PhysicsTest, AConcavePolygonIsSplitWithAWarningAndABrokenOneGetsNoShape) {
    auto* ell = Make("ell", {0.0f, 0.0f})->AddComponent<PolygonCollider2D>();
    ell->SetPoints({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}});
    auto* tie = Make("tie", {5.0f, 0.0f})->AddComponent<PolygonCollider2D>();
    tie->SetPoints({{0, 0}, {1, 1}, {1, 0}, {0, 1}});
    Steps(1);
    EXPECT_TRUE(Logged(LogLevel::Warning, "Collider on 'ell': the polygon outline is concave; split into 2 convex pieces"));
    // One point in each arm of the L shows that both pieces belong to the same collider.
    EXPECT_TRUE(ell->OverlapPoint({0.5f, 1.5f}));
    EXPECT_TRUE(ell->OverlapPoint({1.5f, 0.5f}));
    EXPECT_FALSE(ell->OverlapPoint({1.5f, 1.5f})); // the notch
    // The world query must return the component itself, whichever of its pieces contains the
    // point.
    EXPECT_EQ(World().OverlapPoint({0.5f, 0.5f}), ell);
    EXPECT_FALSE(tie->HasShape());
    EXPECT_TRUE(Logged(LogLevel::Warning, "Collider on 'tie': the polygon outline has no area or crosses itself; no shape"));
}

TEST_F(PhysicsTest, ASwitchedOffColliderLetsWhatItHeldFallThrough) {
    GameObject* floor = Wall("floor", {0.0f, 0.0f}, {10.0f, 1.0f});
    GameObject* crate = Box("crate", {0.0f, 1.0f}, {1.0f, 1.0f});
    ContactRecorder* rec = Record(crate);
    Steps(150); // asleep on the floor
    // The crate is at rest here, so removing its support also has to wake it; otherwise it would
    // hang in the air.
    floor->GetComponent<Collider2D>()->SetEnabled(false);
    Steps(30);
    EXPECT_LT(crate->transform.Position().y, 0.0f);
    EXPECT_EQ(rec->collisionExit, 1);
    floor->GetComponent<Collider2D>()->SetEnabled(true);
    // The shape is back as soon as the collider is switched on, without waiting for a step.
    EXPECT_TRUE(floor->GetComponent<Collider2D>()->HasShape());
}

TEST_F(PhysicsTest, AStaticColliderMovedByGameCodeMovesInTheWorld) {
    GameObject* floor = Wall("floor", {0.0f, 0.0f}, {10.0f, 1.0f});
    GameObject* crate = Box("crate", {0.0f, 1.0f}, {1.0f, 1.0f});
    Steps(150);
    // The test depends on this: a crate still awake would fall anyway and prove nothing about
    // waking.
    ASSERT_TRUE(crate->GetComponent<Rigidbody2D>()->IsSleeping());
    floor->transform.SetPosition({0.0f, -3.0f}); // out from under the sleeping crate
    Steps(100);
    // The floor's top is now at -2.5 and the crate is half a unit from centre to base, so it rests
    // at -2.
    EXPECT_NEAR(crate->transform.Position().y, -2.0f, 0.03f);

    // Moved into a sleeping body: it wakes and is pushed out.
    GameObject* pusher = Wall("pusher", {-5.0f, -2.0f}, {1.0f, 1.0f});
    Steps(150);
    ASSERT_TRUE(crate->GetComponent<Rigidbody2D>()->IsSleeping());
    // The pusher's right side lands at x = -0.2 while the crate's left side is at -0.5. That 0.3
    // overlap has to push the crate to about x = 0.3, and the check below asks for more than 0.2.
    pusher->transform.SetPosition({-0.7f, -2.0f});
    Steps(10);
    EXPECT_GT(crate->transform.Position().x, 0.2f);
}

} // namespace
} // namespace mz::test
