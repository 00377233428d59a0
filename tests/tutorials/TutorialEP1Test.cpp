// The episode-1 tutorial played headless: its solution from the first frame to the level
// selection, the gates that open one tile per move, the skip from every step and from the pause
// panel, a second visit after leaving early, and the success's own rules.
#include "TutorialFixture.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "tutorials/TuotiralRedButton.h"
#include "tutorials/TutorialDragH.h"
#include "tutorials/TutorialDragV2.h"
#include "tutorials/TutorialStart.h"
#include "tutorials/TutorialVerticalDrag.h"

namespace mz::test {
namespace {

// Lines of the solution after which each step begins: the start panel, move 1 to move 4.
constexpr std::size_t kAtStartPanel = 1;
constexpr std::size_t kMove1 = 3;
constexpr std::size_t kMove2 = 8;
constexpr std::size_t kMove3 = 13;
constexpr std::size_t kMove4 = 18;

class TutorialEP1Test : public TutorialFixture {
protected:
    // Joins the three gates in the fixed order red, upright gray, lying gray, so "010" means that
    // only holderGrayV is open. Flag() also answers false for a name it cannot find, so a '0'
    // stands for closed or unknown.
    std::string Gates() const {
        std::string g;
        for (const char* name : {"TutorialVerticalDrag.holderRedV", "TutorialDragV2.holderGrayV", "TutorialDragH.holderH"})
            g += Flag(name) ? '1' : '0';
        return g;
    }
    // A missing object gives -99, which cannot be mistaken for the raised order of 5.
    int Order(const std::string& name) const { return Obj(name) ? Obj(name)->sortingOrder : -99; }
};

TEST_F(TutorialEP1Test, TheSolutionPlaysEveryStepAndTheLevelSelectionOpensFiveSecondsAfterTheSuccess) {
    ASSERT_TRUE(Open("TutorialEP1"));
    const std::vector<std::string> solution = Solution(1);
    Run(solution);
    EXPECT_EQ(SoundCount("stop", "GameMusic"), 1);
    EXPECT_EQ(SoundCount("play", "LevelMusic1"), 1);
    const double success = SoundTime("play", "SuccessSound");
    // SoundTime gives -1 when the sound was never played, so this stops the test before that value
    // enters the time sums below.
    ASSERT_GT(success, 0.0) << "the red tile reached the button";
    EXPECT_EQ(SoundCount("play", "SwitchCollideSound"), 1);
    EXPECT_GE(SoundCount("play", "TileCollideSound"), 3) << "one for each of the first three moves, and the bumps";
    EXPECT_EQ(SoundCount("stop", "LevelMusic1"), 1);
    EXPECT_EQ(Gates(), "000");
    EXPECT_FALSE(Shown("buttonSkip"));
    EXPECT_TRUE(Shown("completeTutorialPanel"));
    EXPECT_TRUE(Shown("playerChatThanks"));
    EXPECT_FALSE(Shown("playerChat"));
    EXPECT_FALSE(Shown("tutprialBackground"));
    EXPECT_EQ(Obj("TileRed")->GetComponent<Rigidbody2D>()->bodyType(), BodyType::Static);
    EXPECT_EQ(Obj("closeTank"), nullptr);

    // 5 s after the contact: the exit overlay at 4 s, the level selection at 5 s.
    const double now = Time::unscaledTime;
    // The script's wait counts from now, so the time already spent since the contact is taken off:
    // with the contact 1.5 s ago this waits 2.6 s. The three waits then end about 4.1, 4.9 and 5.1
    // s after it, the last two on either side of the scene change.
    Run({"wait " + std::to_string(success + 4.1 - now)});
    EXPECT_TRUE(Shown("transitionExitEffect"));
    EXPECT_EQ(SceneName(), "TutorialEP1");
    Run({"wait 0.8"});
    EXPECT_EQ(SceneName(), "TutorialEP1");
    Run({"wait 0.2"});
    ASSERT_EQ(SceneName(), "LevelSelectionEP1");
    EXPECT_NEAR(SceneTime("LevelSelectionEP1") - success, 5.0, 0.05);
    EXPECT_EQ(SoundCount("stop_all"), 1);

    EXPECT_TRUE(Events("save").empty()) << "the tutorial saves nothing";
    EXPECT_TRUE(Events("setting").empty()) << "the tutorial writes no settings key";
}

// Plays the solution once, in slices, and stops at the start of each step to compare the gates,
// the hints and the drawing order with a table.
TEST_F(TutorialEP1Test, EachMoveOpensExactlyOneTileAndRaisesItAboveTheCover) {
    // One row is a stopping point: the number of solution lines played by then, the expected
    // Gates() string, the one hint on screen and the one tile above the cover.
    struct Step {
        std::size_t after;
        const char* gates;
        const char* hint;
        const char* raised;
    };
    // The red tile moves twice, so rows 2 and 5 expect the same gates, "100"; only the hint tells
    // move 1 from move 4.
    const Step steps[] = {{kAtStartPanel, "000", "", ""},
                          {kMove1, "100", "TileRedText", "TileRed"},
                          {kMove2, "010", "TileGrayTop", "Tile2"},
                          {kMove3, "001", "TileGrayLeft", "Tile1"},
                          {kMove4, "100", "TileRedtoSwitch", "TileRed"}};
    const std::vector<std::string> solution = Solution(1);
    ASSERT_TRUE(Open("TutorialEP1"));
    std::size_t done = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.after);
        Run(std::vector<std::string>(solution.begin() + static_cast<std::ptrdiff_t>(done),
                                     solution.begin() + static_cast<std::ptrdiff_t>(step.after)));
        done = step.after;
        EXPECT_EQ(Gates(), step.gates);
        // All four hints are checked at every stop, so a hint left over from an earlier move fails
        // as surely as a missing one. At the start panel none matches and all must be hidden.
        for (const char* hint : {"TileRedText", "TileGrayTop", "TileGrayLeft", "TileRedtoSwitch"})
            EXPECT_EQ(Shown(hint), std::string(hint) == step.hint) << hint;
        // Nothing is raised at the start panel, so that row skips the order checks.
        if (*step.raised) {
            EXPECT_EQ(Order(step.raised), 5);
            for (const char* tile : {"TileRed", "Tile1", "Tile2"})
                if (std::string(tile) != step.raised) {
                    EXPECT_LT(Order(tile), 4) << tile << " lies under the cover";
                }
        }
    }
    // The loop has left the scene at the start of move 4, which is the state this line needs.
    EXPECT_EQ(Order("switchSort"), 5) << "the button is raised with the red tile for the last move";
}

