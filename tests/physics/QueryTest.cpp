// Queries: ray casts, point queries that prefer the top-drawn collider, the static helpers, and the
// engine's press, drag and release on an object under the pointer.
#include "PhysicsFixture.h"
#include "platform/input/Input.h"

namespace mz::test {
namespace {

class QueryTest : public PhysicsTest {
protected:
    // Lines three shapes up on the x axis: the trigger covers x 1.5 to 2.5, the near wall 3.5 to
    // 4.5 and the ball 5.5 to 6.5. Gravity is off so that the dynamic ball stays at its place
    // while a test steps.
    void SetUp() override {
        PhysicsTest::SetUp();
        World().SetGravity({0.0f, 0.0f});
        trigger = Wall("trigger", {2.0f, 0.0f}, {1.0f, 1.0f});
        trigger->GetComponent<Collider2D>()->SetTrigger(true);
        nearWall = Wall("near", {4.0f, 0.0f}, {1.0f, 1.0f});
        farBall = Ball("far", {6.0f, 0.0f}, 0.5f);
        Steps(1);
    }
    GameObject* trigger = nullptr;
    GameObject* nearWall = nullptr;
    GameObject* farBall = nullptr;
};

// One ray and the answer it should give. The distance is measured from the origin to the surface
// hit, and is 0 when the ray starts inside a collider.
struct RayCase {
    const char* name;
    Vec2 origin;
    Vec2 direction;
    float distance;
    bool hitTriggers;
    const char* expected; // object name, or "" for no hit
    float expectedDistance;
};

TEST_F(QueryTest, RaycastFindsTheNearestColliderItMayHit) {
    // From x = 0 the near wall's left face is 4 - 0.5 = 3.5 away; from x = 10 the ball's right
    // edge is 10 - 6.5 = 3.5 away. The direction (2, 0) also gives 3.5, so the result is in world
    // units and does not depend on the direction's length. A zero direction acts as a point test
    // at the origin.
    const RayCase cases[] = {
        {"past the trigger to the near wall", {0.0f, 0.0f}, {1.0f, 0.0f}, 100.0f, false, "near", 3.5f},
        {"unlimited length", {0.0f, 0.0f}, {2.0f, 0.0f}, std::numeric_limits<float>::infinity(), false, "near", 3.5f},
        {"too short", {0.0f, 0.0f}, {1.0f, 0.0f}, 3.0f, false, "", 0.0f},
        {"triggers asked for", {0.0f, 0.0f}, {1.0f, 0.0f}, 100.0f, true, "trigger", 1.5f},
        {"from the far side", {10.0f, 0.0f}, {-1.0f, 0.0f}, 100.0f, false, "far", 3.5f},
        {"missing everything", {0.0f, 3.0f}, {1.0f, 0.0f}, 100.0f, false, "", 0.0f},
        {"starting inside", {4.2f, 0.1f}, {1.0f, 0.0f}, 100.0f, false, "near", 0.0f},
        {"zero direction inside", {6.0f, 0.2f}, {0.0f, 0.0f}, std::numeric_limits<float>::infinity(), false, "far", 0.0f},
        {"zero direction on a trigger only", {2.0f, 0.0f}, {0.0f, 0.0f}, 10.0f, false, "", 0.0f},
    };
    for (const RayCase& c : cases) {
        RaycastHit2D hit = Physics2D::Raycast(c.origin, c.direction, c.distance, c.hitTriggers);
        if (std::string(c.expected).empty()) {
            EXPECT_FALSE(hit) << c.name;
            continue;
        }
        ASSERT_TRUE(hit) << c.name;
        EXPECT_EQ(hit.collider->gameObject->name, c.expected) << c.name;
        EXPECT_NEAR(hit.distance, c.expectedDistance, 0.02f) << c.name;
    }
    // The face that was hit looks back at the ray's start, hence a normal of -1 along x.
    RaycastHit2D wall = World().Raycast({0.0f, 0.0f}, {1.0f, 0.0f}, 100.0f);
    EXPECT_NEAR(wall.point.x, 3.5f, 0.02f);
    EXPECT_NEAR(wall.normal.x, -1.0f, 1e-4f);
}

// No step runs between the move and the queries, so the queries themselves have to pick up the new
// transform. With the near wall lifted to y = 5, the ray along y = 0 goes on to the ball.
TEST_F(QueryTest, QueriesSeeObjectsMovedSinceTheLastStep) {
    nearWall->transform.SetPosition({4.0f, 5.0f});
    RaycastHit2D hit = World().Raycast({0.0f, 0.0f}, {1.0f, 0.0f}, 100.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->gameObject, farBall);
    EXPECT_EQ(Physics2D::OverlapPoint({4.0f, 5.0f}), nearWall->GetComponent<Collider2D>());
    const Rect b = nearWall->GetComponent<Collider2D>()->Bounds();
    EXPECT_NEAR(b.Center().y, 5.0f, 1e-4f);
}

// The physics looks again only when a transform with a body or collider on it changed: a collider
// still follows a parent that has none, and objects without physics moving in between hide nothing.
TEST_F(QueryTest, CollidersFollowAParentWithoutPhysicsWhilePlainObjectsMove) {
    GameObject* holder = E().CreateObject("holder");
    GameObject* plain = E().CreateObject("plain");
    GameObject* child = Wall("child", {0.0f, 3.0f}, {1.0f, 1.0f});
    // The child is at (0, 3) under a parent at the origin, so moving the parent to (-8, 0) should
    // carry the collider to (-8, 3) although the child's own local position is untouched.
    child->transform.SetParent(&holder->transform, true);
    const Collider2D* childCollider = child->GetComponent<Collider2D>();
    Steps(1);
    EXPECT_EQ(Physics2D::OverlapPoint({0.0f, 3.0f}), childCollider);
    holder->transform.SetPosition({-8.0f, 0.0f});
    Steps(1);
    EXPECT_EQ(Physics2D::OverlapPoint({-8.0f, 3.0f}), childCollider);
    EXPECT_EQ(Physics2D::OverlapPoint({0.0f, 3.0f}), nullptr);
    // These steps change nothing that physics cares about. Afterwards the wall and the plain
    // object move in the same frame, the plain one last, and the wall's move must still be
    // noticed.
    for (int i = 0; i < 3; ++i) {
        plain->transform.SetPosition({static_cast<float>(i), 9.0f});
        Steps(1);
    }
    nearWall->transform.SetPosition({4.0f, -5.0f});
    plain->transform.SetPosition({0.0f, 0.0f});
    Steps(1);
    EXPECT_EQ(Physics2D::OverlapPoint({4.0f, -5.0f}), nearWall->GetComponent<Collider2D>());
    EXPECT_EQ(Physics2D::OverlapPoint({-8.0f, 3.0f}), childCollider);
}

// The three boxes overlap at x = 0.3, so the point lies in all of them and drawing order alone
// decides. The full list is expected to begin with the same collider that the single query
// returns.
TEST_F(QueryTest, OverlapPointPrefersTheTopDrawnColliderTriggersIncluded) {
    GameObject* back = Wall("back", {0.0f, 5.0f}, {2.0f, 2.0f});
    GameObject* front = Wall("front", {0.5f, 5.0f}, {2.0f, 2.0f});
    GameObject* zone = Wall("zone", {0.2f, 5.0f}, {2.0f, 2.0f});
    zone->GetComponent<Collider2D>()->SetTrigger(true);
    Steps(1);
    struct OrderCase {
        int backGroup, backOrder, frontOrder, zoneOrder;
        const char* top;
    };
    const OrderCase cases[] = {
        {0, 0, 0, 0, "zone"},   // ties: the one made last is drawn on top
        {0, 5, 1, 2, "back"},
        {0, 1, 5, 2, "front"},
        {0, 1, 2, 9, "zone"},
        {1, 0, 5, 9, "back"},   // the sorting group comes before the order
    };
    for (const OrderCase& c : cases) {
        back->sortingGroup = c.backGroup;
        back->sortingOrder = c.backOrder;
        front->sortingOrder = c.frontOrder;
        zone->sortingOrder = c.zoneOrder;
        Collider2D* top = World().OverlapPoint({0.3f, 5.0f});
        ASSERT_NE(top, nullptr);
        EXPECT_EQ(top->gameObject->name, c.top);
        EXPECT_EQ(World().OverlapPointAll({0.3f, 5.0f}).size(), 3u);
        EXPECT_EQ(World().OverlapPointAll({0.3f, 5.0f}).front(), top);
    }
    // At x = -0.9 the back box, from -1 to 1, is hit, while the front one begins at -0.5 and the
    // zone at -0.8.
    EXPECT_EQ(World().OverlapPointAll({-0.9f, 5.0f}).size(), 1u); // only the back one reaches there

    back->sortingGroup = 0;
    back->sortingOrder = 9;
    back->SetActive(false);
    front->GetComponent<Collider2D>()->SetEnabled(false);
    EXPECT_EQ(World().OverlapPoint({0.3f, 5.0f})->gameObject, zone);
    EXPECT_EQ(World().OverlapPoint({10.0f, 10.0f}), nullptr);
    EXPECT_TRUE(zone->GetComponent<Collider2D>()->OverlapPoint({0.3f, 5.0f}));
}

TEST_F(QueryTest, GravityCanBeReadAndSetThroughTheHelpers) {
    // Gravity is assigned through the static helper and then read in several ways: used directly,
    // converted to a Vec2, and compared with the world's own value.
    Physics2D::gravity = Vec2{0.0f, -5.0f};
    EXPECT_FLOAT_EQ(Physics2D::gravity.Length(), 5.0f);
    Vec2 g = Physics2D::gravity;
    EXPECT_EQ(g, (Vec2{0.0f, -5.0f}));
    EXPECT_EQ(Physics2D::Gravity(), World().Gravity());
    // Ten steps from rest add up to 5 × 0.02 × 0.02 × (1 + 2 + ... + 10) = 0.11 units of fall,
    // well past the limit of 0.05.
    Steps(10);
    EXPECT_LT(farBall->transform.Position().y, -0.05f); // a body at rest wakes up to new gravity
}

class Pressable : public Component {
public:
    int down = 0, drag = 0, up = 0;
    void OnMouseDown() override { ++down; }
    void OnMouseDrag() override { ++drag; }
    void OnMouseUp() override { ++up; }
};

// Runs on the plain fixture, without the row of shapes from QueryTest. Pointer input is fed in
// screen coordinates and takes effect in the frame that follows, so a step comes after each feed.
TEST_F(PhysicsTest, APressOnAnObjectWithAColliderReachesItThroughTheEngine) {
    Camera* cam = MainCamera({0.0f, 0.0f}, 5.0f);
    GameObject* tile = Box("tile", {1.0f, 2.0f}, {1.0f, 1.0f}, BodyType::Static);
    auto* hits = tile->AddComponent<Pressable>();
    GameObject* other = Wall("other", {-2.0f, 0.0f}, {1.0f, 1.0f});
    auto* missed = other->AddComponent<Pressable>();
    Steps(1);

    const Vec2 onTile = cam->WorldToScreenPoint({1.2f, 2.1f});
    Input::FeedPointerDown(onTile);
    Steps(1);
    EXPECT_EQ(hits->down, 1);
    Input::FeedPointerMove(onTile + Vec2{300.0f, 0.0f}); // the drag goes on off the tile
    Steps(3);
    // Four frames have run since the press went in, and one drag is expected for each, the press
    // frame included.
    EXPECT_EQ(hits->drag, 4);
    Input::FeedPointerUp(onTile + Vec2{300.0f, 0.0f});
    Steps(1);
    EXPECT_EQ(hits->up, 1);
    EXPECT_EQ(missed->down + missed->drag + missed->up, 0);

    // The tile ends at x = 1.5 and the other wall at x = -1.5, so a press at (5, -3) meets neither
    // and the counts must stay as they were.
    Input::FeedPointerDown(cam->WorldToScreenPoint({5.0f, -3.0f})); // empty space
    Steps(1);
    Input::FeedPointerUp(cam->WorldToScreenPoint({5.0f, -3.0f}));
    Steps(1);
    EXPECT_EQ(hits->down, 1);
    EXPECT_EQ(missed->down, 0);
}

} // namespace
} // namespace mz::test
