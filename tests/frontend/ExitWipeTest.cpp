// A screen's exit wipe moves on whole pixels at one steady size, the size its picture is made at
// ahead of the tap, and ends with the screen covered.
#include <cmath>

#include "FrontEndFixture.h"
#include "platform/core/Engine.h"
#include "platform/render/Screen.h"
#include "platform/ui/RectTransform.h"

namespace mz::test {
namespace {

// Takes down what the scene asks to keep ready, and draws nothing.
class KeepReadyLog : public FrameRenderer {
public:
    void Render(Engine&) override {}
    void KeepPictureReady(const std::string& sprite, int width, int height) override { asked.push_back({sprite, width, height}); }
    struct Ask {
        std::string sprite;
        int width;
        int height;
    };
    std::vector<Ask> asked;
};

using ExitWipe = FrontEndFixture;

TEST_F(ExitWipe, MovesOnWholePixelsAtTheSizeItsPictureIsMadeAt) {
    KeepReadyLog log;
    E().SetRenderer(&log);
    Open("MainMenu");
    Run({"wait 1"});
    ASSERT_EQ(log.asked.size(), 1u) << "once the entry fade is over";
    EXPECT_EQ(log.asked[0].sprite, "transition_overlay");
    EXPECT_EQ(log.asked[0].width, Screen::width);
    EXPECT_GT(log.asked[0].height, Screen::height) << "taller by the wavy edge";
    Click("StartGame");
    auto* wipe = Comp<RectTransform>("transitionExitEffect");
    for (int i = 0; i < 40; ++i) {
        Run({"frames 1"});
        const Rect r = wipe->ScreenRect();
        SCOPED_TRACE(::testing::Message() << "frame " << i << ": " << r.y << " " << r.h);
        EXPECT_NEAR(r.y, std::round(r.y), 1e-3f);
        EXPECT_NEAR(r.h, static_cast<float>(log.asked[0].height), 1e-3f);
        EXPECT_NEAR(r.w, static_cast<float>(log.asked[0].width), 1e-3f);
    }
    const Rect end = wipe->ScreenRect();
    EXPECT_LE(end.y + (end.h - static_cast<float>(Screen::height)), 0.5f) << "the wavy edge ends above the screen";
    EXPECT_GE(end.y + end.h, static_cast<float>(Screen::height));
    E().SetRenderer(nullptr);
}

} // namespace
} // namespace mz::test
