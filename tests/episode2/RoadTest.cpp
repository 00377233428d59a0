// The road into episode 2: the elevator's second floor leads to the episode's level selection
// (once its tutorial is behind the player), whose level buttons open the level scenes, and a won
// level's next-level button opens the next one.
#include "Episode2Fixture.h"
#include "levels/episode2/EP2DragHorizontal.h"

namespace mz::test {
namespace {

using Road = Episode2SceneFixture;

TEST_F(Road, TheElevatorAndTheLevelSelectionLeadIntoTheLevels) {
    Settings::SetString("FingerTapEpisodeAppearance", "DisplayOnce");
    Settings::SetString("TutorialEpisode2", "Done");
    ASSERT_TRUE(E().LoadSceneNow("EpisodeSelection"));
    // Down one floor to the second episode, then in.
    Run({"wait 1.3", "click ButtonClickDown", "wait 1.3", "click LoadTutorialEpisode2", "wait 2"});
    ASSERT_EQ(E().ActiveSceneName(), "LevelSelectionEP2");
    Run({"click LoadLevel(1)", "wait 2"});
    ASSERT_EQ(E().ActiveSceneName(), "EP2Level1");
    ASSERT_NE(Controller(), nullptr);
    Run(Solution(1));
    ASSERT_TRUE(FaceMaskBox::collideWithFMB);
    Run({"wait 4", "click LoadNextLevel", "wait 2"});
    EXPECT_EQ(E().ActiveSceneName(), "EP2Level2");
    EXPECT_FALSE(FaceMaskBox::collideWithFMB) << "the level-complete panel cleared the delivery";
    EXPECT_TRUE(EP2DragHorizontal::EP2disableHTiles);
}

TEST_F(Road, EveryLevelSceneOpens) {
    for (int level = 1; level <= 18; ++level) {
        ASSERT_TRUE(Load(level)) << "EP2Level" << level;
        EXPECT_NE(Controller(), nullptr) << "EP2Level" << level;
        EXPECT_EQ(Controller()->levelID, level);
    }
}

} // namespace
} // namespace mz::test
