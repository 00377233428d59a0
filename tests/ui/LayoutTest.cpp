// Element rectangles through the canvas scale, and what the automation dump and `click` read.
#include <nlohmann/json.hpp>

#include "UiFixture.h"
#include "platform/automation/Dump.h"
#include "platform/automation/ScriptRunner.h"

namespace mz::test {
namespace {

class LayoutTest : public UiFixture {};

// Expects the left, top, width and height in screen pixels. The 0.01 tolerance absorbs float
// rounding from scales such as 0.5625.
void ExpectRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.x, x, 0.01f);
    EXPECT_NEAR(r.y, y, 0.01f);
    EXPECT_NEAR(r.w, w, 0.01f);
    EXPECT_NEAR(r.h, h, 0.01f);
}

TEST_F(LayoutTest, ElementsPlacedFromTheReferenceLayout) {
    RectTransform* corner = UiBuilder::CreateElement(canvas, "pause", UiLayout::Anchored({1.0f, 0.0f}, {-40.0f, 40.0f}, {160.0f, 160.0f}));
    RectTransform* panel = UiBuilder::CreateElement(canvas, "panel", UiLayout::Center({0.0f, 100.0f}, {800.0f, 1000.0f}));
    RectTransform* inset = UiBuilder::CreateElement(panel->gameObject, "inset", UiLayout::Fill(40.0f, 100.0f, 40.0f, 20.0f));
    RectTransform* bottom = UiBuilder::CreateElement(panel->gameObject, "ok", UiLayout::Anchored({0.5f, 1.0f}, {0.0f, -60.0f}, {400.0f, 120.0f}));

    // 540 x 960: half the reference.
    ExpectRect(corner->ScreenRect(), 540 - 20 - 80, 20, 80, 80);
    // The centre lies at (270, 480 + 100 / 2) = (270, 530), so the panel spans x 70 to 470 and y
    // 280 to 780; the two child checks start from these edges.
    ExpectRect(panel->ScreenRect(), 270 - 200, 480 + 50 - 250, 400, 500);
    // The margins of 40, 100, 40 and 20 are left, top, right and bottom. Halved, they take 20 + 20
    // off the width and 50 + 10 off the height.
    ExpectRect(inset->ScreenRect(), 70 + 20, 280 + 50, 400 - 40, 500 - 60);
    // Anchored to the parent's bottom edge, the element also has its own bottom edge there, raised
    // by 30: it ends at 750 and starts at 690.
    ExpectRect(bottom->ScreenRect(), 270 - 100, 780 - 30 - 60, 200, 60);

    // Scaling a parent scales its children about its pivot (a panel popping in).
    panel->gameObject->transform.SetLocalScale({0.5f, 0.5f});
    ExpectRect(panel->ScreenRect(), 270 - 100, 530 - 125, 200, 250);
    // The halved panel ends at 530 + 125 = 655, and the child's offset and height halve too, from
    // 30 to 15 and from 60 to 30, so its top is 610.
    ExpectRect(bottom->ScreenRect(), 270 - 50, 530 + 125 - 15 - 30, 100, 30);

    // A landscape window: the reference fits the height, the canvas still spans the whole width.
    Screen::width = 1920;
    // The rectangle is read again without running a frame, so it must follow the screen size at
    // once. TearDown puts the old size back.
    Screen::height = 1080;
    float s = 1080.0f / 1920.0f;
    // The right margin of 40 and the width of 160 make the 200, measured from the window's edge at
    // 1920: 1920 - 112.5 = 1807.5.
    ExpectRect(corner->ScreenRect(), 1920 - 200 * s, 40 * s, 160 * s, 160 * s);
}

TEST_F(LayoutTest, ScreenPositionMovesByScreenPixels) {
    RectTransform* page = UiBuilder::CreateElement(canvas, "pages", UiLayout::Center({}, {1080.0f * 3, 1920.0f}));
    Vec2 rest = page->ScreenPosition();
    page->SetScreenPosition(rest - Vec2{540.0f, 0.0f});
    // At scale 0.5, 540 screen pixels are 1080 reference units, the width of one of the three
    // pages.
    EXPECT_NEAR(page->anchoredPosition.x, -1080.0f, 0.01f);
    EXPECT_NEAR(page->ScreenPosition().x, rest.x - 540.0f, 0.01f);
}

TEST_F(LayoutTest, DumpAndClickFindControlsByHandler) {
    int level3 = 0;
    Button* button = UiBuilder::CreateButton(canvas, "level3", "3", "LoadLevel(3)", [&] { ++level3; },
                                             UiLayout::Center({0.0f, -400.0f}, {200.0f, 200.0f}), ButtonStyle::Level);
    Toggle* sound = UiBuilder::CreateToggle(canvas, "toggleSound", "Toggle_Sound", [](bool) {},
                                            UiLayout::Center({0.0f, 400.0f}, {200.0f, 100.0f}), true);
    Image* star = UiBuilder::CreateImage(canvas, "star", "star_full", UiLayout::Center({}, {100.0f, 100.0f}));
    // Only the image component is switched off; its object stays active, yet the dump must report
    // it as not drawn.
    star->SetEnabled(false);
    Frames(1);

    nlohmann::json b = Dump::Object(*button->gameObject);
    EXPECT_EQ(b["handler"], "LoadLevel(3)");
    EXPECT_EQ(b["interactable"], true);
    EXPECT_EQ(b["sprite"], "level_button");
    EXPECT_EQ(b["drawn"], true);
    // The centre is (270, 480 - 200) and the size 100 x 100, so the corner is (220, 230).
    EXPECT_EQ(b["screenRect"], nlohmann::json::array({220.0, 230.0, 100.0, 100.0}));
    nlohmann::json label = Dump::Object(*UiBuilder::LabelOf(button)->gameObject);
    EXPECT_EQ(label["text"], "3");
    EXPECT_EQ(label["color"], nlohmann::json::array({255, 255, 255, 255}));
    nlohmann::json t = Dump::Object(*sound->gameObject);
    EXPECT_EQ(t["isOn"], true);
    EXPECT_EQ(t["handler"], "Toggle_Sound");
    EXPECT_EQ(t["sprite"], "switch_on");
    EXPECT_EQ(Dump::Object(*star->gameObject)["drawn"], false);

    // The lookup goes by the handler text given at creation, not by the object's name, and yields
    // the button's centre, which the tap then presses.
    std::optional<Vec2> at = ScriptRunner::FindClickTarget(E(), "LoadLevel(3)");
    ASSERT_TRUE(at);
    EXPECT_EQ(*at, (Vec2{270.0f, 280.0f}));
    Tap(*at);
    EXPECT_EQ(level3, 1);
    button->interactable = false;
    // An empty result, although the button is still visible: a script cannot click a control that
    // is not interactable.
    EXPECT_FALSE(ScriptRunner::FindClickTarget(E(), "LoadLevel(3)"));
}

} // namespace
} // namespace mz::test