TEST_F(TutorialEP1Test, ATileOutsideItsMoveDoesNotFollowTheFinger) {
    const std::vector<std::string> solution = Solution(1);
    ASSERT_TRUE(Open("TutorialEP1"));
    Run(Prefix(solution, kMove1));
    // During move 1 the gray tiles stay where they are, whatever the finger does.
    const Vec2 upright = Obj("Tile2")->transform.Position();
    const Vec2 lying = Obj("Tile1")->transform.Position();
    // The first gesture drags 180 pixels up and the second 60 pixels to the left. Each holds for
    // half a second before the release, so a tile that followed the finger would have had time to
    // show it.
    Run({"press 180 810", "move 180 630", "wait 0.5", "release", "wait 0.3", "press 270 780", "move 210 780", "wait 0.5", "release",
         "wait 0.3"});
    // The comparison is exact on purpose: a tile whose gate is closed must not shift at all, not
    // even by a rounding step.
    EXPECT_EQ(Obj("Tile2")->transform.Position(), upright);
    EXPECT_EQ(Obj("Tile1")->transform.Position(), lying);
    EXPECT_EQ(Gates(), "100");

    // A finished tile pressed again where it rests in its area does not reopen its move.
    Run(std::vector<std::string>(solution.begin() + kMove1, solution.begin() + kMove3));
    // Move 3 must be current here, or the press below would not be testing a tile whose move is
    // over.
    ASSERT_EQ(Gates(), "001");
    Run({"press 180 630", "wait 0.2", "release", "wait 0.3"});
    EXPECT_EQ(Gates(), "001");
    // TileGrayTop is the hint of move 2, so its absence shows together with the gates that move 2
    // has not come back.
    EXPECT_FALSE(Shown("TileGrayTop"));
}

