// The episode-2 tutorial played headless: the sneeze intro and its start button, the platform
// step (closed before the start at every visit), the throw step, the switch that drops the box,
// the box and the ball coming back for another try, the success and the skip from every step.
#include "TutorialFixture.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/HingeJoint2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "tutorials/TutorialBall.h"
#include "tutorials/TutorialFaceMaskBox.h"
#include "tutorials/TutorialStartEP2.h"

namespace mz::test {
namespace {

// Lines of the solution after which each step begins.
constexpr std::size_t kStartButton = 1;
constexpr std::size_t kPlatformStep = 3;
constexpr std::size_t kThrowStep = 8;
constexpr std::size_t kAiming = 10;

class TutorialEP2Test : public TutorialFixture {
protected:
    // Reads the object without a null check, so the name must exist in the open scene.
    Vec2 At(const std::string& name) const { return Obj(name)->transform.Position(); }
    bool PlatformFrozen() const { return Flag("TutorialDragEP2.EP2disablePlatform"); }
    // Drags the ramp to the right and lets it go.
    void DragRamp() { Run({"press 162 678", "move 400 678", "wait 0.8", "release", "wait 0.3"}); }
};

// Plays the whole solution, checks the scene after the success, then times the level selection
// from the success sound.
TEST_F(TutorialEP2Test, TheSolutionDeliversTheMaskAndTheLevelSelectionOpensFiveSecondsAfter) {
    ASSERT_TRUE(Open("TutorialEP2"));
    Run(Solution(2));
    ASSERT_TRUE(Flag("TutorialFaceMaskBox.collidedWithFMB")) << "the box reached the sneezing colleague";
    EXPECT_GE(SoundCount("play", "MetalHitSound"), 1);
    EXPECT_EQ(SoundCount("play", "SuccessSound"), 1);
    EXPECT_TRUE(Shown("congratsText"));
    EXPECT_FALSE(Shown("throwButton"));
    EXPECT_FALSE(Shown("FMBText"));
    EXPECT_TRUE(Obj("sneezePlayer2")->GetComponent<Animator>()->GetBool("isGettingFM"));
    EXPECT_TRUE(Obj("player")->GetComponent<Animator>()->GetBool("isThumbsUp"));
    // Without a break this keeps the last matching event. Exactly one is expected above, so it is
    // also the first.
    double success = -1.0;
    for (const auto& e : Events("sound"))
        if (e.value("op", "") == "play" && e.value("name", "") == "SuccessSound") success = e.value("time", -1.0);
    // Ends 4.9 s after the success whatever the solution has already used up; the next wait
    // crosses the 5 s mark.
    Run({"wait " + std::to_string(success + 4.9 - Time::unscaledTime)});
    EXPECT_EQ(SceneName(), "TutorialEP2");
    Run({"wait 0.2"});
    ASSERT_EQ(SceneName(), "LevelSelectionEP2");
    EXPECT_NEAR(SceneTime("LevelSelectionEP2") - success, 5.0, 0.05);
    // The flag outlives the scene, so it must be down again once the level selection is open, or a
    // new visit would begin as already won.
    EXPECT_FALSE(Flag("TutorialFaceMaskBox.collidedWithFMB"));
    EXPECT_TRUE(Events("save").empty());
    EXPECT_TRUE(Events("setting").empty());
}

// Goes through the intro twice, because the freeze is a process-wide flag: the first visit ends
// with it cleared, and the second must set it again by itself.
TEST_F(TutorialEP2Test, TheIntroRevealsTheStartButtonAndThePlatformWaitsForIt) {
    const std::vector<std::string> solution = Solution(2);
    for (int visit = 1; visit <= 2; ++visit) {
        SCOPED_TRACE(visit);
        ASSERT_TRUE(Open("TutorialEP2"));
        Run({"wait 2"});
        EXPECT_FALSE(Shown("startButton")) << "the intro runs first";
        Run(Prefix(solution, kStartButton));
        ASSERT_TRUE(Shown("startButton"));
        EXPECT_TRUE(Shown("playerChat"));
        EXPECT_TRUE(PlatformFrozen());
        const Vec2 parked = At("Ramp");
        // This drag is the one that is tried while the platform is frozen, so any movement at all
        // means that the freeze failed.
        DragRamp();
        EXPECT_EQ(At("Ramp"), parked) << "the platform is frozen until the start button";
        Run({"click TutorialStart", "wait 0.2"});
        EXPECT_FALSE(PlatformFrozen());
        EXPECT_FALSE(Shown("startButton"));
        EXPECT_TRUE(Shown("blackCoverBackground"));
        // 11 is the raised order, used while the black cover is up; the ramp goes back to 4 once
        // it has been placed.
        EXPECT_EQ(Obj("Ramp")->sortingOrder, 11);
        // Leave half-way through the platform step: the next visit must start frozen again.
        Run({"press 162 678", "move 200 678", "wait 0.2", "release", "click Skip", "wait 1.1"});
        ASSERT_EQ(SceneName(), "LevelSelectionEP2");
        // The platform is left unfrozen here, so the frozen check of visit 2 can pass only if
        // opening the tutorial closes it.
        EXPECT_FALSE(PlatformFrozen());
    }
    // Once more from the beginning, to the end.
    ASSERT_TRUE(Open("TutorialEP2"));
    Run(solution);
    EXPECT_TRUE(Flag("TutorialFaceMaskBox.collidedWithFMB"));
}

TEST_F(TutorialEP2Test, ThePlatformStepEndsAtItsStopAndOpensTheThrowStep) {
    const std::vector<std::string> solution = Solution(2);
    ASSERT_TRUE(Open("TutorialEP2"));
    Run(Prefix(solution, kPlatformStep));
    // The drag is split so that the checks fall between press and move: the hint and the cover
    // must go at the touch itself, not when the ramp starts moving.
    Run({"press 162 678", "frames 2"});
    EXPECT_FALSE(Shown("dragPlatformLeft")) << "the press takes the hint and the cover away";
    EXPECT_FALSE(Shown("blackCoverBackground"));
    // Goes on with the press above, whose finger is still down, and carries the ramp to its stop.
    Run({"move 400 678", "wait 0.8", "release", "wait 0.3"});
    EXPECT_TRUE(PlatformFrozen());
    EXPECT_TRUE(Shown("throwButton"));
    EXPECT_TRUE(Shown("tapThrowButtonText"));
    EXPECT_TRUE(Shown("blackCoverBackground"));
    EXPECT_FALSE(Shown("colliderR"));
    EXPECT_FALSE(Shown("colliderL"));
    EXPECT_EQ(Obj("Ramp")->sortingOrder, 4);
    EXPECT_EQ(Obj("Ramp")->GetComponent<Rigidbody2D>()->bodyType(), BodyType::Static);
    const Vec2 placed = At("Ramp");
    // Turns the ramp's world position into screen pixels, with the origin at (270, 480), 60 pixels
    // to a unit and y pointing down on the screen: a ramp at (2, -3.3) is pressed at (390, 678). A
    // fixed point could miss the ramp, and the check below would then prove nothing.
    Run({"press " + std::to_string(270 + 60 * placed.x) + " " + std::to_string(480 - 60 * placed.y), "move 100 678", "wait 0.5", "release"});
    EXPECT_EQ(At("Ramp"), placed) << "frozen for good";

    Run({"click ThrowButton", "frames 2"});
    EXPECT_TRUE(Shown("dragDownThrowText"));
    EXPECT_FALSE(Shown("throwButton"));
    EXPECT_TRUE(Obj("player")->GetComponent<Animator>()->GetBool("isAiming"));
    EXPECT_EQ(Obj("faceMaskBox")->sortingOrder, 11) << "the anchor's group is raised with it";
    EXPECT_EQ(Obj("launcherArm")->sortingOrder, 11);
}

TEST_F(TutorialEP2Test, AMissedThrowAndAFallenBoxComeBackForAnotherTry) {
    const std::vector<std::string> solution = Solution(2);
    ASSERT_TRUE(Open("TutorialEP2"));
    Run(Prefix(solution, kAiming));
    // Taken before the throw, as the place to which the ball must return exactly.
    const Vec2 launcher = At("ball");
    // A weak throw that falls back onto the floor.
    Run({"press 300 300", "frames 6", "move 300 340", "frames 6", "release", "wait 3"});
    EXPECT_TRUE(Shown("throwButton"));
    EXPECT_EQ(At("ball"), launcher);
    EXPECT_EQ(Obj("ball")->GetComponent<Rigidbody2D>()->bodyType(), BodyType::Static);
    EXPECT_GE(SoundCount("play", "BallSound"), 1);

    // A direct hit only knocks on the box; the switch is what frees it.
    auto* box = Comp<TutorialFaceMaskBox>("faceMaskBox");
    Collision2D hit;
    hit.gameObject = Obj("ball");
    // Keeps the count so far, so that the check below sees only the knock of this one call.
    const int knocks = SoundCount("play", "BoxHitSound");
    box->OnCollisionEnter2D(hit);
    EXPECT_EQ(SoundCount("play", "BoxHitSound"), knocks + 1);
    // The hinge is what holds the box up; still enabled, it shows that the ball's hit did not free
    // it.
    EXPECT_TRUE(Obj("faceMaskBox")->GetComponent<HingeJoint2D>()->Enabled());

    // The ramp is in place; moved aside the box would miss it: freed over the bare floor, it hangs
    // again at its start.
    const Vec2 hanging = box->StartPosition();
    // Moves the box 1.6 units to the left of where it hangs, which is 96 pixels on the screen.
    Obj("faceMaskBox")->transform.SetPosition(hanging + Vec2{-1.6f, 0.0f});
    // Switching the hinge off by hand stands in for the switch and lets the box fall.
    Obj("faceMaskBox")->GetComponent<HingeJoint2D>()->SetEnabled(false);
    Run({"frames 1"});
    // Set once more after a frame without the hinge, so that the fall starts from this very spot
    // whatever that frame did to the box.
    Obj("faceMaskBox")->transform.SetPosition(hanging + Vec2{-1.6f, 0.0f});
    Run({"wait 2"});
    // A small distance is allowed instead of equality, since a box on a hinge may still sway a
    // little.
    EXPECT_LT(Vec2::Distance(At("faceMaskBox"), hanging), 0.05f);
    EXPECT_TRUE(Obj("faceMaskBox")->GetComponent<HingeJoint2D>()->Enabled());
    EXPECT_FALSE(Flag("TutorialFaceMaskBox.collidedWithFMB"));
}

TEST_F(TutorialEP2Test, AThrowALittleOffTheSolutionStillHitsTheSwitch) {
    // A finger is not a script: the aim of the solution moved by a few pixels and frames.
    struct Aim {
        int dx, dy, frames;
    };
    const std::vector<std::string> solution = Solution(2);
    // dx and dy shift the point the finger is dragged to, (289, 495) in the middle, and frames is
    // the hold before the drag. Aim{2, 2, 4} presses at (300, 300), holds for 4 frames and drags
    // to (291, 497).
    for (Aim aim : {Aim{-3, 0, 6}, Aim{3, 0, 6}, Aim{0, -3, 6}, Aim{0, 3, 6}, Aim{2, 2, 4}, Aim{-2, -2, 8}}) {
        SCOPED_TRACE(std::to_string(aim.dx) + "," + std::to_string(aim.dy) + "," + std::to_string(aim.frames));
        // A round ends 4 s after its throw, before the level selection can open, so its success
        // may still be standing. The flags are reset here so that one round's hit cannot count for
        // the next.
        LevelFlags::ResetToStart();
        ASSERT_TRUE(Open("TutorialEP2"));
        Run(Prefix(solution, kAiming));
        Run({"press 300 300", "frames " + std::to_string(aim.frames), "move " + std::to_string(289 + aim.dx) + " " + std::to_string(495 + aim.dy),
             "frames 6", "release", "wait 4"});
        EXPECT_TRUE(Flag("TutorialFaceMaskBox.collidedWithFMB"));
    }
}

TEST_F(TutorialEP2Test, SkipLeavesFromEveryStepAndFromThePausePanel) {
    const std::vector<std::string> solution = Solution(2);
    for (bool fromPause : {false, true})
        for (std::size_t step : {kStartButton, kPlatformStep, kThrowStep, kAiming, solution.size()}) {
            SCOPED_TRACE(std::to_string(step) + (fromPause ? " paused" : ""));
            ASSERT_TRUE(Open("TutorialEP2"));
            Run(Prefix(solution, step));
            events.clear();
            if (fromPause) {
                Run({"key back", "frames 2"});
                ASSERT_TRUE(Comp<TutorialStartEP2>("TutorialStartEP2")->IsPaused());
                EXPECT_EQ(Time::TimeScale(), 0.0f);
            }
            Run({"click Skip"});
            // Matters most after the full solution, where the flag was set: skip must take it down
            // at once, before the scene changes.
            EXPECT_FALSE(Flag("TutorialFaceMaskBox.collidedWithFMB"));
            EXPECT_EQ(Time::TimeScale(), 1.0f);
            Run({"wait 0.9"});
            EXPECT_EQ(SceneName(), "TutorialEP2");
            // Takes the time since the click from 0.9 to 1.1 s, past the exit at about 1 s.
            Run({"wait 0.2"});
            EXPECT_EQ(SceneName(), "LevelSelectionEP2");
            EXPECT_GE(SoundCount("stop_all"), 1);
        }
}

} // namespace
} // namespace mz::test
