// The themes rendered beside the game: every theme asked for comes back, one hurried still does,
// and closing the renderer never leaves a waiter hanging.
#include <gtest/gtest.h>

#include "platform/audio/ThemeRenderer.h"

namespace mz {
namespace {

TEST(ThemeRenderer, HurriedOrNotEveryThemeIsRendered) {
    ThemeRenderer renderer;
    auto first = renderer.Add("GameMusic");
    auto second = renderer.Add("StoryMusic");
    auto unknown = renderer.Add("NoSuchTheme");
    renderer.Hurry("NoSuchTheme");
    renderer.Hurry("StoryMusic");
    renderer.Hurry("NotQueued");
    EXPECT_GT(second.get().Seconds(), 60.0);
    EXPECT_GT(first.get().Seconds(), 60.0);
    EXPECT_TRUE(unknown.get().Empty());
}

TEST(ThemeRenderer, ClosingGivesUpWhatIsStillQueued) {
    std::shared_future<PcmClip> results[3];
    {
        ThemeRenderer renderer;
        results[0] = renderer.Add("LevelMusic1");
        results[1] = renderer.Add("LevelMusic2");
        results[2] = renderer.Add("GameMusic");
    }
    int rendered = 0, givenUp = 0;
    for (auto& result : results) {
        ASSERT_EQ(result.wait_for(std::chrono::seconds(0)), std::future_status::ready);
        try {
            rendered += !result.get().Empty();
        } catch (const std::future_error&) {
            ++givenUp;
        }
    }
    EXPECT_EQ(rendered + givenUp, 3);
    EXPECT_LE(rendered, 1) << "the renderer went on after it was closed";
}

// Made held (as the game makes them, so its first frame has the processor to itself), a renderer
// renders nothing until released, and closing it unreleased gives its queue up.
TEST(ThemeRenderer, AHeldRendererStartsOnlyOnceReleased) {
    {
        ThemeRenderer renderer(true);
        auto click = renderer.Add("ButtonClickSound");
        EXPECT_EQ(click.wait_for(std::chrono::milliseconds(100)), std::future_status::timeout);
        renderer.Release();
        renderer.Release(); // a second release changes nothing
        EXPECT_FALSE(click.get().Empty());
    }
    std::shared_future<PcmClip> neverReleased;
    {
        ThemeRenderer renderer(true);
        neverReleased = renderer.Add("ButtonClickSound");
    }
    EXPECT_THROW(neverReleased.get(), std::future_error);
}

} // namespace
} // namespace mz
