// Episode 2's level scenes as a player meets them: every recorded solution, replayed through the
// real input path from the scene's first frame, wins with three stars and writes the record; the
// forgiving variants of a sample of solutions win too (the full sweep: ep2-solve --check); no
// level is won without input; the start, the countdown's warning, the game over with the walk
// beside its panel, the pause, and a broken file that leads back to the level selection.
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "Episode2Fixture.h"
#include "core/SaveSystem.h"
#include "ep2/Ep2Replay.h"
#include "levels/episode2/EP2DragHorizontal.h"
#include "levels/episode2/MovingAnchor.h"
#include "platform/ui/RectTransform.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/physics/EdgeCollider2D.h"
#include "platform/render/Window.h"
#include "platform/ui/Text.h"
#include "scenes/levels/LevelScene.h"

namespace mz::test {
namespace {

// Drives the real level scenes with script lines or single frames, and reads the outcome from the
// FaceMaskBox controller, the static flags, the interface objects and the save. The parameterised
// tests cover levels 1 to 18 with the recorded input and with none, while the variant sweep uses
// its own Replay object in place of the fixture. The flow tests step to chosen moments of a level.
// Their waits add up from the load, and GO! falls at 4.5 s, so a wait of 4.6 is the usual way to
// reach a running countdown.
class SolutionReplay : public Episode2SceneFixture, public ::testing::WithParamInterface<int> {};

TEST_P(SolutionReplay, WinsWithThreeStarsAndTheRecord) {
    const int level = GetParam();
    ASSERT_TRUE(Load(level));
    FaceMaskBox* controller = Controller();
    ASSERT_NE(controller, nullptr);
    std::vector<std::string> lines = Solution(level);
    ASSERT_FALSE(lines.empty());
    // The script's closing wait would run on past the delivery. It is dropped and replaced by the
    // frame-by-frame loop below, which stops on the very frame of the delivery, or gives up after
    // 6 s. The panel's 3.6 s are measured from that frame.
    ASSERT_EQ(lines.back().rfind("wait", 0), 0u);
    lines.pop_back();
    Run(lines);
    for (int i = 0; i < 6 * fps && !FaceMaskBox::collideWithFMB; ++i) E().Frame(1.0 / fps);
    ASSERT_TRUE(FaceMaskBox::collideWithFMB) << "the box reached the colleague";
    EXPECT_FALSE(controller->IsGameOver());
    EXPECT_TRUE(FaceMaskBox::disablePausing);
    EXPECT_EQ(controller->YourStar(), 3) << controller->counDTimer << " s left of " << Budget(level);
    auto saved = SaveSystem::LoadDataManager();
    ASSERT_TRUE(saved.has_value());
    EXPECT_GT(saved->EP2BestScores[static_cast<std::size_t>(level - 1)], 0.0f);
    EXPECT_EQ(saved->EP2Stars[static_cast<std::size_t>(level - 1)], 3);
    // The last level has no successor, so its win leaves the count at 18; a win in level 5 gives
    // 6.
    EXPECT_EQ(saved->Ep2LevelsUnlocked, level == 18 ? 18 : level + 1);
    // The level-complete panel opens 3.6 s after the delivery.
    RunLine("wait 3.55");
    EXPECT_FALSE(Shown("levelCompleteUI"));
    RunLine("wait 0.1");
    EXPECT_TRUE(Shown("levelCompleteUI"));
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, SolutionReplay, ::testing::Range(1, 19),
                         [](const ::testing::TestParamInfo<int>& info) { return "Level" + std::to_string(info.param); });

// Shows that a level cannot win by itself, for example by a box that drifts to the colleague
// without a throw.
class EmptyScript : public Episode2SceneFixture, public ::testing::WithParamInterface<int> {};

TEST_P(EmptyScript, EndsInGameOver) {
    const int level = GetParam();
    ASSERT_TRUE(Load(level));
    // The countdown starts at GO!, 4.5 s after the load, so five seconds on top of the budget see
    // it through. With a budget of 15 the wait is 20 s, and the time is used up by 19.5 s at the
    // latest.
    RunLine("wait " + std::to_string(Budget(level) + 5));
    FaceMaskBox* controller = Controller();
    ASSERT_NE(controller, nullptr);
    EXPECT_TRUE(controller->IsGameOver());
    EXPECT_FALSE(FaceMaskBox::collideWithFMB);
    EXPECT_TRUE(Shown("gameOverUI"));
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, EmptyScript, ::testing::Range(1, 19),
                         [](const ::testing::TestParamInfo<int>& info) { return "Level" + std::to_string(info.param); });

// Every variant with one press or move point moved 3 px in any of the 8 directions, or one action
// 1 or 2 frames earlier or later, still wins with three stars. CI plays a sample of the levels;
// MIZZARA_EP2_FULL_SWEEP=1 plays all 18 (or run `ep2-solve --check assets/levels/ep2/*.tmj`).
TEST(ForgivingVariants, OneMovedPointOrMomentStillWins) {
    std::vector<int> levels = {1, 7, 14};
    if (const char* full = std::getenv("MIZZARA_EP2_FULL_SWEEP"); full && std::string(full) == "1") {
        levels.clear();
        for (int i = 1; i <= 18; ++i) levels.push_back(i);
    }
    TempDir temp;
    // Declared after temp, so it is destroyed before the directory that holds its data.
    ep2::Replay replay(temp.Str() + "/data");
    Log::SetEcho(false);
    for (int level : levels) {
        char name[40];
        std::snprintf(name, sizeof name, "/levels/ep2/level%02d.tmj", level);
        const std::string path = std::string(MIZZARA_ASSET_DIR) + name;
        const ep2::Script solution = ep2::Script::FromText(LevelMap::Load(path).String("solution"));
        // Points and moments are varied separately: first the points by 3 px with the timing kept,
        // then the timing by 1 and by 2 frames with the points kept.
        std::vector<ep2::Script> variants = ep2::Variants(solution, 3, 0);
        for (int frames : {1, 2}) {
            const std::vector<ep2::Script> v = ep2::Variants(solution, 0, frames);
            variants.insert(variants.end(), v.begin(), v.end());
        }
        // Guards against a sweep that passes because it had nothing to play. One press and one
        // move, each shifted in 8 directions, make the 16; the 6 is a lower bound for the shifts
        // in time.
        EXPECT_GE(variants.size(), 16u + 6u) << "level " << level << ": a press, a move and their moments at least";
        for (const ep2::Script& v : variants) {
            const ep2::ReplayResult r = replay.Run(path, level, v.lines, 0.5);
            // This has to stay an EXPECT: an ASSERT would leave the function at the first loss and
            // skip the line that turns the log echo back on.
            EXPECT_TRUE(r.won && r.stars == 3) << "level " << level << " loses with\n" << v.Text() << "\n" << r.error;
        }
    }
    Log::SetEcho(true);
}

using LevelFlow = Episode2SceneFixture;

TEST_F(LevelFlow, TheStartCountdownSneezesAndGoFreesThePlatformsAndTheThrowButton) {
    ASSERT_TRUE(Load(1));
    FaceMaskBox* controller = Controller();
    // The waits add up to 1.4, 1.7, 1.85, 4.45 and 4.55 s after the load. Each pair of checks
    // brackets an event: goStart is set between 1.4 and 1.7 s, and the throw button appears
    // between 4.45 and 4.55 s.
    RunLine("wait 1.4");
    EXPECT_FALSE(controller->goStart);
    EXPECT_FALSE(Shown("throwButton"));
    EXPECT_TRUE(EP2DragHorizontal::EP2disableHTiles) << "platforms frozen until GO!";
    RunLine("wait 0.3");
    EXPECT_TRUE(controller->goStart);
    RunLine("wait 0.15");
    EXPECT_TRUE(controller->sneezePlayerAnimator->GetBool("isSneeze")) << "the colleague sneezes as the countdown begins";
    EXPECT_GE(SoundCount("play", "SneezeSound"), 1);
    RunLine("wait 2.6");
    EXPECT_TRUE(Shown("sneezeChat"));
    RunLine("wait 0.1");
    EXPECT_TRUE(Shown("throwButton")) << "GO! at 4.5 s";
    EXPECT_FALSE(EP2DragHorizontal::EP2disableHTiles);
    EXPECT_TRUE(controller->isCountingTimer);
    EXPECT_FALSE(Obj("sneezeChat"));
    EXPECT_FALSE(Obj("StartPanel")) << "the start panel is gone";
    EXPECT_EQ(SoundCount("play", "LevelMusic1"), 1);
}

TEST_F(LevelFlow, DragStopsHoldAChuteInItsLaneAndAreOffWhileAThrowIsUnderWay) {
    ASSERT_TRUE(Load(5));
    RunLine("wait 4.6");
    GameObject* chute = Obj("Platform");
    ASSERT_NE(chute, nullptr);
    const Vec2 at = chute->transform.Position();
    // Dragged far to the right, it stops at the right-hand stop.
    Run({"press " + std::to_string(static_cast<int>(Px(at).x)) + " " + std::to_string(static_cast<int>(Px(at).y)), "frames 2",
         "move 530 " + std::to_string(static_cast<int>(Px(at).y)), "frames 90", "release", "frames 2"});
    // The finger ends at pixel 530, which is (530 - 270) / 60 = 4.33 world units right of the
    // centre. A chute still left of 2.2 was therefore held by the stop and did not merely follow
    // the finger.
    EXPECT_LT(chute->transform.Position().x, 2.2f);
    EXPECT_GT(chute->transform.Position().x, 1.0f);
    auto* stop = Obj("StopRight")->GetComponent<EdgeCollider2D>();
    EXPECT_TRUE(stop->Enabled());
    // Arming the launcher is enough to switch the stops off; the ball has not been thrown yet.
    Run({"click BallDragEnable", "frames 2"});
    EXPECT_FALSE(stop->Enabled()) << "the ball and the box pass while a throw is under way";
}

TEST_F(LevelFlow, ATapOnAControlWhileTheLauncherIsArmedIsNoThrow) {
    ASSERT_TRUE(Load(1));
    RunLine("wait 4.6");
    GameObject* ball = Obj("ball");
    ASSERT_NE(ball, nullptr);
    const Vec2 rest = ball->transform.Position();
    Run({"click BallDragEnable", "frames 2"});
    // The pause button, then the pause panel's resume: neither press aims or throws.
    Run({"click Pause", "frames 2", "click Resume", "wait 1"});
    EXPECT_LT(Vec2::Distance(ball->transform.Position(), rest), 0.01f) << "the ball stayed in the launcher";
}

// The window in which the warning must appear: still off just above `to`, and on once the counter
// has come down to `from`.
struct Warning {
    int level;
    float from, to; // seconds left
};

TEST_F(LevelFlow, TheLowTimeWarningComesAtFiveSecondsOfFifteenAndTenOfTheRest) {
    for (const Warning& w : {Warning{1, 4.9f, 5.0f}, Warning{4, 9.9f, 10.0f}}) {
        SCOPED_TRACE("level " + std::to_string(w.level));
        TearDown();
        SetUp();
        ASSERT_TRUE(Load(w.level));
        FaceMaskBox* controller = Controller();
        RunLine("wait 4.6");
        while (controller->counDTimer > w.to + 0.02f) E().Frame(1.0 / fps);
        // The loop above stops 0.02 s or less before the threshold. At 60 frames a second a frame
        // takes about 0.017 s, less than that margin, so the counter cannot jump past `to`
        // unchecked.
        EXPECT_FALSE(Shown("dangerEffect"));
        EXPECT_EQ(SoundCount("play", "SirenSound"), 0);
        while (controller->counDTimer > w.from) E().Frame(1.0 / fps);
        EXPECT_TRUE(Shown("dangerEffect"));
        EXPECT_GE(SoundCount("play", "SirenSound"), 1);
        EXPECT_EQ(controller->countDownTimerText->color.r, 255);
        EXPECT_EQ(controller->countDownTimerText->color.g, 18);
    }
}

TEST_F(LevelFlow, TimeOutEndsInTheGameOverWalkBesideItsPanel) {
    ASSERT_TRUE(Load(1));
    FaceMaskBox* controller = Controller();
    RunLine("wait 4.6");
    while (controller->counDTimer >= 1.0f) E().Frame(1.0 / fps);
    // The loop ends on the frame that brings the counter below 1, and one more frame lets the
    // controller act on it. The level is thus lost when the whole seconds shown reach 0, not when
    // the counter itself does.
    E().Frame(1.0 / fps);
    EXPECT_TRUE(controller->IsGameOver());
    EXPECT_EQ(controller->countDownTimerText->text, "0");
    EXPECT_TRUE(Shown("gameOverUI"));
    EXPECT_FALSE(Shown("throwButton"));
    EXPECT_TRUE(FaceMaskBox::disablePausing);
    EXPECT_TRUE(MovingAnchor::stopMovingAnchor);
    EXPECT_EQ(SoundCount("play", "GameOverSound"), 1);
    // Taken right at the game over, before the walk has got anywhere, so the distances below are
    // those of the walk alone.
    const Vec2 playerStart = Obj("player")->transform.Position();
    const Vec2 sneezerStart = Obj("sneezePlayer2")->transform.Position();
    RunLine("wait 5");
    EXPECT_GT(Obj("player")->transform.Position().x, playerStart.x + 1.5f) << "the thrower runs off to the right";
    EXPECT_LT(Obj("sneezePlayer2")->transform.Position().x, sneezerStart.x - 4.0f) << "the colleague walks left";
    EXPECT_TRUE(controller->playerAnimator->GetBool("isPanic"));
    // The walk is seen: the characters stand below the game-over card.
    GameObject* card = nullptr;
    // Picks the first direct child of gameOverUI that has a RectTransform; later matches do not
    // replace it.
    for (GameObject* o : E().Objects())
        if (o->Parent() && o->Parent()->name == "gameOverUI" && o->GetComponent<RectTransform>()) card = card ? card : o;
    ASSERT_NE(card, nullptr);
    const Rect cardRect = card->GetComponent<RectTransform>()->ScreenRect();
    // World y grows upwards from the middle of the 960 px screen, pixels grow downwards from its
    // top, at 60 px a unit. Feet at y = -4 are at 480 + 240 = 720, and heads 1.5 units higher at
    // 630, which must be a larger number than the card's lower edge.
    const float feetY = 480.0f - playerStart.y * 60.0f;
    EXPECT_GT(feetY - 1.5f * 60.0f, cardRect.y + cardRect.h) << "the characters' heads are below the card";
    // Together with the 5 s above this makes 9.5 s, just past the end of the 9 s walk.
    RunLine("wait 4.5");
    EXPECT_FALSE(controller->playerIsMoving) << "the walk is over after 9 s";
    EXPECT_FALSE(Shown("sneezePlayer2"));
}

TEST_F(LevelFlow, TheBackKeyAndFocusLossPauseTheLevelAndAnEndedLevelCannotBePaused) {
    ASSERT_TRUE(Load(1));
    FaceMaskBox* controller = Controller();
    RunLine("wait 5");
    Run({"key back", "frames 1"});
    // Read after the frame that handled the key, so the pause is already in force and the counter
    // may not change at all during the following second.
    const float left = controller->counDTimer;
    RunLine("wait 1");
    EXPECT_TRUE(EP2PauseMenuUI::GameIsPaused);
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    EXPECT_FLOAT_EQ(controller->counDTimer, left) << "the countdown is frozen";
    Run({"key back", "wait 0.5"});
    EXPECT_FALSE(EP2PauseMenuUI::GameIsPaused);
    Window::onFocusLost.Invoke();
    RunLine("frames 2");
    EXPECT_TRUE(EP2PauseMenuUI::GameIsPaused) << "losing the window's focus pauses too";
    Run({"key back", "wait 0.5"});
    // A level still paused would not play the solution, and the checks after it would mean
    // nothing, so the test stops here.
    ASSERT_FALSE(EP2PauseMenuUI::GameIsPaused);
    // Run with its closing wait this time, which covers the flight, so the delivery has happened
    // by the next line.
    Run(Solution(1));
    ASSERT_TRUE(FaceMaskBox::collideWithFMB);
    Run({"key back", "wait 0.5"});
    EXPECT_FALSE(EP2PauseMenuUI::GameIsPaused) << "the level has ended";
    // Both ways into the pause are tried again after the win, since the key and the focus event
    // reach the menu by different routes.
    Window::onFocusLost.Invoke();
    RunLine("frames 2");
    EXPECT_FALSE(EP2PauseMenuUI::GameIsPaused);
}

TEST_F(LevelFlow, ABrokenFileNamesTheFileAndTheObjectAndLeadsBackToTheLevelSelection) {
    std::ifstream in(LevelPath(1));
    nlohmann::json doc = nlohmann::json::parse(in);
    // One value is changed in an otherwise valid file: the box's anchor now names an object that
    // does not exist. The JSON still parses, so the failure comes from building the level and not
    // from reading the text.
    for (auto& o : doc["layers"][0]["objects"])
        if (o["type"] == "FaceMaskBox")
            for (auto& p : o["properties"])
                if (p["name"] == "anchor") p["value"] = "NoSuchHook";
    const std::string path = temp->Str() + "/level01.tmj";
    // The stream is a temporary, closed at the end of this statement, so the whole file is on disk
    // before BuildFromFile opens it.
    std::ofstream(path) << doc.dump();
    EXPECT_FALSE(LevelScene::BuildFromFile(*Episode2Levels(), path, 1));
    EXPECT_TRUE(LoggedPart(LogLevel::Error, path)) << "the file is named";
    EXPECT_TRUE(LoggedPart(LogLevel::Error, "FaceMaskBox")) << "and the object";
    // Finding the button by the name a script would click proves that the level selection is
    // really open, not just that the build returned false.
    EXPECT_TRUE(ScriptRunner::FindClickTarget(E(), "LevelSelectMenu").has_value());
    EXPECT_EQ(Controller(), nullptr) << "nothing of the level is left";
}

} // namespace
} // namespace mz::test
