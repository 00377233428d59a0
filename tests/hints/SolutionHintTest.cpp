// The hints of episodes 2 and 3: a solution read as actions; following the hints alone from a
// level's start wins it, the actions made at the solution's own frames; a hint costs exactly 5 s
// of the countdown (never below 1 s) and shows "−5"; it is refused before "GO!". Actions in
// quick succession are one step, shown by one hint.
#include "HintFixture.h"

#include "levels/episode2/FaceMaskBox.h"
#include "levels/episode3/FaceShield.h"
#include "levels/hints/HintGlide.h"
#include "levels/hints/HintPrice.h"
#include "levels/hints/MaskBoxHint.h"
#include "levels/hints/ShieldHint.h"
#include "levels/hints/SolutionActions.h"
#include "platform/ui/Text.h"

namespace mz::test {
namespace {

// Checks the hints from the reading of a solution to their use in play. The first tests feed
// SolutionActions, HintPrice and ShieldHint plain values and need no scene. The others load real
// levels, tap ShowHint through the script runner and look at the hint's state, its words and the
// objects it puts on screen. FollowHints goes furthest: it plays each level by the shown actions'
// own lines and compares the end with a replay of the stored solution. Moments are kept in seconds
// but met in whole frames, so a step's start is rounded to a frame and that frame reached before
// its lines run.
TEST(SolutionActions, ReadsThrowsSlidesAndSwipesWithTheirMoments) {
    const std::vector<std::string> ep2 = {"frames 276", "press 114 504", "frames 2", "move 308 504", "frames 40", "release", "frames 6",
                                          "click BallDragEnable", "frames 12", "press 420 300", "frames 6", "move 350 601", "frames 6",
                                          "release", "wait 5"};
    const std::vector<HintAction> a = SolutionActions::Read(ep2);
    ASSERT_EQ(a.size(), 2u);
    EXPECT_EQ(a[0].kind, HintAction::Kind::Slide);
    EXPECT_FLOAT_EQ(a[0].startSeconds, 276.0f / 60.0f);
    EXPECT_FLOAT_EQ(a[0].keySeconds, 276.0f / 60.0f) << "a slide counts from its press";
    EXPECT_EQ(a[0].from, (Vec2{114.0f, 504.0f}));
    EXPECT_EQ(a[0].to, (Vec2{308.0f, 504.0f}));
    // The lines run from the press to the release. The pauses around them are left out, so whoever
    // replays an action must reach its start frame first.
    EXPECT_EQ(a[0].lines, (std::vector<std::string>{"press 114 504", "frames 2", "move 308 504", "frames 40", "release"}));
    // press 1 + 2 + move 1 + 40 + release 1 + 6 = 51 frames later the throw button is tapped.
    EXPECT_EQ(a[1].kind, HintAction::Kind::Throw);
    EXPECT_FLOAT_EQ(a[1].startSeconds, 327.0f / 60.0f);
    // The tap takes 2 frames, then 12, the press 1, 6, the move 1, 6: the release is 28 frames on.
    EXPECT_FLOAT_EQ(a[1].keySeconds, 355.0f / 60.0f) << "a throw counts from its release";
    EXPECT_EQ(a[1].from, (Vec2{420.0f, 300.0f}));
    EXPECT_EQ(a[1].to, (Vec2{350.0f, 601.0f}));
    // Seven lines, because a throw begins with the tap on its button: click, 12 frames, press, 6
    // frames, move, 6 frames, release. The final wait is not part of it.
    EXPECT_EQ(a[1].lines.size(), 7u);

    // Swipes: a drag of 0.1 s is a press, 6 moves and a release; a world-unit drag is turned to pixels.
    const std::vector<HintAction> s = SolutionActions::Read({"frames 278", "drag 124 375 153 309 0.1", "frames 45", "dragw 0 0 1 -1 0.1", "frames 97"});
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s[0].kind, HintAction::Kind::Swipe);
    // A swipe, like a slide, counts from its press and not from its release.
    EXPECT_FLOAT_EQ(s[0].keySeconds, 278.0f / 60.0f);
    EXPECT_FLOAT_EQ(s[1].keySeconds, (278.0f + 8.0f + 45.0f) / 60.0f);
    // World (0, 0) is the middle of the 540 by 960 screen and one unit is 60 pixels. The y axis
    // turns over, so (1, -1) becomes (270 + 60, 480 + 60).
    EXPECT_EQ(s[1].from, (Vec2{270.0f, 480.0f}));
    EXPECT_EQ(s[1].to, (Vec2{330.0f, 540.0f}));

