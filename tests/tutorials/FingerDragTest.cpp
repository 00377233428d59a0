// The finger hint: hidden while nothing is held, its resting pose shortly after a touch begins and
// its pressing pose 0.3 s later, gliding after the touch and coming to rest under it, frozen with
// the game's time.
#include "EngineFixture.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/render/SpriteRenderer.h"
#include "scenes/common/LevelSceneParts.h"
#include "scenes/tutorials/TutorialParts.h"
#include "tutorials/FingerDrag.h"

namespace mz::test {
namespace {

class FingerDragTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Screen::width = 540;
        Screen::height = 960;
        Input::Reset();
        LevelSceneParts::BuildStage();
        finger = TutorialParts::CreateFingerDrag();
        E().FlushAwake();
        Frames(1);
    }
    void TearDown() override {
        Input::Reset();
        Time::SetTimeScale(1.0f);
        EngineFixture::TearDown();
    }
    SpriteRenderer* Art() const { return finger->GetComponent<SpriteRenderer>(); }
    Vec2 ScreenOfFinger() const { return Camera::Main()->WorldToScreenPoint(finger->transform.Position()); }

    GameObject* finger = nullptr;
};

TEST_F(FingerDragTest, AQuickTapShowsOnlyTheRestingPoseAndNothingStaysAfterIt) {
    EXPECT_FALSE(Art()->Enabled());
    Input::FeedPointerDown({270.0f, 480.0f});
    Frames(1);
    EXPECT_FALSE(Art()->Enabled()) << "shown about 0.01 s after the touch began";
    Frames(1);
    EXPECT_TRUE(Art()->Enabled());
    EXPECT_EQ(Art()->sprite, "finger_hint");
    Frames(10); // a tap of about 0.2 s
    EXPECT_EQ(Art()->sprite, "finger_hint");
    Input::FeedPointerUp({270.0f, 480.0f});
    Frames(30);
    EXPECT_FALSE(Art()->Enabled()) << "gone with the touch";
    EXPECT_EQ(Art()->sprite, "finger_hint") << "the sequences still running after the release are undone frame by frame";
}

TEST_F(FingerDragTest, AHeldTouchShowsThePressingPoseAndTheFingerComesToRestUnderIt) {
    Input::FeedPointerDown({100.0f, 200.0f});
    Frames(20); // a third of a second
    EXPECT_EQ(Art()->sprite, "finger_hint_press");
    // It follows the touch as it moves, and stands still under a still touch.
    for (int i = 0; i < 60; ++i) {
        Input::FeedPointerMove({100.0f + 5.0f * static_cast<float>(i), 200.0f + 8.0f * static_cast<float>(i)});
        Frames(1);
    }
    const Vec2 trailing = ScreenOfFinger();
    EXPECT_GT(trailing.x, 200.0f);
    EXPECT_GT(trailing.y, 350.0f);
    Frames(120);
    const Vec2 rest = ScreenOfFinger();
    EXPECT_NEAR(rest.x, 395.0f, 1.0f);
    EXPECT_NEAR(rest.y, 672.0f, 1.0f);
    EXPECT_LT(finger->GetComponent<FingerDrag>()->Direction().Length(), 0.01f);
    Input::FeedPointerUp({395.0f, 672.0f});
    Frames(1);
    EXPECT_EQ(finger->GetComponent<Rigidbody2D>()->Velocity(), Vec2{}) << "it stops with the touch";
    // The sequences of the touch's last frames still run; each following frame hides it again.
    Frames(30);
    EXPECT_FALSE(Art()->Enabled());
    EXPECT_EQ(Art()->sprite, "finger_hint");
}

TEST_F(FingerDragTest, ATouchThatBeginsWhileTheGameIsPausedShowsNoFingerUntilTimeRuns) {
    Time::SetTimeScale(0.0f);
    Input::FeedPointerDown({270.0f, 480.0f});
    Frames(30);
    EXPECT_FALSE(Art()->Enabled());
    Time::SetTimeScale(1.0f);
    Frames(2);
    EXPECT_TRUE(Art()->Enabled());
}

} // namespace
} // namespace mz::test
