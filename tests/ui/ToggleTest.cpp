// The switch rule the menus rely on: the change handler runs whenever the state changes, from a
// tap or from code, and never when it does not.
#include "UiFixture.h"

namespace mz::test {
namespace {

class ToggleTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        toggle = UiBuilder::CreateToggle(canvas, "toggleMusic", "Toggle_Music", [this](bool on) { calls.push_back(on); },
                                         UiLayout::Center({}, {200.0f, 100.0f}), false);
        Frames(1);
    }
    Toggle* toggle = nullptr;
    std::vector<bool> calls;
};

TEST_F(ToggleTest, SetFromCodeRunsTheHandlerOnlyOnChange) {
    toggle->SetIsOn(false);
    EXPECT_TRUE(calls.empty());
    toggle->SetIsOn(true);
    toggle->SetIsOn(true);
    toggle->SetIsOn(false);
    EXPECT_EQ(calls, (std::vector<bool>{true, false}));
    toggle->SetIsOnWithoutNotify(true);
    EXPECT_TRUE(toggle->IsOn());
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(ToggleTest, HiddenSwitchStillRunsItsHandler) {
    // The menus set their switches at scene start while the settings panel is still hidden.
    toggle->gameObject->SetActive(false);
    toggle->SetIsOn(true);
    EXPECT_EQ(calls, (std::vector<bool>{true}));
    EXPECT_EQ(toggle->GetComponent<Image>()->sprite, "switch_on");
}

TEST_F(ToggleTest, TappingFlipsAndRunsTheHandler) {
    Vec2 at = CentreOf(toggle);
    Tap(at);
    EXPECT_TRUE(toggle->IsOn());
    Tap(at);
    EXPECT_FALSE(toggle->IsOn());
    EXPECT_EQ(calls, (std::vector<bool>{true, false}));
    EXPECT_EQ(toggle->GetComponent<Image>()->sprite, "switch_off");

    toggle->interactable = false;
    Tap(at);
    EXPECT_FALSE(toggle->IsOn());
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(ToggleTest, KnobSlidesToTheOnSide) {
    RectTransform* knob = toggle->knob.Get();
    ASSERT_NE(knob, nullptr);
    Rect track = toggle->GetComponent<RectTransform>()->ScreenRect();
    EXPECT_NEAR(knob->ScreenRect().Center().x, track.x + track.h / 2, 0.5f);
    toggle->SetIsOn(true);
    Frames(20);
    EXPECT_NEAR(knob->ScreenRect().Center().x, track.x + track.w - track.h / 2, 0.5f);
}

} // namespace
} // namespace mz::test
