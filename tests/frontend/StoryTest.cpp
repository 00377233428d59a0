// The three story scenes: the full run by the script's own timing, the story's sounds regardless
// of the switches, pausing that freezes the script, and skipping.
#include "FrontEndFixture.h"
#include "core/AudioManager.h"
#include "platform/core/Time.h"
#include "platform/storage/Settings.h"
#include "ui/frontend/Scientist.h"

namespace mz::test {
namespace {

// Runs the story scenes on the engine's clock with both sound switches off and judges them by the
// fixture's trace of scene loads and sound events. LoadedAt turns that trace into times, of which
// only differences are used, since the clock need not start at zero. The pausing test follows the
// Scientist's own timer instead, because that is what stands still at time scale 0. The story's
// sounds are expected in spite of the switches, while the pause controls' click obeys them.
class StoryTest : public FrontEndFixture {
protected:
    void SetUp() override {
        FrontEndFixture::SetUp();
        Settings::SetString("Music", "off");
        Settings::SetString("Sound", "off");
    }
    // Seconds of the trace's clock at the first load of this scene.
    double LoadedAt(const std::string& scene) {
        // The first match wins, so a later load of the same scene doesn't move the time. A scene
        // that never loaded gives -1, which then falls outside the expected ranges.
        for (const auto& e : Events("scene"))
            if (e.value("name", "") == scene) return e.value("time", -1.0);
        return -1.0;
    }
};

TEST_F(StoryTest, AFullRunPlaysAllThreeScenesWithTheirSoundsWhateverTheSwitches) {
    Open("Story 1");
    const double start = LoadedAt("Story 1");
    // The three upper bounds below add up to 15.1 + 13.6 + 19.1 = 47.8 s, so 48 s sees the whole
    // story through.
    Run({"wait 48"});
    EXPECT_EQ(SceneName(), "EpisodeSelection");
    const double story2 = LoadedAt("Story 2") - start;
    const double story3 = LoadedAt("Story 3") - start;
    const double end = LoadedAt("EpisodeSelection") - start;
    EXPECT_GT(story2, 15.0);
    EXPECT_LT(story2, 15.1);
    EXPECT_GT(story3 - story2, 13.5);
    EXPECT_LT(story3 - story2, 13.6);
    EXPECT_GT(end - story3, 19.0);
    EXPECT_LT(end - story3, 19.1);
    EXPECT_EQ(SoundCount("stop", "GameMusic"), 1);
    EXPECT_EQ(SoundCount("play", "StoryMusic"), 1);
    for (const char* sound : {"ExplosionSound", "VirusAppearSound", "OhNoSound", "WalkingSound", "ForkLiftingSound",
                              "SirenSound", "VirusSoundLoop"})
        EXPECT_GE(SoundCount("play", sound), 1) << sound;
    EXPECT_EQ(SoundCount("stop", "StoryMusic"), 0) << "the story music plays on into the episode selection";
}

TEST_F(StoryTest, PausingFreezesTheScriptAndTheBackKeyResumesIt) {
    Open("Story 1");
    // Stops about half a second before the 9.5 s cue, so the sound is still to come when the pause
    // begins.
    Run({"wait 8.98"});
    BackKey();
    EXPECT_TRUE(Shown("pauseExitUI"));
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    EXPECT_EQ(Events("sound").back().value("op", ""), "pause_all");
    const float pausedAt = Comp<Scientist>("Scientist")->Timer();
    // If the script ran on, these 5 s would carry it to about 14 s, well past the cue.
    Run({"wait 5"});
    EXPECT_EQ(Comp<Scientist>("Scientist")->Timer(), pausedAt);
    EXPECT_EQ(SoundCount("play", "VirusAppearSound"), 0);
    BackKey();
    EXPECT_FALSE(Shown("pauseExitUI"));
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    // The loop below steps single frames and stops when one more would reach 9.5 s, so the silence
    // is checked at the last moment before the cue.
    auto* script = Comp<Scientist>("Scientist");
    while (script->Timer() + 1.0f / 60.0f < 9.5f) Frames(1);
    EXPECT_EQ(SoundCount("play", "VirusAppearSound"), 0) << "not before 9.5 s";
    while (script->Timer() < 9.56f) Frames(1);
    // The script now stands at 9.56 s or just after, some four frames past the cue.
    EXPECT_GE(SoundCount("play", "VirusAppearSound"), 1) << "at 9.5 s of script time";
    EXPECT_EQ(SoundCount("play", "ButtonClickSound"), 0) << "the pause controls click only with the sound on";
}

TEST_F(StoryTest, SkippingLeavesAnyStorySceneAtOnceAndStopsOnlyTheStoryMusic) {
    for (const char* scene : {"Story 1", "Story 2", "Story 3"}) {
        SCOPED_TRACE(scene);
        Open(scene);
        Run({"wait 2"});
        Click("Pause");
        // Drops the events of opening and pausing, so the counts below belong to the skip alone.
        ClearEvents();
        Click("SkipStory");
        EXPECT_EQ(SceneName(), "EpisodeSelection");
        // The skip is made from the pause, at scale 0; if the scale were not restored, the next
        // scene would stand still.
        EXPECT_EQ(Time::TimeScale(), 1.0f);
        EXPECT_EQ(SoundCount("stop", "StoryMusic"), 1);
        // Counts can't be negative, so a sum of 0 means neither sound was stopped.
        EXPECT_EQ(SoundCount("stop", "WalkingSound") + SoundCount("stop", "SirenSound"), 0);
    }
}

} // namespace
} // namespace mz::test
