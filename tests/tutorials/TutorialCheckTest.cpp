// The level check replays a tutorial's file as it replays a level's: each tutorial's solution,
// from the scene's first frame, ends in its episode's level selection, the same way every time.
#include <gtest/gtest.h>

#include "scenes/levels/LevelReplay.h"
#include "scenes/tutorials/TutorialScenes.h"

namespace mz::test {
namespace {

TEST(TutorialCheck, EveryTutorialFileFinishesInItsLevelSelectionAndRepeatsToTheBit) {
    for (int episode = 1; episode <= 3; ++episode) {
        SCOPED_TRACE(episode);
        const std::string path = TutorialScenes::FilePath(episode);
        const LevelCheck first = LevelReplay::RunAlone(path);
        EXPECT_TRUE(first.tutorial);
        EXPECT_TRUE(first.Passed()) << first.Summary();
        EXPECT_EQ(first.SceneName(), "TutorialEP" + std::to_string(episode));
        const LevelCheck second = LevelReplay::RunAlone(path);
        EXPECT_EQ(first.replayHash, second.replayHash);
    }
    // A solution that never starts does not finish.
    const std::vector<std::string> idle{"wait 2"};
    EXPECT_FALSE(LevelReplay::RunAlone(TutorialScenes::FilePath(1), &idle).Passed());
}

} // namespace
} // namespace mz::test
