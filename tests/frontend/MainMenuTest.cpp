// The main menu: first and later starts, the switches, the story once, the exit confirmation and
// the progress reset with its reload.
#include "FrontEndFixture.h"
#include "core/AudioManager.h"
#include "core/FirstRun.h"
#include "core/SaveSystem.h"
#include "platform/storage/Settings.h"
#include "platform/ui/Toggle.h"
#include "ui/frontend/MainMenu.h"

namespace mz::test {
namespace {

// Runs the main menu through first and later starts, its switches, the story, quitting and the
// progress reset. There is no SetUp here beyond the fixture's, so a test starts without a save
// file or first-run marker, and opening the menu counts as a first run unless SaveProgress was
// called before. The tests follow four kinds of state: the settings, the save file, the live
// record and the audio manager. MusicPlaying is false when there is no audio manager.
class MainMenuTest : public FrontEndFixture {
protected:
    MainMenu* Menu() { return Comp<MainMenu>("MainMenu"); }
    bool MusicPlaying() { return AudioManager::instance && AudioManager::instance->IsPlaying("GameMusic"); }
};

TEST_F(MainMenuTest, FirstRunSavesTheInitialRecordTurnsBothSwitchesOnAndPlaysMusic) {
    Open("MainMenu");
    // Reads the file back instead of asking the live record, so the first run must really have
    // written it.
    auto saved = SaveSystem::LoadDataManager();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->EpisodesUnlocked, 1);
    EXPECT_EQ(saved->Ep1LevelsUnlocked, 1);
    EXPECT_EQ(saved->Ep2LevelsUnlocked, 0);
    EXPECT_EQ(saved->Ep3LevelsUnlocked, 0);
    EXPECT_FALSE(FirstRun::IsFirstRun());
    EXPECT_EQ(Settings::GetString("Music"), "on");
    EXPECT_EQ(Settings::GetString("Sound"), "on");
    EXPECT_TRUE(Comp<Toggle>("toggleMusic")->IsOn());
    EXPECT_TRUE(Comp<Toggle>("toggleSound")->IsOn());
    EXPECT_TRUE(MusicPlaying());
}

TEST_F(MainMenuTest, LaterStartLoadsTheRecordAndShowsTheStoredSwitches) {
    struct Case {
        const char* music;
        const char* sound;
    };
    // Both switches on is missing here because the first-run test ends in that state.
    for (Case c : {Case{"on", "off"}, Case{"off", "on"}, Case{"off", "off"}}) {
        SCOPED_TRACE(std::string(c.music) + "/" + c.sound);
        SaveProgress([](DataManager& d) { d.EP1BestScores[17] = 37.0f; });
        // Stored before the scene opens, because the menu takes the state of its switches from
        // here at that moment.
        Settings::SetString("Music", c.music);
        Settings::SetString("Sound", c.sound);
        ClearEvents();
        Open("MainMenu");
        EXPECT_EQ(Holder()->EP1BestScores[17], 37.0f) << "the record comes from the save file";
        EXPECT_EQ(Comp<Toggle>("toggleMusic")->IsOn(), std::string(c.music) == "on");
        EXPECT_EQ(Comp<Toggle>("toggleSound")->IsOn(), std::string(c.sound) == "on");
        EXPECT_EQ(Settings::GetString("Music"), c.music) << "setting the switches writes back what was read";
        EXPECT_EQ(Settings::GetString("Sound"), c.sound);
        EXPECT_EQ(MusicPlaying(), std::string(c.music) == "on");
    }
}

TEST_F(MainMenuTest, StartGamePlaysTheStoryOnceThenGoesToTheEpisodeSelection) {
    Open("MainMenu");
    Click("StartGame");
    // Stored at the click, a second before the scene changes, so the next StartGame already skips
    // the story.
    EXPECT_EQ(Settings::GetString("Story"), "Done");
    EXPECT_TRUE(Shown("transitionExitEffect"));
    EXPECT_FALSE(Shown("transitionEffect"));
    Run({"wait 0.9"});
    EXPECT_EQ(SceneName(), "MainMenu");
    Run({"wait 0.2"});
    EXPECT_EQ(SceneName(), "Story 1");

    Open("MainMenu");
    Click("StartGame");
    Run({"wait 1.1"});
    EXPECT_EQ(SceneName(), "EpisodeSelection");
}

TEST_F(MainMenuTest, SwitchesWriteTheStoreWithoutAClickAndTheMusicSwitchStopsEverySound) {
    Open("MainMenu");
    // Gives the music switch an effect to silence besides the music itself.
    AudioManager::instance->Play("SirenSound");
    Click("SettingsGame");
    // Drops the click made by SettingsGame, so the later count of zero clicks covers the switches
    // alone.
    ClearEvents();
    Click("Toggle_Music");
    EXPECT_EQ(Settings::GetString("Music"), "off");
    // One event for everything: the sounds are stopped together, not one after the other.
    EXPECT_EQ(Events("sound").size(), 1u);
    EXPECT_EQ(Events("sound")[0].value("op", ""), "stop_all");
    EXPECT_FALSE(AudioManager::instance->IsPlaying("SirenSound")) << "effects stop as well";
    Click("Toggle_Music");
    EXPECT_EQ(Settings::GetString("Music"), "on");
    EXPECT_EQ(SoundCount("play", "GameMusic"), 1);
    Click("Toggle_Sound");
    EXPECT_EQ(Settings::GetString("Sound"), "off");
    EXPECT_EQ(SoundCount("play", "ButtonClickSound"), 0) << "the switches make no click";
    Click("SettingsClose");
    EXPECT_EQ(SoundCount("play", "ButtonClickSound"), 0) << "with the sound off no button clicks";
    EXPECT_FALSE(Shown("SettingsUI"));
}

TEST_F(MainMenuTest, BackKeyOpensAndClosesTheExitConfirmationAndExitQuitsAfterASecond) {
    Open("MainMenu");
    BackKey();
    EXPECT_TRUE(Shown("pauseExitUI"));
    EXPECT_TRUE(Menu()->IsPaused());
    BackKey();
    EXPECT_FALSE(Shown("pauseExitUI"));
    EXPECT_EQ(SoundCount("play", "ButtonClickSound"), 2);
    // The second press closed the confirmation, so a third is needed to bring the exit button
    // back.
    BackKey();
    Click("ExitGame");
    Run({"wait 0.9"});
    EXPECT_FALSE(E().QuitRequested());
    Run({"wait 0.2"});
    EXPECT_TRUE(E().QuitRequested());
}

TEST_F(MainMenuTest, ResetErasesEverythingAndTheReloadedMenuRunsAFirstRunAgain) {
    // All three values differ from those of a fresh record, so the checks after the reset can tell
    // old from new.
    SaveProgress([](DataManager& d) {
        d.EpisodesUnlocked = 3;
        d.Ep2LevelsUnlocked = 7;
        d.EP1Stars[4] = 3;
    });
    for (const char* key : {"Story", "TutorialEpisode1"}) Settings::SetString(key, "Done");
    Settings::SetString("HandSanitizer", "Display");
    Open("MainMenu");
    // This reference does not keep the record alive: it turns false once the record is destroyed,
    // which is how the test sees the moment.
    Ref<DataManager> first(Holder());
    ASSERT_EQ(first->EpisodesUnlocked, 3);

    Click("SettingsGame");
    Click("DeleteUIPause");
    Click("ResetScore");
    EXPECT_FALSE(SaveSystem::LoadDataManager()) << "the save file is gone at once";
    EXPECT_TRUE(Shown("transitionExitEffect"));
    // The waits add up to 0.45, 0.55 and 1.05 s after the reset: the record is still there, then
    // destroyed, then the menu has loaded again.
    Run({"wait 0.45"});
    EXPECT_TRUE(first) << "the holder lives for half a second";
    Run({"wait 0.1"});
    EXPECT_FALSE(first);
    EXPECT_FALSE(DataManager::instance);
    Run({"wait 0.5"});
    EXPECT_EQ(SceneName(), "MainMenu");
    // No events were cleared in this test, so the two are the first opening and the reload.
    EXPECT_EQ(Events("scene").size(), 2u);

    // A new record made by the reloaded menu, since the instance was empty just before.
    ASSERT_TRUE(Holder());
    EXPECT_EQ(Holder()->EpisodesUnlocked, 1);
    EXPECT_EQ(Holder()->Ep2LevelsUnlocked, 0);
    EXPECT_EQ(Holder()->EP1Stars[4], 0);
    auto saved = SaveSystem::LoadDataManager();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->EpisodesUnlocked, 1);
    EXPECT_EQ(saved->Ep1LevelsUnlocked, 1);
    std::map<std::string, std::string> expected{{std::string(FirstRun::markerKey), std::string(FirstRun::markerValue)},
                                                {"Music", "on"},
                                                {"Sound", "on"}};
    // Compares the whole store, so a leftover story, tutorial or item key would fail as well as a
    // missing switch.
    EXPECT_EQ(Settings::All(), expected);

    Click("StartGame");
    Run({"wait 1.1"});
    EXPECT_EQ(SceneName(), "Story 1") << "the story plays again";
}

TEST_F(MainMenuTest, TheTubeOpenerTurnsClockwiseAtItsSpeed) {
    Open("MainMenu");
    float before = Obj("circleTubeOpener")->transform.Rotation();
    Run({"wait 1"});
    // Clockwise is negative, so one second should give -50 degrees. At 60 frames a second a frame
    // turns about 0.83 degrees, so the tolerance allows for one frame more or less.
    EXPECT_NEAR(Obj("circleTubeOpener")->transform.Rotation() - before, -50.0f, 1.0f);
}

} // namespace
} // namespace mz::test
