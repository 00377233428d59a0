// A first-time player's road, clicked through the real screens from a fresh data folder, for each
// episode: the main menu, the story (skipped), the elevator to the episode, its tutorial the first
// time (played by its solution), the level selection at its end; the same episode chosen again goes
// straight to the level selection, whose tutorial control opens the tutorial once more.
#include "TutorialFixture.h"
#include "core/DataManager.h"
#include "tutorials/FingerDrag.h"

namespace mz::test {
namespace {

class FirstRoadTest : public TutorialFixture {
protected:
    void FreshPlayer(int n) {
        Files::SetDataPath(temp->Str() + "/player" + std::to_string(n));
        Settings::Load();
        LevelFlags::ResetToStart();
        events.clear();
    }
    void ToFloor(int episode) {
        for (int floor = 1; floor < episode; ++floor) Run({"click ButtonClickDown", "wait 1.3"});
    }
};

TEST_F(FirstRoadTest, FromTheMainMenuThroughEachTutorialToItsLevelSelection) {
    for (int episode = 1; episode <= 3; ++episode) {
        SCOPED_TRACE(episode);
        const std::string ep = std::to_string(episode);
        FreshPlayer(episode);
        ASSERT_TRUE(Open("MainMenu"));
        Run({"wait 1", "click StartGame", "wait 2"});
        ASSERT_EQ(SceneName(), "Story 1");
        Run({"click Pause", "wait 0.5", "click SkipStory", "wait 2"});
        ASSERT_EQ(SceneName(), "EpisodeSelection");
        Run({"click CloseInfoUI", "wait 1"});
        ToFloor(episode);
        Run({"click LoadTutorialEpisode" + ep, "wait 1", "frames 1"});
        ASSERT_EQ(SceneName(), "TutorialEP" + ep) << "the first time leads to the tutorial";
        EXPECT_EQ(Settings::GetString("TutorialEpisode" + ep), "Done");
        EXPECT_NE(Comp<FingerDrag>("FingerDrag"), nullptr) << "every tutorial carries the finger hint";
        Run(Solution(episode));
        Run({"wait 6.5"});
        ASSERT_EQ(SceneName(), "LevelSelectionEP" + ep) << "the tutorial ends in its level selection";

        Run({"click BackButton", "wait 2.5"});
        ToFloor(episode);
        Run({"click LoadTutorialEpisode" + ep, "wait 1.1"});
        ASSERT_EQ(SceneName(), "LevelSelectionEP" + ep) << "the second time leads to the level selection";
        Run({"click Tutorial", "wait 1.1"});
        ASSERT_EQ(SceneName(), "TutorialEP" + ep) << "the level selection's tutorial control";
        Run({"wait 1", "click Skip", "wait 1.1"});
        EXPECT_EQ(SceneName(), "LevelSelectionEP" + ep);
    }
}

} // namespace
} // namespace mz::test
