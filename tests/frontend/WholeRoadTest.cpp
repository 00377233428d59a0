// The road a new player takes, clicked through the real screens from a fresh data folder: the main
// menu, the story (skipped), the episode selection, episode 1 (its tutorial the first time, skipped),
// the level selection, level 1 played to a win, and its stars back on the level selection.
#include "FrontEndFixture.h"
#include "core/LevelFlags.h"
#include "core/SaveSystem.h"
#include "platform/storage/Settings.h"
#include "platform/ui/Image.h"
#include "ui/frontend/LevelSelectionMenu.h"
#include "ui/level/PauseMenu.h"

namespace mz::test {
namespace {

class WholeRoadTest : public FrontEndFixture {
protected:
    void SetUp() override {
        FrontEndFixture::SetUp();
        LevelFlags::ResetToStart();
        PauseMenuUI::GameIsPaused = false;
    }
    void TearDown() override {
        FrontEndFixture::TearDown();
        LevelFlags::ResetToStart();
        PauseMenuUI::GameIsPaused = false;
    }
};

TEST_F(WholeRoadTest, FromTheFirstStartToALevelsStarsOnTheLevelSelection) {
    Open("MainMenu");
    EXPECT_EQ(SoundCount("play", "GameMusic"), 1) << "the menu opens with music";
    Run({"wait 1", "click StartGame", "wait 2"});
    EXPECT_EQ(SceneName(), "Story 1");
    Run({"click Pause", "wait 0.5", "click SkipStory", "wait 2"});
    EXPECT_EQ(SceneName(), "EpisodeSelection");
    EXPECT_TRUE(Shown("infoUI")) << "the first visit explains the elevator";

    Run({"click CloseInfoUI", "wait 1", "click LoadTutorialEpisode1", "wait 2"});
    ASSERT_EQ(SceneName(), "TutorialEP1") << "the first time leads to the tutorial";
    Run({"click Skip", "wait 2"});
    ASSERT_EQ(SceneName(), "LevelSelectionEP1");
    Run({"click BackButton", "wait 2.5", "click LoadTutorialEpisode1", "wait 2"});
    ASSERT_EQ(SceneName(), "LevelSelectionEP1") << "the second time leads to the level selection";

    Run({"click LoadLevel(1)", "wait 2"});
    ASSERT_EQ(SceneName(), "EP1Level1");
    Run({"click PlayStart", "wait 3.1",
         "pressw 0.5 -4", "movew 0.5 -5", "wait 0.4", "release",
         "pressw -1 -3", "movew 1 -3", "wait 0.4", "release",
         "wait 5", "click LevelSelectMenu", "wait 2"});
    ASSERT_EQ(SceneName(), "LevelSelectionEP1");

    auto saved = SaveSystem::LoadDataManager();
    ASSERT_TRUE(saved);
    EXPECT_GE(saved->EP1Stars[0], 1);
    auto* menu = Comp<LevelSelectionMenu>("LevelManager");
    ASSERT_FALSE(menu->stars.empty());
    EXPECT_TRUE(menu->stars[0]->Enabled());
    EXPECT_EQ(menu->stars[0]->sprite, "stars_" + std::to_string(saved->EP1Stars[0]));
    EXPECT_FALSE(menu->stars[1]->Enabled()) << "level 2 is not played yet";
}

} // namespace
} // namespace mz::test