    // No actions, and lines that are no command, are no trouble.
    EXPECT_TRUE(SolutionActions::Read({}).empty());
    EXPECT_TRUE(SolutionActions::Read({"frames 10", "fly to the moon", "wait 1"}).empty());
    // The same rule backwards: (420 - 270) / 60 = 2.5 and (480 - 300) / 60 = 3.
    EXPECT_EQ(SolutionActions::ToWorld({420.0f, 300.0f}), (Vec2{2.5f, 3.0f}));
}

TEST(HintPrice, TakesFiveSecondsButNeverBelowOne) {
    struct Case {
        float before, after;
    } cases[] = {{20.0f, 15.0f}, {6.5f, 1.5f}, {6.0f, 1.0f}, {5.5f, 1.0f}, {1.0f, 1.0f}};
    // From 5.5 s the full price would leave 0.5, so the result is raised to 1. At 1 s a hint costs
    // nothing more.
    for (const Case& c : cases) EXPECT_FLOAT_EQ(HintPrice::After(c.before), c.after) << c.before;
}

TEST(ShieldHint, WordsNameTheSwingAtTheMoment) {
    EXPECT_EQ(ShieldHint::WordsFor(0, false, 2.0f), "Cut this rope") << "the first cut starts no swing";
    EXPECT_EQ(ShieldHint::WordsFor(0, true, 0.0f), "Cut this rope when the finger does");
    // The sign of the last value picks the side, positive for right and negative for left. 1.2 and
    // -0.8 are enough to name a swing, 0.1 is not.
    EXPECT_EQ(ShieldHint::WordsFor(1, true, 1.2f), "Cut this rope when the shield swings right");
    EXPECT_EQ(ShieldHint::WordsFor(1, false, -0.8f), "Cut this rope when the shield swings left");
    EXPECT_EQ(ShieldHint::WordsFor(1, false, 0.1f), "Cut this rope");
}

// The parameter is an episode and a level, so every level is a test of its own and a failure names
// it.
class FollowHints : public HintFixture, public ::testing::WithParamInterface<std::tuple<int, int>> {};


TEST_P(FollowHints, FromTheStartWinsTheLevel) {
    const auto [episode, level] = GetParam();
    const std::string path = LevelPath(episode, level);
    // The replay is the yardstick: it tells how many seconds the solution leaves. A level whose
    // own solution loses can say nothing about the hints and is skipped.
    const LevelCheck solution = LevelReplay::Run(E(), path);
    if (!solution.Passed()) GTEST_SKIP() << "the level's own solution does not win now: " << solution.Summary();

    // Opens the level again with its process flags reset, so the hints start from the beginning
    // and not from where the replay ended.
    ASSERT_TRUE(Load(episode, level));
    SolutionHint* hint = Hint();
    ASSERT_NE(hint, nullptr);
    const int actions = static_cast<int>(hint->actions.size());
    ASSERT_GT(actions, 0);
    const EpisodeLevels& e = Episode(episode);

    RunLine("click ShowHint");
    EXPECT_EQ(hint->HintsShown(), 0) << "no hint before the countdown runs";
    EXPECT_FALSE(Obj("FingerDrag"));

    int hints = 0;
    // An action that missed can be hinted again, so the number of rounds isn't fixed. The limit of
    // two more than the actions ends a run that makes no progress.
    while (hint->NextAction() >= 0 && !e.outcome().ended && hints < actions + 2) {
        const int next = hint->NextAction();
        const int shown = hint->HintsShown();
        // Taps until one is accepted, since taps before "GO!" are refused. A tap takes two frames
        // and the loop adds one, so 300 tries cover about 900 frames, or 15 s.
        for (int t = 0; t < 300 && hint->HintsShown() == shown; ++t) {
            RunLine("click ShowHint");
            if (hint->HintsShown() == shown) Frames(1);
        }
        ASSERT_EQ(hint->HintsShown(), shown + 1) << "a hint for action " << next;
        ASSERT_FALSE(hint->Shown().empty());
        ASSERT_EQ(hint->Shown().front().action, next);
        const int last = hint->Shown().back().action;
        EXPECT_EQ(last, hint->StepEnd(next));
        // Every round is one hint paid for. The comparison at the end takes the full price for
        // each, which holds only with at least 6 s on the countdown, as HintPrice stops at 1 s.
        ++hints;
        EXPECT_TRUE(Shown("FingerDrag"));
        EXPECT_TRUE(Shown("hintCard"));
        // A copy, because the frames run below let the hint move on while the loop is still going
        // through its steps.
        const std::vector<SolutionHint::Step> steps = hint->Shown();
        for (const SolutionHint::Step& step : steps) {
            // A start of 4.6 s is frame 276. Rounding matters, as a product a hair under 276 would
            // be cut to 275. If the frame has already passed, UntilFrame runs nothing.
            UntilFrame(static_cast<int>(std::lround(step.start * fps)));
            Run(hint->actions[static_cast<std::size_t>(step.action)].lines);
        }
        // Done() counts actions while last is an index from 0, so after action 1 it has to reach
        // 2. The wait is at most 240 frames, or 4 s.
        for (int t = 0; t < 240 && hint->Done() <= last && !e.outcome().ended; ++t) Frames(1);
        EXPECT_GT(hint->Done(), last) << "the hint's actions count as made";
    }
    for (int t = 0; t < 30 * fps && !e.outcome().ended; t += 10) Frames(10);
    const LevelOutcome outcome = e.outcome();
    EXPECT_TRUE(outcome.won) << "EP" << episode << "Level" << level << " after " << hints << " hints; its solution leaves "
                             << solution.outcome.secondsLeft << " s, and each hint costs " << HintPrice::price << " s";
    // StepEnd gives the last action of a step, so the next step begins one after it. Actions 0 and
    // 1 together and 2 alone make two steps.
    int steps = 0;
    for (int k = 0; k < actions; k = hint->StepEnd(k) + 1) ++steps;
    EXPECT_EQ(hints, steps) << "one hint for each step";
    // Made at the solution's frames, the level is won when the solution wins it, 5 s a hint poorer.
    EXPECT_NEAR(outcome.secondsLeft, solution.outcome.secondsLeft - HintPrice::price * static_cast<float>(hints), 0.1f);
}

class HintShowing : public HintFixture {
protected:
    // Each episode keeps its countdown in a different component, so the first object that has the
    // right one answers. -1 means the scene has none.
    float Countdown(int episode) const {
        for (GameObject* o : engine->Objects()) {
            if (episode == 2)
                if (auto* c = o->GetComponent<FaceMaskBox>()) return c->counDTimer;
            if (episode == 3)
                if (auto* c = o->GetComponent<FaceShield>()) return c->counDTimer;
        }
        return -1.0f;
    }
    // Writes the timer directly, without a hint, to bring the countdown near its floor.
    void SetCountdown(int episode, float seconds) {
        for (GameObject* o : engine->Objects()) {
            if (episode == 2)
                if (auto* c = o->GetComponent<FaceMaskBox>()) c->counDTimer = seconds;
            if (episode == 3)
                if (auto* c = o->GetComponent<FaceShield>()) c->counDTimer = seconds;
        }
    }
    std::string Words() const {
        GameObject* o = Obj("hintText");
        Text* t = o ? o->GetComponent<Text>() : nullptr;
        return t ? t->text : "<none>";
    }
};

TEST_F(HintShowing, AHintCostsExactlyFiveSecondsInBothEpisodes) {
    for (int episode : {2, 3}) {
        SCOPED_TRACE("episode " + std::to_string(episode));
        ASSERT_TRUE(Load(episode, 4));
        SolutionHint* hint = Hint();
        ASSERT_NE(hint, nullptr);
        RunLine("frames 200");
        const float early = Countdown(episode);
        RunLine("click ShowHint");
        EXPECT_EQ(hint->HintsShown(), 0) << "refused before GO!";
        // Equal and not merely near: the countdown itself stands still before "GO!", even though
        // the tap runs two frames.
        EXPECT_FLOAT_EQ(Countdown(episode), early) << "and free";
        EXPECT_FALSE(Obj("FingerDrag"));
        // Together with the 200 frames and the tap before, this makes 302 frames, by which time
        // hints are accepted.
        RunLine("frames 100");
        const float before = Countdown(episode);
        RunLine("click ShowHint");
        ASSERT_EQ(hint->HintsShown(), 1);
        // The tap takes two frames of the countdown besides the price.
        EXPECT_NEAR(before - Countdown(episode), HintPrice::price + 2.0f / fps, 1e-3f);
        EXPECT_TRUE(Shown("hintPenalty"));
        EXPECT_TRUE(Shown("FingerDrag"));
        EXPECT_TRUE(Shown("hintCard"));
        RunLine("wait 3");
        EXPECT_FALSE(Shown("hintPenalty")) << "the \"\xE2\x88\x92" "5\" is brief";
        EXPECT_FALSE(Obj("FingerDrag")) << "the finger has glided and gone";
        EXPECT_FALSE(Shown("hintCard"));

        // Never below 1 s.
        SetCountdown(episode, 3.0f);
        RunLine("click ShowHint");
        EXPECT_EQ(hint->HintsShown(), 2);
        // 3 - 5 would be below the floor, so 1 s is left. The tolerance has room for one frame of
        // countdown, 0.017 s, but not for two.
        EXPECT_NEAR(Countdown(episode), 1.0f, 0.02f);
    }
}

TEST_F(HintShowing, AThrowIsShownWithItsDotsAndASlideWithItsPlatformOutlined) {
    ASSERT_TRUE(Load(2, 5)); // slide the chute, then throw
    // 272 frames and the tap's two bring the scene to 274, shortly before frame 276, where the
    // hand-written scripts in these tests begin to act.
    RunLine("frames 272");
    RunLine("click ShowHint");
    ASSERT_EQ(Hint()->Shown().size(), 2u) << "the throw follows the slide at once: one step";
    // The card speaks for the step's first action, the slide, though the throw is shown at the
    // same time.
    EXPECT_EQ(Words(), "Slide this platform first");
    EXPECT_TRUE(Shown("hintOutline"));
    EXPECT_EQ(Count("hintDot"), MaskBoxHint::dots) << "the throw's aiming dots";
    // One finger for each of the two actions, while the dots above belong to the throw alone.
    EXPECT_EQ(Count("FingerDrag"), 2);

    ASSERT_TRUE(Load(2, 1)); // one throw
    RunLine("frames 272");
    RunLine("click ShowHint");
    ASSERT_EQ(Hint()->Shown().size(), 1u);
    EXPECT_EQ(Hint()->actions[0].kind, HintAction::Kind::Throw);
    // rfind with position 0 looks only at the start of the text, so a result of 0 means the words
    // begin this way.
    EXPECT_EQ(Words().rfind("Tap the throw button", 0), 0u) << Words();
    // The dots start at the ball and fall away from the finger's pull.
    std::vector<Vec2> dots;
    // Dots already marked for destruction are left out, as in Count(). The check below relies on
    // the list running from the ball outwards.
    for (GameObject* o : engine->Objects())
        if (o->name == "hintDot" && !o->destroyRequested) dots.push_back(o->transform.Position());
    ASSERT_EQ(dots.size(), static_cast<std::size_t>(MaskBoxHint::dots));
    const HintAction& a = Hint()->actions[0];
    // The ball flies against the drag. Pulling from (420, 300) to (350, 601), down and to the
    // left, gives a vector up and to the right, and a positive dot product means the dots go that
    // way.
    const Vec2 pull = SolutionActions::ToWorld(a.from) - SolutionActions::ToWorld(a.to);
    EXPECT_GT(Vec2::Dot(dots.back() - dots.front(), pull), 0.0f);
}

TEST_F(HintShowing, ReplayingTheSolutionMarksEachActionAtItsOwnMoment) {
    for (int level : {6, 14}) { // throw then slide; slide, throw, pause, slide
        SCOPED_TRACE("EP2Level" + std::to_string(level));
        ASSERT_TRUE(Load(2, level));
        SolutionHint* hint = Hint();
        // The level's own lines are run without asking for a hint, so the actions must be noticed
        // from the play itself.
        const LevelMap map = Episode2Schema().Load(LevelPath(2, level));
        Run(map.SolutionLines());
        ASSERT_EQ(hint->Done(), static_cast<int>(hint->actions.size()));
        // Both lists are read by the same index, which the ASSERT on Done() above allows. The
        // tolerance of 1.5 frames is 0.025 s.
        for (std::size_t k = 0; k < hint->actions.size(); ++k)
            EXPECT_NEAR(hint->DoneAt()[k], hint->actions[k].keySeconds, 1.5f / fps) << "action " << k;
    }
    ASSERT_TRUE(Load(3, 3)); // two cuts
    const LevelMap map = Episode3Schema().Load(LevelPath(3, 3));
    Run(map.SolutionLines());
    // Looked up again, because loading another scene replaces the objects and the earlier pointer
    // must not be used.
    SolutionHint* hint = Hint();
    ASSERT_EQ(hint->Done(), static_cast<int>(hint->actions.size()));
    for (std::size_t k = 0; k < hint->actions.size(); ++k) EXPECT_NEAR(hint->DoneAt()[k], hint->actions[k].keySeconds, 1.5f / fps);
}

TEST_F(HintShowing, AThrowThatMissedIsShownAgain) {
    for (int level : {1, 6}) { // a throw alone; a throw and then the pusher
        SCOPED_TRACE("EP2Level" + std::to_string(level));
        ASSERT_TRUE(Load(2, level));
        SolutionHint* hint = Hint();
        // A feeble throw that falls off the launcher; while the launcher is armed every press aims,
        // so the bulb is out of the way.
        Run({"frames 276", "click BallDragEnable", "frames 2"});
        EXPECT_FALSE(Shown("HintButton")) << "no bulb to tap while aiming";
        // A pull of only 5 by 10 pixels, against 70 by 301 in the throw read by the first test.
        Run({"frames 10", "press 420 300", "frames 6", "move 425 310", "frames 6", "release"});
        EXPECT_EQ(hint->Done(), 1) << "the ball flew";
        RunLine("frames 2");
        EXPECT_TRUE(Shown("HintButton"));
        RunLine("wait 3");
        // Done() is not final: the throw counted as made when the ball flew, and with the box
        // still hanging 3 s later it is open again.
        EXPECT_EQ(hint->NextAction(), 0) << "the box still hangs: the throw again";
        RunLine("click ShowHint");
        ASSERT_EQ(hint->HintsShown(), 1);
        EXPECT_EQ(hint->actions[static_cast<std::size_t>(hint->Shown().front().action)].kind, HintAction::Kind::Throw);
    }
}

TEST_F(HintShowing, ASwingLevelsSecondCutNamesTheSwingAtItsMoment) {
    for (int level : {3, 11}) {
        SCOPED_TRACE("EP3Level" + std::to_string(level));
        ASSERT_TRUE(Load(3, level));
        SolutionHint* hint = Hint();
        RunLine("frames 272");
        RunLine("click ShowHint");
        ASSERT_EQ(hint->Shown().size(), 2u) << "the second cut follows the first at once: one step";
        EXPECT_EQ(Words(), "Cut this rope");
        const std::vector<SolutionHint::Step> steps = hint->Shown();
        // The first cut is made at its own frame, so that the shield really swings when the second
        // is due.
        UntilFrame(static_cast<int>(std::lround(steps[0].start * fps)));
        Run(hint->actions[static_cast<std::size_t>(steps[0].action)].lines);
        // One frame beyond the second start, so that frame has run and the words have had the
        // chance to change.
        UntilFrame(static_cast<int>(std::lround(steps[1].start * fps)) + 1);
        // Only the beginning is compared, since the side, left or right, may differ between the
        // two levels.
        EXPECT_EQ(Words().rfind("Cut this rope when the shield swings ", 0), 0u) << Words();
        EXPECT_TRUE(Shown("hintCard"));
    }
}

TEST_F(HintShowing, APlatformLeftShortIsShownTakenOnFromWhereItStands) {
    ASSERT_TRUE(Load(2, 5)); // the chute slides 194 px to the right
    SolutionHint* hint = Hint();
    // Leaves the chute at x = 200, which is 86 of its 194 pixels. Half way would be 97.
    Run({"frames 276", "press 114 504", "frames 2", "move 200 504", "frames 40", "release", "frames 2"});
    EXPECT_EQ(hint->Done(), 0) << "less than half way";
    RunLine("click ShowHint");
    ASSERT_EQ(hint->HintsShown(), 1);
    GameObject* finger = Obj("FingerDrag");
    ASSERT_NE(finger, nullptr);
    const HintGlide* glide = finger->GetComponent<HintGlide>();
    ASSERT_NE(glide, nullptr);
    EXPECT_NEAR(SolutionActions::ToPixels(glide->from).x, 200.0f, 3.0f) << "the finger takes the chute where it is";
    EXPECT_NEAR(SolutionActions::ToPixels(glide->to).x, 308.0f, 0.5f) << "to where the solution leaves it";
    // The second drag uses the glide's own ends, turned from world units to pixels. It adds the
    // missing 108 pixels, and 86 + 108 = 194, so two drags together make the one slide.
    const Vec2 from = SolutionActions::ToPixels(glide->from), to = SolutionActions::ToPixels(glide->to);
    Run({"press " + std::to_string(from.x) + " " + std::to_string(from.y), "frames 2", "move " + std::to_string(to.x) + " " + std::to_string(to.y),
         "frames 40", "release", "frames 2"});
    EXPECT_EQ(hint->Done(), 1) << "the slide is made";
}

// Two episodes of 18 levels give 36 pairs, episode 2 first.
std::vector<std::tuple<int, int>> AllLevels() {
    std::vector<std::tuple<int, int>> all;
    for (int episode : {2, 3})
        for (int level = 1; level <= 18; ++level) all.emplace_back(episode, level);
    return all;
}

// The last argument names each test after its level, so (2, 5) becomes EP2Level5. GoogleTest needs
// these names to be unique and free of spaces and dashes.
INSTANTIATE_TEST_SUITE_P(Episodes2And3, FollowHints, ::testing::ValuesIn(AllLevels()), [](const auto& info) {
    return "EP" + std::to_string(std::get<0>(info.param)) + "Level" + std::to_string(std::get<1>(info.param));
});

} // namespace
} // namespace mz::test
