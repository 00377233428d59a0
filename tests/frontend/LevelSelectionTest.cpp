// The level selections of the three episodes: open buttons, stars, the count line, the one-time
// episode completion and the timed loads.
#include "FrontEndFixture.h"
#include "scenes/SceneList.h"
#include "core/SaveSystem.h"
#include "platform/storage/Settings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/frontend/LevelSelectionMenu.h"

namespace mz::test {
namespace {

// Opens the level selection of an episode on prepared progress and checks its buttons, stars, log
// line, completion and delayed loads. SetUp writes no save file, so each test arranges its own
// progress before the opening it checks. The order matters because stars, totals and the
// completion are worked out while the scene opens. Afterwards the tests compare the live record,
// the saved file, the settings and the collected events.
class LevelSelectionTest : public FrontEndFixture {
protected:
    void SetUp() override {
        FrontEndFixture::SetUp();
        Settings::SetString("Music", "on");
        Settings::SetString("Sound", "on");
    }
    LevelSelectionMenu* Manager() { return Comp<LevelSelectionMenu>("LevelManager"); }
    static std::string Scene(int episode) { return "LevelSelectionEP" + std::to_string(episode); }
};

TEST_F(LevelSelectionTest, FreshProgressOpensAllEighteenLevelsWithoutStars) {
    // Leaves the level counter of episode 1 at one, yet all eighteen buttons must be usable: the
    // counter does not lock them.
    SaveProgress([](DataManager&) {});
    Open(Scene(1));
    auto* m = Manager();
    ASSERT_EQ(m->buttons.size(), 18u);
    for (int k = 0; k < 18; ++k) {
        EXPECT_TRUE(m->buttons[k]->interactable);
        EXPECT_EQ(m->levelTexts[k]->text, std::to_string(k + 1));
        EXPECT_FALSE(m->stars[k]->Enabled()) << "no stars drawn for level " << k + 1;
    }
    EXPECT_TRUE(Logged(LogLevel::Info, "EP1 LevelID's Total: 0"));
    EXPECT_FALSE(Shown("CongratsLevelCompleteUI"));
    EXPECT_EQ(SoundCount("play", "GameMusic"), 1);
}

TEST_F(LevelSelectionTest, EachLevelShowsItsStarsAndOddValuesLeaveThePlacedPicture) {
    // The save system refuses out-of-range stars, so they are put in the live record with no file to load.
    const int values[] = {0, 1, 2, 3, 4, -1};
    // This first opening is there to bring the live record into being; Holder() is used right
    // after it.
    Open(Scene(2));
    for (int k = 0; k < 6; ++k) Holder()->EP2Stars[k] = values[k];
    SaveSystem::DeleteAllSaveFiles();
    // The record outlives the change of scene, so this opening draws the six values written above.
    Open(Scene(2));
    auto* m = Manager();
    // 4 and -1 match no star picture and keep the placed "stars_0". Unlike 0, which also has that
    // picture, they are still drawn, as the Enabled check shows.
    const char* expected[] = {"stars_0", "stars_1", "stars_2", "stars_3", "stars_0", "stars_0"};
    for (int k = 0; k < 6; ++k) {
        SCOPED_TRACE(values[k]);
        EXPECT_EQ(m->stars[k]->sprite, expected[k]);
        EXPECT_EQ(m->stars[k]->Enabled(), values[k] != 0);
    }
}

TEST_F(LevelSelectionTest, AllEighteenScoredCompletesTheEpisodeOnce) {
    struct Case {
        int episode;
        const char* key;
        int episodesUnlocked;
        // Points to the level counter of the following episode, or is null when there is none to
        // set.
        int DataManager::*nextCounter;
    };
    const Case cases[] = {{1, "HandSanitizer", 2, &DataManager::Ep2LevelsUnlocked},
                          {2, "FaceMask", 3, &DataManager::Ep3LevelsUnlocked},
                          {3, "FaceShield", 3, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.episode);
        // Clears the completion key and also the first-run marker, so it has to come before
        // SaveProgress, which writes the marker again. The sound switch is lost as well and is set
        // anew.
        Settings::DeleteAll();
        Settings::SetString("Sound", "on");
        SaveProgress([&](DataManager& d) {
            auto& best = c.episode == 1 ? d.EP1BestScores : c.episode == 2 ? d.EP2BestScores : d.EP3BestScores;
            best.fill(12.0f);
            // Starting from 1 every time shows that the number is set and not counted up:
            // finishing episode 2 or 3 takes it straight from 1 to 3.
            d.EpisodesUnlocked = 1;
            // 5 differs from the expected 1, so a counter left untouched would be noticed.
            d.Ep2LevelsUnlocked = 5;
            d.Ep3LevelsUnlocked = 5;
        });
        // Comes after SaveProgress, so the one save event expected below is the one made by
        // opening the scene.
        ClearEvents();
        Log::ClearCaptured();
        Open(Scene(c.episode));
        EXPECT_TRUE(Shown("CongratsLevelCompleteUI"));
        EXPECT_EQ(Settings::GetString(c.key), "Display");
        EXPECT_EQ(Events("save").size(), 1u);
        EXPECT_TRUE(Logged(LogLevel::Info, "EP" + std::to_string(c.episode) + " LevelID's Total: 18"));
        EXPECT_TRUE(Logged(LogLevel::Info, "Episodes Unlock: " + std::to_string(c.episodesUnlocked)));
        auto saved = SaveSystem::LoadDataManager();
        ASSERT_TRUE(saved);
        EXPECT_EQ(saved->EpisodesUnlocked, c.episodesUnlocked);
        if (c.nextCounter) {
            EXPECT_EQ(Holder()->*c.nextCounter, 1) << "set to 1 whatever it held";
        } else {
            EXPECT_EQ(saved->Ep3LevelsUnlocked, 5) << "no level counter for episode 3";
        }

        Click("CloseCongrats");
        EXPECT_FALSE(Shown("CongratsLevelCompleteUI"));
        ClearEvents();
        // All eighteen scores are still there; the stored key alone keeps the panel and a second
        // save away.
        Open(Scene(c.episode));
        EXPECT_FALSE(Shown("CongratsLevelCompleteUI")) << "once per device";
        EXPECT_TRUE(Events("save").empty());
    }
}

TEST_F(LevelSelectionTest, SeventeenScoredLevelsChangeNothing) {
    SaveProgress([](DataManager& d) {
        d.EP1BestScores.fill(9.0f);
        // Index 10 is level 11. A best score of zero counts as not scored, which leaves a total of
        // 17.
        d.EP1BestScores[10] = 0.0f;
    });
    ClearEvents();
    Open(Scene(1));
    EXPECT_TRUE(Logged(LogLevel::Info, "EP1 LevelID's Total: 17"));
    EXPECT_FALSE(Shown("CongratsLevelCompleteUI"));
    EXPECT_TRUE(Events("save").empty());
    EXPECT_EQ(Settings::GetString("HandSanitizer"), "");
}

TEST_F(LevelSelectionTest, ButtonsAndTheBackKeyLoadTheirScenesAfterASecond) {
    struct Case {
        int episode;
        const char* action;
        const char* scene;
    };
    const Case cases[] = {{1, "click LoadLevel(3)", "EP1Level3"},   {2, "click LoadLevel(18)", "EP2Level18"},
                          {3, "click Tutorial", "TutorialEP3"},     {1, "click LockerDirect", "Locker"},
                          {2, "key back", "EpisodeSelection"},      {3, "click BackButton", "EpisodeSelection"}};
    SaveProgress([](DataManager&) {});
    // A tutorial not built yet shows its lock instead of its button: a stand-in scene stands for it.
    std::vector<SceneEntry> list = GameSceneList();
    // Entries that already have a builder stay as they are. The changed list must be set before
    // the scenes are opened.
    for (SceneEntry& e : list)
        if (!e.builder && e.name == "TutorialEP3") e.builder = [](Engine&) {};
    E().SetSceneList(list);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        Open(Scene(c.episode));
        ClearEvents();
        Run({c.action, "wait 0.9"});
        EXPECT_EQ(SoundCount("play", "ButtonClickSound"), 1);
        // Nothing may be requested 0.9 s after the action; the request has to come within the next
        // 0.2 s.
        EXPECT_FALSE(SceneRequested(c.scene));
        EXPECT_TRUE(Clickable("LoadLevel(1)")) << "the buttons stay usable during the wait";
        Run({"wait 0.2"});
        // An unavailable scene counts as requested too, so the level scenes need not be built for
        // this check.
        EXPECT_TRUE(SceneRequested(c.scene));
    }
}

} // namespace
} // namespace mz::test
