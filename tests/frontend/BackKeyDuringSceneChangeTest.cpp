// Once a screen has begun to change scene, the back key does nothing until the new scene is
// there: it neither opens a panel over the change, nor pauses it, nor starts a second change; and in
// the new scene it works again.
#include "FrontEndFixture.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/storage/Settings.h"
#include "ui/frontend/ScreenChange.h"

namespace mz::test {
namespace {

using BackKeyDuringSceneChange = FrontEndFixture;

TEST_F(BackKeyDuringSceneChange, IsIgnoredOnEveryScreenThatWaitsBeforeItsLoad) {
    struct Case {
        const char* screen;
        std::vector<std::string> leave; // the lines that begin the change
        const char* scene;              // what loads
        const char* notShown;           // what the back key would have opened, or empty
        const char* notRequested;       // where the back key would have led, or empty
    };
    const Case cases[] = {
        {"MainMenu", {"click StartGame"}, "EpisodeSelection", "pauseExitUI", ""},
        {"EpisodeSelection", {"wait 1.3", "click Story"}, "Story 1", "", "MainMenu"},
        {"EpisodeSelection", {"wait 1.3", "click Locker"}, "Locker", "", "MainMenu"},
        {"EpisodeSelection", {"wait 1.3", "click LoadTutorialEpisode1"}, "LevelSelectionEP1", "", "MainMenu"},
        {"LevelSelectionEP1", {"click LoadLevel(3)"}, "EP1Level3", "", "EpisodeSelection"},
        {"LevelSelectionEP1", {"click LockerDirect"}, "Locker", "", "EpisodeSelection"},
        {"Locker", {"click BackButton"}, "EpisodeSelection", "", ""},
        // Last: the reset wipes the settings the other screens were given.
        {"MainMenu", {"click SettingsGame", "click DeleteUIPause", "click ResetScore"}, "MainMenu", "pauseExitUI", ""},
    };
    SaveProgress([](DataManager&) {});
    Settings::SetString("Story", "Done");
    Settings::SetString("TutorialEpisode1", "Done");
    Settings::SetString("FingerTapEpisodeAppearance", "DisplayOnce");
    Settings::SetString("FingerTapLockerAppearance", "DisplayOnce");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.screen) + ": " + c.leave.back());
        Open(c.screen);
        Run(c.leave);
        ClearEvents();
        Run({"wait 0.3", "key back", "frames 1", "key back", "frames 1"});
        EXPECT_EQ(Time::TimeScale(), 1.0f);
        if (*c.notShown) {
            EXPECT_FALSE(Shown(c.notShown));
        }
        EXPECT_EQ(SoundCount("play", "ButtonClickSound"), 0) << "the back key did nothing";
        Run({"wait 0.8"});
        EXPECT_TRUE(SceneRequested(c.scene));
        if (*c.notRequested) {
            EXPECT_FALSE(SceneRequested(c.notRequested));
        }
        EXPECT_FALSE(Input::BackKeyIgnored()) << "the new scene hears it again";
    }
}

TEST_F(BackKeyDuringSceneChange, TheStoryIsNotPausedOverItsExitWipe) {
    Settings::SetString("Music", "off");
    Settings::SetString("Sound", "off");
    Open("Story 1");
    Run({"wait 13.3", "key back", "frames 1"});
    EXPECT_FALSE(Shown("pauseExitUI"));
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    Run({"wait 2"});
    EXPECT_EQ(SceneName(), "Story 2");
    Run({"key back", "frames 1"});
    EXPECT_TRUE(Shown("pauseExitUI")) << "the next story scene pauses as before";
}

TEST_F(BackKeyDuringSceneChange, ATutorialLeftBySkippingIsNotPausedOverTheWait) {
    int tutorials = 0;
    for (int episode = 1; episode <= 3; ++episode) {
        const std::string tutorial = "TutorialEP" + std::to_string(episode);
        SCOPED_TRACE(tutorial);
        if (!ScreenChange::Available(tutorial)) continue;
        ++tutorials;
        Open(tutorial);
        ClearEvents();
        Run({"wait 0.5", "click Skip", "wait 0.3", "key back", "frames 1"});
        EXPECT_EQ(Time::TimeScale(), 1.0f);
        EXPECT_FALSE(Shown("pauseTutorialUI"));
        Run({"wait 0.8"});
        EXPECT_TRUE(SceneRequested("LevelSelectionEP" + std::to_string(episode)));
    }
    if (tutorials == 0) GTEST_SKIP() << "no tutorial is built";
}

TEST_F(BackKeyDuringSceneChange, ARefusedSceneGivesTheBackKeyBack) {
    SaveProgress([](DataManager&) {});
    Settings::SetString("FingerTapEpisodeAppearance", "DisplayOnce");
    Open("EpisodeSelection");
    // The fourth episode's scenes are in the list but not built: the engine refuses them.
    ScreenChange::SwapOverlays(Obj("transitionEffect"), Obj("transitionExitEffect"));
    EXPECT_TRUE(Input::BackKeyIgnored());
    EXPECT_FALSE(ScreenChange::Load("TutorialEP4", Obj("transitionEffect"), Obj("transitionExitEffect")));
    EXPECT_FALSE(Input::BackKeyIgnored());
    Run({"key back", "wait 1.1"});
    EXPECT_EQ(SceneName(), "MainMenu");
}

} // namespace
} // namespace mz::test