// Calls the button's collision handler directly, without physics, so that the success can be set
// off during move 2, long before the red tile could get there by play.
TEST_F(TutorialEP1Test, OnlyTheRedTileStartsTheSuccessWhicheverMoveIsCurrent) {
    const std::vector<std::string> solution = Solution(1);
    ASSERT_TRUE(Open("TutorialEP1"));
    Run(Prefix(solution, kMove2));
    auto* button = Comp<TuotiralRedButton>("switchSort");
    ASSERT_NE(button, nullptr);
    // Only gameObject is filled in, so the button is told nothing about the contact except which
    // tile made it.
    Collision2D gray;
    gray.gameObject = Obj("Tile1");
    button->OnCollisionEnter2D(gray);
    EXPECT_EQ(SoundCount("play", "SuccessSound"), 0);
    EXPECT_TRUE(Shown("buttonSkip"));

    Collision2D red;
    red.gameObject = Obj("TileRed");
    button->OnCollisionEnter2D(red);
    EXPECT_EQ(SoundCount("play", "SuccessSound"), 1);
    EXPECT_FALSE(Flag("TutorialVerticalDrag.holderRedV"));
    EXPECT_TRUE(Flag("TutorialDragV2.holderGrayV")) << "the success touches only the red tile's gate";
    // The waits from here add up from the red contact to 2.1, 4.1, 4.6 and 5.2 s, each ending
    // shortly after the moment it checks or, at 4.6 s, between two of them.
    Run({"wait 2.1"});
    EXPECT_EQ(Obj("switchSort")->GetComponent<Rigidbody2D>()->bodyType(), BodyType::Static) << "the button rests 2 s after";
    const float turned = Obj("tubeOpener")->transform.Rotation();
    // At 50 degrees a second, 2.1 s make about 105 degrees, so from a start at 0 the bound of -90
    // leaves some 15 degrees of room for frame timing.
    EXPECT_LT(turned, -90.0f) << "the valve turns clockwise at 50 degrees a second";
    Run({"wait 2.0"});
    const float stopped = Obj("tubeOpener")->transform.Rotation();
    Run({"wait 0.5"});
    // The two readings are half a second apart; a valve still turning would have gone on by 25
    // degrees.
    EXPECT_FLOAT_EQ(Obj("tubeOpener")->transform.Rotation(), stopped) << "and stops at 4 s";
    EXPECT_TRUE(Obj("Main Camera")->GetComponent<Animator>()->GetBool("isShake")) << "the camera keeps shaking";
    Run({"wait 0.6"});
    EXPECT_EQ(SceneName(), "LevelSelectionEP1");
}

// Ten runs, five steps each left from the game and from the pause panel. Each opens the tutorial
// afresh and plays up to its step.
TEST_F(TutorialEP1Test, SkipLeavesFromEveryStepAndFromThePausePanel) {
    const std::vector<std::string> solution = Solution(1);
    for (bool fromPause : {false, true})
        for (std::size_t step : {kAtStartPanel, kMove1, kMove2, kMove3, kMove4}) {
            SCOPED_TRACE(std::to_string(step) + (fromPause ? " paused" : ""));
            ASSERT_TRUE(Open("TutorialEP1"));
            Run(Prefix(solution, step));
            // Drops the sounds of the way here, such as the start panel's click, so that the
            // counts below cover only the pause and the skip.
            events.clear();
            if (fromPause) {
                Run({"key back", "frames 2"});
                ASSERT_TRUE(Shown("pauseTutorialUI"));
                EXPECT_EQ(Time::TimeScale(), 0.0f);
                EXPECT_EQ(SoundCount("pause_all"), 1);
            }
            Run({"click Skip"});
            EXPECT_EQ(Time::TimeScale(), 1.0f) << "the wait runs even from the pause panel";
            EXPECT_TRUE(Shown("transitionExitEffect"));
            // The two waits end 0.9 and 1.1 s after the click, which places the scene change
            // between them, at about 1 s.
            Run({"wait 0.9"});
            EXPECT_EQ(SceneName(), "TutorialEP1");
            Run({"wait 0.2"});
            EXPECT_EQ(SceneName(), "LevelSelectionEP1");
            EXPECT_EQ(SoundCount("stop_all"), 1);
            // Skip clicks once, and opening the pause panel with the back key adds a click of its
            // own.
            EXPECT_EQ(SoundCount("play", "ButtonClickSound"), fromPause ? 2 : 1);
        }
}

