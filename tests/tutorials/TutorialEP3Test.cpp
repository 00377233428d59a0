// The episode-3 tutorial played headless: its solution to the level selection, the cutter closed
// before the start panel is pressed (at every visit) and after the success, the hints going at the
// first cut, skip from every step and the pause panel.
#include "TutorialFixture.h"
#include "levels/episode3/Rope.h"
#include "platform/render/Window.h"
#include "tutorials/EP3TutorialStart.h"
#include "tutorials/TutorialFaceShield.h"
#include "tutorials/TutorialRopeCutter.h"

namespace mz::test {
namespace {

class TutorialEP3Test : public TutorialFixture {
protected:
    int Cuts() const {
        for (GameObject* o : engine->Objects())
            if (auto* c = o->GetComponent<TutorialRopeCutter>()) return c->CutCount();
        return -1;
    }
    // A swipe across the rope between the hook and the shield.
    static std::vector<std::string> Swipe(const char* y = "255") { return {std::string("drag 170 ") + y + " 250 " + y + " 0.1", "frames 2"}; }
};

TEST_F(TutorialEP3Test, TheSolutionCutsTheRopeAndTheLevelSelectionOpensFiveSecondsAfterTheShieldArrives) {
    ASSERT_TRUE(Open("TutorialEP3"));
    Run(Solution(3));
    Run({"wait 1.5"});
    auto* shield = Comp<TutorialFaceShield>("faceShield");
    ASSERT_NE(shield, nullptr);
    ASSERT_TRUE(shield->Delivered());
    EXPECT_EQ(SoundCount("play", "RopeCutSound"), 1);
    EXPECT_EQ(SoundCount("play", "SuccessSound"), 1);
    EXPECT_TRUE(Flag("TutorialRopeCutter.tutorialDisableCutting")) << "no cutting after the success";
    EXPECT_TRUE(Obj("player1")->GetComponent<Animator>()->GetBool("isGettingFS"));
    EXPECT_TRUE(Shown("congratsText"));
    EXPECT_FALSE(Shown("playerChat"));
    double success = -1.0;
    for (const auto& e : Events("sound"))
        if (e.value("op", "") == "stop_all") success = e.value("time", -1.0);
    ASSERT_GT(success, 0.0);
    Run({"wait " + std::to_string(success + 4.9 - Time::unscaledTime)});
    EXPECT_EQ(SceneName(), "TutorialEP3");
    Run({"wait 0.2"});
    ASSERT_EQ(SceneName(), "LevelSelectionEP3");
    EXPECT_NEAR(SceneTime("LevelSelectionEP3") - success, 5.0, 0.05);
    EXPECT_TRUE(Events("save").empty());
    EXPECT_TRUE(Events("setting").empty());
}

TEST_F(TutorialEP3Test, TheRopeCannotBeCutBeforeThePlayControlEvenOnASecondVisit) {
    for (int visit = 1; visit <= 2; ++visit) {
        SCOPED_TRACE(visit);
        ASSERT_TRUE(Open("TutorialEP3"));
        Run({"wait 1"});
        ASSERT_TRUE(Flag("TutorialRopeCutter.tutorialDisableCutting"));
        // A swipe over the start panel crosses the rope, and its release is the tap that starts.
        Run(Swipe());
        EXPECT_EQ(Cuts(), 0);
        EXPECT_EQ(SoundCount("play", "RopeCutSound"), 0);
        EXPECT_FALSE(Shown("loadStartPlayUI"));
        Run({"wait 0.3"});
        EXPECT_FALSE(Flag("TutorialRopeCutter.tutorialDisableCutting"));
        EXPECT_TRUE(Shown("tapRopeText"));
        EXPECT_TRUE(Shown("tutorialBackground"));
        EXPECT_EQ(Obj("faceShield")->sortingOrder, 13);
        EXPECT_EQ(Obj("rope")->sortingOrder, 12);
        // Leave with the cutter open: the next visit must still start closed.
        Run({"click Skip", "wait 1.1"});
        ASSERT_EQ(SceneName(), "LevelSelectionEP3");
        EXPECT_FALSE(Flag("TutorialRopeCutter.tutorialDisableCutting"));
    }
    // Once more from the beginning, to the end.
    ASSERT_TRUE(Open("TutorialEP3"));
    Run(Solution(3));
    EXPECT_TRUE(Comp<TutorialFaceShield>("faceShield")->Delivered());
}

TEST_F(TutorialEP3Test, EveryCutPlaysItsSoundAndTheFirstTakesTheHintsAway) {
    ASSERT_TRUE(Open("TutorialEP3"));
    Run({"wait 1", "click PlayStart", "wait 0.3"});
    ASSERT_TRUE(Shown("faceShieldText"));
    Run(Swipe("200"));
    EXPECT_EQ(Cuts(), 1);
    EXPECT_FALSE(Shown("tapRopeText"));
    EXPECT_FALSE(Shown("faceShieldText"));
    EXPECT_FALSE(Shown("tutorialBackground"));
    EXPECT_TRUE(Obj("Main Camera")->GetComponent<Animator>()->GetBool("isShake"));
    Run({"wait 0.35"});
    EXPECT_FALSE(Obj("Main Camera")->GetComponent<Animator>()->GetBool("isShake")) << "the shake lasts 0.3 s";
    // What still hangs from the hook can be cut again; the sound plays again, nothing else changes.
    Run(Swipe("190"));
    EXPECT_EQ(Cuts(), 2);
    EXPECT_EQ(SoundCount("play", "RopeCutSound"), 2);
}

TEST_F(TutorialEP3Test, SkipLeavesFromEveryStepAndFromThePausePanel) {
    for (bool fromPause : {false, true})
        for (int step = 0; step < 3; ++step) {
            SCOPED_TRACE(std::to_string(step) + (fromPause ? " paused" : ""));
            ASSERT_TRUE(Open("TutorialEP3"));
            Run({"wait 1"});
            if (step >= 1) Run({"click PlayStart", "wait 0.3"});
            if (step >= 2) Run(Swipe());
            events.clear();
            if (fromPause) {
                Run({"key back", "frames 2"});
                EXPECT_EQ(Time::TimeScale(), 0.0f);
                Run({"wait 2"});
                EXPECT_EQ(SceneName(), "TutorialEP3");
                EXPECT_TRUE(Comp<EP3TutorialStart>("EP3TutorialStart")->IsPaused());
            }
            Run({"click Skip", "wait 0.9"});
            EXPECT_EQ(SceneName(), "TutorialEP3");
            Run({"wait 0.2"});
            EXPECT_EQ(SceneName(), "LevelSelectionEP3");
            EXPECT_EQ(SoundCount("stop_all"), 1);
        }
}

TEST_F(TutorialEP3Test, TheBackKeyTwicePausesAndResumes) {
    ASSERT_TRUE(Open("TutorialEP3"));
    Run({"wait 1", "key back", "frames 2"});
    EXPECT_TRUE(Shown("pauseTutorialUI"));
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    Run({"key back", "frames 2"});
    EXPECT_FALSE(Shown("pauseTutorialUI"));
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_EQ(SoundCount("pause_all"), 1);
    EXPECT_EQ(SoundCount("unpause_all"), 1);
}

TEST_F(TutorialEP3Test, LosingTheFocusPausesTheTutorialOnce) {
    ASSERT_TRUE(Open("TutorialEP3"));
    Run({"wait 1"});
    Window::onFocusLost.Invoke();
    EXPECT_TRUE(Shown("pauseTutorialUI"));
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    Window::onFocusLost.Invoke();
    EXPECT_EQ(SoundCount("pause_all"), 1) << "an open pause panel is left as it is";
    Run({"click Resume", "frames 2"});
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    // Leaving, the tutorial is not held behind the exit overlay.
    Run({"click Skip", "frames 2"});
    Window::onFocusLost.Invoke();
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    Run({"wait 1"});
    EXPECT_EQ(SceneName(), "LevelSelectionEP3");
}

} // namespace
} // namespace mz::test
