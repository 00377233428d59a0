// Which control a press reaches: the interface before the world, the top-most control, never a
// hidden one, and a non-interactable one that swallows the press; clicks, and drags on panels.
#include "UiFixture.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/Camera.h"

namespace mz::test {
namespace {

struct WorldPresses : Component {
    int downs = 0;
    void OnMouseDown() override { ++downs; }
};

struct DragLog : Component, DragHandler {
    std::vector<std::string> events;
    Vec2 lastPress{};
    Vec2 lastPosition{};
    void OnBeginDrag(const PointerEventData& e) override { events.push_back("begin"); lastPress = e.pressPosition; }
    void OnDrag(const PointerEventData& e) override { events.push_back("drag"); lastPosition = e.position; }
    void OnEndDrag(const PointerEventData& e) override { events.push_back("end"); lastPosition = e.position; }
};

class HitTestTest : public UiFixture {};

TEST_F(HitTestTest, InterfaceIsHitBeforeTheWorld) {
    GameObject* camObj = E().CreateObject("Main Camera");
    camObj->tag = "MainCamera";
    camObj->AddComponent<Camera>()->orthographicSize = 5.0f;
    GameObject* crate = E().CreateObject("crate");
    crate->AddComponent<BoxCollider2D>()->SetSize({4.0f, 4.0f});
    auto* world = crate->AddComponent<WorldPresses>();
    int clicks = 0;
    Button* button = CountingButton("Pause", {0.0f, 0.0f}, clicks);
    Frames(1);

    Tap(CentreOf(button));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(world->downs, 0);
    // Beside the button, still over the crate: the world gets it.
    Tap({270.0f + 150.0f, 480.0f});
    EXPECT_EQ(world->downs, 1);
    // A hidden button no longer covers the world.
    button->gameObject->SetActive(false);
    Tap({270.0f, 480.0f});
    EXPECT_EQ(world->downs, 2);
    EXPECT_EQ(clicks, 1);
    // A plain panel image takes presses too, so nothing behind a panel reacts.
    UiBuilder::CreatePanel(canvas, "panel", UiLayout::Fill());
    Frames(1);
    Tap({270.0f, 480.0f});
    EXPECT_EQ(world->downs, 2);
}

TEST_F(HitTestTest, TopMostOfOverlappingControlsGetsTheClick) {
    int under = 0, over = 0;
    Button* a = CountingButton("Under", {0.0f, 0.0f}, under);
    Button* b = CountingButton("Over", {100.0f, 0.0f}, over);
    Frames(1);
    Vec2 shared{270.0f + 40.0f, 480.0f};
    Tap(shared);
    EXPECT_EQ(over, 1) << "made later, drawn on top";
    // A higher sorting order lifts the first above its sibling.
    a->gameObject->sortingOrder = 1;
    Tap(shared);
    EXPECT_EQ(under, 1);
    // A non-interactable control on top swallows the press: neither runs.
    a->interactable = false;
    Tap(shared);
    EXPECT_EQ(under, 1);
    EXPECT_EQ(over, 1);
    // Hidden, it lets the press through to the one below.
    a->gameObject->SetActive(false);
    Tap(shared);
    EXPECT_EQ(over, 2);
    // Outside both: nothing.
    Tap({5.0f, 5.0f});
    EXPECT_EQ(under + over, 3);
    (void)b;
}

TEST_F(HitTestTest, ClickNeedsPressAndReleaseOverTheSameButton) {
    int left = 0, right = 0;
    Button* a = CountingButton("Left", {-300.0f, 0.0f}, left);
    Button* b = CountingButton("Right", {300.0f, 0.0f}, right);
    Frames(1);
    Press(CentreOf(a));
    EXPECT_TRUE(a->IsPressed());
    Move(CentreOf(b));
    EXPECT_FALSE(a->IsPressed());
    Release(CentreOf(b));
    EXPECT_EQ(left + right, 0);
    // Sliding off and back on still clicks.
    Press(CentreOf(a));
    Move({5.0f, 5.0f});
    Move(CentreOf(a));
    Release(CentreOf(a));
    EXPECT_EQ(left, 1);
    // The icon on a button passes the click to the button.
    int home = 0;
    Button* icon = UiBuilder::CreateIconButton(canvas, "homeButton", "icon_home", "LevelSelectMenu", [&] { ++home; },
                                               UiLayout::Center({0.0f, 600.0f}, {160.0f, 160.0f}));
    Frames(1);
    Tap(CentreOf(icon));
    EXPECT_EQ(home, 1);
}

TEST_F(HitTestTest, DraggingAPanelTakesOverFromItsButton) {
    Image* panel = UiBuilder::CreatePanel(canvas, "swipePanel", UiLayout::Fill());
    auto* drag = panel->gameObject->AddComponent<DragLog>();
    int clicks = 0;
    Button* play = CountingButton("Play", {0.0f, 0.0f}, clicks, panel->gameObject);
    Frames(1);
    Vec2 start = CentreOf(play);

    // A small wobble is still a click.
    Press(start);
    Move(start + Vec2{4.0f, 0.0f});
    Release(start + Vec2{4.0f, 0.0f});
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(drag->events.empty());

    // A real swipe drags the panel and does not click.
    Press(start);
    Move(start + Vec2{-30.0f, 0.0f});
    Move(start + Vec2{-60.0f, 0.0f});
    Move(start + Vec2{-60.0f, 0.0f});
    Release(start + Vec2{-80.0f, 0.0f});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(drag->events, (std::vector<std::string>{"begin", "drag", "drag", "end"}));
    EXPECT_EQ(drag->lastPress, start);
    EXPECT_EQ(drag->lastPosition, (start + Vec2{-80.0f, 0.0f}));
}

// The hit test searches from the top down; at every point of the screen it must find what the
// drawing order puts on top: canvases by sorting group, siblings out of creation order, nested
// elements, a hidden branch, a held (shrunk) button, and elements the caller does not accept.
TEST_F(HitTestTest, TopDownSearchFindsTheLastDrawnElementEverywhere) {
    Canvas* below = UiBuilder::CreateCanvas("Below");
    below->gameObject->sortingGroup = -1;
    int clicks = 0;
    Button* a = CountingButton("A", {-100.0f, 0.0f}, clicks);
    Button* b = CountingButton("B", {50.0f, 80.0f}, clicks);
    a->gameObject->sortingOrder = 2; // made first, drawn over B
    CountingButton("C", {0.0f, -40.0f}, clicks, below->gameObject);
    Image* panel = UiBuilder::CreatePanel(b->gameObject, "inner", UiLayout::Center({120.0f, 0.0f}, {300.0f, 500.0f}));
    UiBuilder::CreatePanel(panel->gameObject, "innermost", UiLayout::Center({0.0f, 150.0f}, {100.0f, 100.0f}));
    UiBuilder::CreatePanel(canvas, "hidden", UiLayout::Fill())->gameObject->SetActive(false);
    Frames(1);
    Press(CentreOf(a)); // held down: drawn a little smaller, still hit where it lies

    using Accepts = bool (*)(const GameObject*);
    const Accepts everything = [](const GameObject*) { return true; };
    const Accepts buttons = [](const GameObject* o) { return o->GetComponent<Button>() != nullptr; };
    int hits = 0;
    for (Accepts accepts : {everything, buttons}) {
        for (float x = 1.0f; x < 540.0f; x += 9.0f) {
            for (float y = 1.0f; y < 960.0f; y += 9.0f) {
                GameObject* expected = nullptr;
                const std::vector<Canvas::Node> nodes = Canvas::CollectNodes(E());
                for (auto it = nodes.rbegin(); it != nodes.rend() && !expected; ++it)
                    if (it->rect.Contains({x, y}) && accepts(it->object)) expected = it->object;
                ASSERT_EQ(Canvas::TopmostAt(E(), {x, y}, accepts), expected) << x << ", " << y;
                hits += expected && expected != canvas && expected != below->gameObject ? 1 : 0;
            }
        }
    }
    EXPECT_GT(hits, 100) << "the points should cover the elements";
}

// Canvases drawn at the same sorting take presses in the engine's order of their objects (kept
// objects first, then by creation), whatever order the canvases themselves were made in; an
// object's second canvas is not a canvas of its own.
TEST_F(HitTestTest, CanvasesOfEqualSortingTakePressesInTheirObjectsOrder) {
    GameObject* older = GameObject::Create("Older"); // its canvases come last
    GameObject* newer = UiBuilder::CreateCanvas("Newer")->gameObject;
    GameObject* kept = UiBuilder::CreateCanvas("Kept")->gameObject;
    GameObject::DontDestroyOnLoad(kept);
    older->AddComponent<Canvas>();
    older->AddComponent<Canvas>();
    // On screen (540 px wide): older 45 to 345, kept 195 to 495, newer 370 to 470.
    Image* olderPanel = UiBuilder::CreatePanel(older, "olderPanel", UiLayout::Center({-150.0f, 0.0f}, {600.0f, 1200.0f}));
    Image* keptPanel = UiBuilder::CreatePanel(kept, "keptPanel", UiLayout::Center({150.0f, 0.0f}, {600.0f, 1200.0f}));
    Image* newerPanel = UiBuilder::CreatePanel(newer, "newerPanel", UiLayout::Center({300.0f, 0.0f}, {200.0f, 1200.0f}));
    Frames(1);
    using Accepts = bool (*)(const GameObject*);
    const Accepts panels = [](const GameObject* o) { return o->GetComponent<Image>() != nullptr; };
    for (float x = 5.0f; x < 540.0f; x += 10.0f) {
        GameObject* expected = nullptr;
        const std::vector<Canvas::Node> nodes = Canvas::CollectNodes(E());
        for (auto it = nodes.rbegin(); it != nodes.rend() && !expected; ++it)
            if (it->rect.Contains({x, 480.0f}) && panels(it->object)) expected = it->object;
        ASSERT_EQ(Canvas::TopmostAt(E(), {x, 480.0f}, panels), expected) << x;
    }
    EXPECT_EQ(Canvas::TopmostAt(E(), {250.0f, 480.0f}, panels), olderPanel->gameObject) << "over the kept one";
    EXPECT_EQ(Canvas::TopmostAt(E(), {400.0f, 480.0f}, panels), newerPanel->gameObject) << "over the kept one";
    EXPECT_EQ(Canvas::TopmostAt(E(), {480.0f, 480.0f}, panels), keptPanel->gameObject);
}

} // namespace
} // namespace mz::test