// The gates are process-wide flags that outlive their scene, so a visit broken off in move 2
// leaves holderGrayV set. The second visit has to close it by itself, or it would begin with the
// wrong tile free.
TEST_F(TutorialEP1Test, ASecondVisitAfterLeavingEarlyPlaysFromTheBeginning) {
    const std::vector<std::string> solution = Solution(1);
    ASSERT_TRUE(Open("TutorialEP1"));
    Run(Prefix(solution, kMove2));
    ASSERT_TRUE(Flag("TutorialDragV2.holderGrayV"));
    Run({"click Skip", "wait 1.1"});
    ASSERT_EQ(SceneName(), "LevelSelectionEP1");
    EXPECT_TRUE(Flag("TutorialDragV2.holderGrayV")) << "the gate is left as it was until the tutorial opens again";

    ASSERT_TRUE(Open("TutorialEP1"));
    Run({"frames 1"});
    EXPECT_FALSE(Flag("TutorialVerticalDrag.holderRedV"));
    EXPECT_FALSE(Flag("TutorialDragV2.holderGrayV"));
    EXPECT_FALSE(Flag("TutorialDragH.holderH"));
    events.clear();
    Run(solution);
    EXPECT_EQ(SoundCount("play", "SuccessSound"), 1);
}

TEST_F(TutorialEP1Test, TheBackKeyPausesAndResumesAndPausingHoldsTheSuccessWait) {
    const std::vector<std::string> solution = Solution(1);
    ASSERT_TRUE(Open("TutorialEP1"));
    Run(solution);
    Run({"key back", "frames 2"});
    EXPECT_TRUE(Comp<TutorialStart>("TutorialStart")->IsPaused());
    EXPECT_TRUE(Shown("pauseTutorialUI"));
    // Longer than the 5 s from the success to the level selection, so a wait that ignored the
    // pause would have left the scene by now.
    Run({"wait 6"});
    EXPECT_EQ(SceneName(), "TutorialEP1") << "the success's wait is frozen while paused";
    Run({"key back", "frames 2"});
    EXPECT_FALSE(Shown("pauseTutorialUI"));
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_EQ(SoundCount("unpause_all"), 1);
    EXPECT_EQ(SoundCount("play", "ButtonClickSound"), 3) << "start, pause, resume";
    // Enough for the whole 5 s, however little of it had run before the pause.
    Run({"wait 5"});
    EXPECT_EQ(SceneName(), "LevelSelectionEP1");
}

TEST_F(TutorialEP1Test, WithTheMusicOffNoLevelMusicStarts) {
    // Set before the scene opens, so that the music is already off when the tutorial starts.
    Settings::SetString("Music", "off");
    ASSERT_TRUE(Open("TutorialEP1"));
    Run(Solution(1));
    EXPECT_EQ(SoundCount("play", "LevelMusic1"), 0);
    // GameMusic gives way only when the level's music takes over, so with the music off it is not
    // stopped either.
    EXPECT_EQ(SoundCount("stop", "GameMusic"), 0);
    EXPECT_EQ(SoundCount("stop", "LevelMusic1"), 1) << "the success stops it all the same";
    EXPECT_EQ(SoundCount("play", "SuccessSound"), 1);
}

TEST_F(TutorialEP1Test, ABrokenTutorialFileShowsTheWayToTheLevelSelection) {
    const std::string path = temp->Str() + "/ep1.tmj";
    {
        std::FILE* f = std::fopen(path.c_str(), "w");
        ASSERT_NE(f, nullptr);
        // The text is well-formed JSON but holds nothing beyond three sizes, so it is the building
        // of the tutorial that has to fail, not the parsing.
        std::fputs("{\"width\": 9, \"height\": 16, \"tilewidth\": 64}", f);
        // Closing writes out the buffered text, which must happen before BuildFromFile reads the
        // path.
        std::fclose(f);
    }
    EXPECT_FALSE(TutorialScenes::BuildFromFile(TutorialEP1Levels(), path));
    bool logged = false;
    // rfind with position 0 can match only at the start of the text, so this asks for the prefix
    // and leaves the reason after it free to change.
    for (const auto& e : Events("log"))
        if (e.value("level", "") == "error" && e.value("text", "").rfind("TutorialEP1 cannot be built: ", 0) == 0) logged = true;
    EXPECT_TRUE(logged);
    GameObject* back = nullptr;
    for (GameObject* o : engine->Objects())
        if (o->name == "LevelSelectButton") back = o;
    EXPECT_NE(back, nullptr);
}

} // namespace
} // namespace mz::test
