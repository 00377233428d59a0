// Whole episode-1 level scenes played headless through the automation script runner: the start
// panel and its countdown, dragging a tile, the win, the game over at the budget, pausing, and
// every way out of the level's panels.
#include <cmath>
#include <set>

#include "Episode1Fixture.h"
#include "levels/episode1/Drag.h"
#include "levels/episode1/DragVertical.h"
#include "levels/looks/WorkerLook.h"
#include "platform/anim/Animator.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/Window.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Camera.h"
#include "core/display/BlurBehindPanel.h"
#include "platform/storage/Settings.h"

namespace mz::test {
namespace {

using LevelScenario = Episode1Fixture;

// Level 1: a 4 x 4 board, the red tile in the top row, an upright tile of 3 in its way (centre
// (0.5, -4)); 15 s on the clock.
constexpr int kLevel = 1;

// Follows the start panel from the untouched screen to the release of play. The clock shows its
// full 15 s until then, since isCounting stays false through the whole 3-2-1-GO.
TEST_F(LevelScenario, TapStartsThreeTwoOneGoThenReleasesPlay) {
    ASSERT_TRUE(Load(kLevel));
    RunLine("wait 0.5");
    EXPECT_EQ(TextOf("countDTDisplay"), "15");
    EXPECT_TRUE(Shown("tapStartText"));
    EXPECT_FALSE(Shown("countDownTimerText"));
    EXPECT_FALSE(RedButton::isCounting) << "no tap, no countdown";

    RunLine("click PlayStart");
    EXPECT_FALSE(Obj("blackCover"));
    EXPECT_FALSE(Obj("loadStartPlayUI"));
    EXPECT_FALSE(Shown("tapStartText"));
    EXPECT_FALSE(Shown("transitionEffect"));
    ASSERT_TRUE(Shown("countDownTimerText"));

    std::vector<std::string> labels;
    // Steps one frame at a time and stores a label only when it changes, so the list holds the
    // order in which they appeared. Release comes within the 3.1 s that StartPlay waits, so the
    // limit of 4 s is reached only if play is never released.
    for (int frame = 0; frame < 4 * fps && !RedButton::isCounting; ++frame) {
        const std::string now = TextOf("countDownTimerText");
        if (labels.empty() || labels.back() != now) labels.push_back(now);
        // Despite their names, these two flags are true while tiles may be dragged and false while
        // they are held.
        EXPECT_FALSE(Drag::disableHTiles || DragVertical::disableVTiles) << "tiles held until release";
        RunLine("frames 1");
    }
    EXPECT_EQ(labels, (std::vector<std::string>{"3", "2", "1", "GO!"}));
    EXPECT_TRUE(RedButton::isCounting);
    EXPECT_TRUE(Drag::disableHTiles);
    EXPECT_TRUE(DragVertical::disableVTiles);
    EXPECT_FALSE(Obj("startPanelBoard"));
    EXPECT_FALSE(Obj("levelText"));
}

TEST_F(LevelScenario, ATileFollowsTheFingerOnlyAfterGoAndOnlyAlongItsAxis) {
    ASSERT_TRUE(Load(kLevel));
    GameObject* tile = Obj("Tile1");
    ASSERT_NE(tile, nullptr);
    auto* body = tile->GetComponent<Rigidbody2D>();
    // The finger goes one unit right and one down from the tile's centre. An upright tile may take
    // only the downward part, so y goes from -4 to -5 and x stays at 0.5. The same script runs
    // before and after the release of play, which leaves that as the only difference.
    const std::vector<std::string> slide{"pressw 0.5 -4", "movew 1.5 -5", "wait 0.4"};

    Run({"click PlayStart", "wait 0.5"});
    Run(slide);
    // Press and follow are separate steps: the press makes the body Dynamic even during the
    // countdown, but the position waits for the drag flag. Letting go makes it Static again in
    // either case.
    EXPECT_EQ(body->bodyType(), BodyType::Dynamic) << "pressed during the countdown";
    EXPECT_NEAR(tile->transform.Position().y, -4.0f, 1e-4f) << "but not following yet";
    RunLine("release");
    EXPECT_EQ(body->bodyType(), BodyType::Static);

    // With the 0.5 s and 0.4 s already waited, this makes 3.5 s since the tap, past the 3.1 s that
    // StartPlay allows.
    RunLine("wait 2.6");
    ASSERT_TRUE(DragVertical::disableVTiles);
    Run(slide);
    RunLine("release");
    EXPECT_NEAR(tile->transform.Position().y, -5.0f, 0.01f);
    EXPECT_FLOAT_EQ(tile->transform.Position().x, 0.5f) << "held to its axis";
    EXPECT_FLOAT_EQ(tile->transform.Rotation(), 0.0f);
    EXPECT_EQ(body->bodyType(), BodyType::Static) << "released, it rests where it stopped";
    bool burstAtTheBottom = false;
    // The tile is three units long, so with its centre at -5 its lower edge is at -6.5. Looking
    // below -6 leaves out a burst made higher up on the board.
    for (GameObject* o : E().Objects())
        if (o->name == "cEffect" && o->transform.Position().y < -6.0f) burstAtTheBottom = true;
    EXPECT_TRUE(burstAtTheBottom) << "a burst where it ran into the bottom wall";
    const float rested = tile->transform.Position().y;
    RunLine("wait 0.5");
    EXPECT_FLOAT_EQ(tile->transform.Position().y, rested);
}

// Checks the win in two stages: what must hold as soon as the last move lands (score, stars, save,
// frozen red tile, open tank), and what comes during and after the 4 s before the panel.
TEST_F(LevelScenario, WinScoresSavesAndOpensTheTankThenThePanel) {
    ASSERT_TRUE(Load(kLevel));
    StartPlay();
    Run(ReadLevel(LevelPath(kLevel)).solution);
    RedButton* controller = Controller();
    ASSERT_TRUE(RedButton::disablePausing) << "won";

    // The score is the time left, rounded to whole seconds: 12.4 s left scores 12. It is read
    // after the win, so it matches the text only if the clock stopped there.
    const float score = std::nearbyint(controller->countDownTimer);
    EXPECT_EQ(TextOf("scoreTxt"), LevelScoring::ScoreText(score));
    // With no earlier score for the level, the first win is also the best one.
    EXPECT_EQ(TextOf("bestScoreTxt"), TextOf("scoreTxt"));
    EXPECT_EQ(controller->YourStar(), 3) << "a quick two-move win on a 15 s budget";
    // The brackets are part of the object's name; index 2 is the third star, so a full sprite here
    // means all three were earned.
    auto* star = Obj("stars[2]")->GetComponent<Image>();
    EXPECT_EQ(star->sprite, "star_full");
    auto saved = SaveSystem::LoadDataManager();
    ASSERT_TRUE(saved);
    // The arrays count from 0, so level 1 is at index 0, while Ep1LevelsUnlocked counts levels: 2
    // means that level 2 is now open. Loading through SaveSystem makes a result held only in
    // DataManager::instance fail.
    EXPECT_FLOAT_EQ(saved->EP1BestScores[0], score);
    EXPECT_EQ(saved->EP1Stars[0], 3);
    EXPECT_EQ(saved->Ep1LevelsUnlocked, 2);

    auto* redTile = Obj("redTile");
    EXPECT_EQ(redTile->GetComponent<Rigidbody2D>()->bodyType(), BodyType::Static);
    // As a static trigger the red tile is no longer moved by physics and no longer blocks other
    // bodies.
    EXPECT_TRUE(redTile->GetComponent<BoxCollider2D>()->IsTrigger());
    EXPECT_TRUE(Shown("openTank"));
    EXPECT_FALSE(Obj("closeTank"));
    EXPECT_FALSE(Obj("bubbleEffect"));
    EXPECT_FALSE(Obj("dangerEffect"));
    EXPECT_FALSE(Shown("levelCompleteUI"));

    RunLine("wait 3.5");
    EXPECT_FALSE(Shown("levelCompleteUI")) << "the panel waits 4 s";
    EXPECT_FALSE(Obj("VirusE")) << "the drop fell on the virus";
    EXPECT_EQ(Obj("player")->GetComponent<WorkerLook>()->Pose(), "worker_thumbs_up");
    EXPECT_TRUE(Obj("Main Camera")->GetComponent<Animator>()->GetBool("isShake"));
    // 3.5 s and 0.6 s make 4.1 s, just past the panel's delay. The camera shake must be on at the
    // first point and over at the second.
    RunLine("wait 0.6");
    EXPECT_TRUE(Shown("levelCompleteUI"));
    EXPECT_TRUE(Shown("ShareScoreButton")) << "the card offers to share the score";
    EXPECT_FALSE(Obj("Main Camera")->GetComponent<Animator>()->GetBool("isShake"));
    EXPECT_EQ(Obj("Main Camera")->transform.Position(), Vec2{}) << "the shake settles back";
}

TEST_F(LevelScenario, TimeRunsOutWithTheWarningThenTheWorkerWalksOff) {
    ASSERT_TRUE(Load(kLevel));
    StartPlay();
    RedButton* controller = Controller();
    GameObject* worker = Obj("player");
    // Moves frame by frame because the warning is checked within a window only 0.1 s wide, which a
    // longer wait could jump over. It also stops when isCounting drops, so runTo(0) ends with the
    // game over.
    auto runTo = [&](float secondsLeft) {
        while (RedButton::isCounting && controller->countDownTimer > secondsLeft) RunLine("frames 1");
    };
    runTo(5.05f);
    EXPECT_FALSE(Shown("dangerEffect"));
    runTo(4.95f);
    EXPECT_TRUE(Shown("dangerEffect")) << "inside 4.9 to 5.0 s on a 15 s budget";
    EXPECT_EQ(Obj("countDTDisplay")->GetComponent<Text>()->color, (Color{255, 18, 0, 255}));

    runTo(0.0f);
    ASSERT_FALSE(RedButton::isCounting);
    EXPECT_TRUE(Shown("gameOverUI"));
    EXPECT_EQ(TextOf("countDTDisplay"), "0");
    EXPECT_TRUE(RedButton::disablePausing);
    // False means that the tiles are locked again.
    EXPECT_FALSE(Drag::disableHTiles || DragVertical::disableVTiles);
    // The ending stays in sight: no blur, and the card in the lower part, below the worker.
    EXPECT_EQ(BlurBehindPanel::Shown(), 0);
    const Rect card = Obj("GameOverCard")->GetComponent<RectTransform>()->ScreenRect();
    const Vec2 workerOnScreen = Camera::Main()->WorldToScreenPoint(worker->transform.Position());
    // Screen y grows downwards, so the larger value is the lower one; card.y is the top edge and
    // card.y + card.h the bottom.
    EXPECT_GT(card.y, workerOnScreen.y) << "the card's top edge is below the worker's feet";
    EXPECT_LE(card.y + card.h, 960.0f);
    const float startX = worker->transform.Position().x;
    RunLine("wait 1");
    // rfind with position 0 is a prefix test, so any frame of the run animation passes.
    EXPECT_TRUE(worker->GetComponent<WorkerLook>()->Pose().rfind("worker_run_", 0) == 0) << "the panic run";
    RunLine("wait 3.5");
    // 1.2 units a second for 4 s gives 4.8. The two waits add up to 4.5 s, so the worker must also
    // have stopped in time: still running, he would be at 5.4.
    EXPECT_NEAR(worker->transform.Position().x - startX, 4.8f, 0.05f) << "1.2 units a second for 4 s";
    EXPECT_FALSE(controller->PlayerIsMoving());
    EXPECT_EQ(worker->GetComponent<WorkerLook>()->Pose(), "worker");

    RunLine("key back");
    EXPECT_FALSE(Shown("pauseMenuUI")) << "pausing is blocked after the game over";
    // The click that opens the pause menu during play opens the exit question once the game is
    // over, and Resume closes it.
    RunLine("click Pause");
    EXPECT_TRUE(Shown("exitUI")) << "the game-over panel's exit button asks first";
    RunLine("click Resume");
    EXPECT_FALSE(Shown("exitUI"));
}

TEST_F(LevelScenario, BackKeyPausesAndResumesWithTheCountdownFrozen) {
    ASSERT_TRUE(Load(kLevel));
    StartPlay();
    RunLine("wait 1");
    RunLine("key back");
    ASSERT_TRUE(Shown("pauseMenuUI"));
    EXPECT_TRUE(PauseMenuUI::GameIsPaused);
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    const float frozen = Controller()->countDownTimer;
    RunLine("wait 2");
    // Exact equality is meant: at time scale 0 not even a small step may come off the clock.
    EXPECT_EQ(Controller()->countDownTimer, frozen);

    RunLine("key back");
    EXPECT_FALSE(Shown("pauseMenuUI"));
    EXPECT_FALSE(PauseMenuUI::GameIsPaused);
    RunLine("wait 1");
    // Of the 3 s waited since the pause, only the one after resuming counts.
    EXPECT_NEAR(Controller()->countDownTimer, frozen - 1.0f, 0.05f);
}

TEST_F(LevelScenario, ThePauseButtonPausesOnTheStartPanelInsteadOfStartingTheLevel) {
    ASSERT_TRUE(Load(kLevel));
    RunLine("wait 0.5");
    RunLine("click Pause");
    EXPECT_TRUE(PauseMenuUI::GameIsPaused);
    EXPECT_TRUE(Shown("pauseMenuUI"));
    EXPECT_TRUE(Shown("tapStartText")) << "the start tap was not taken by the pause button";
    RunLine("click Resume");
    // StartPlay needs the start panel still waiting for its tap, so reaching isCounting shows that
    // pausing and resuming left it intact.
    StartPlay();
    EXPECT_TRUE(RedButton::isCounting);
}

TEST_F(LevelScenario, LosingTheFocusPausesUnlessTheLevelHasEnded) {
    ASSERT_TRUE(Load(kLevel));
    StartPlay();
    // The event is raised directly, as a headless run has no window to take the focus from.
    Window::onFocusLost.Invoke();
    EXPECT_TRUE(PauseMenuUI::GameIsPaused);
    EXPECT_TRUE(Shown("pauseMenuUI"));
    // The back key toggles the pause, but a focus loss may only set it; a toggle here would resume
    // the game while nobody is looking.
    Window::onFocusLost.Invoke();
    EXPECT_TRUE(PauseMenuUI::GameIsPaused) << "a second loss leaves the pause as it is";
    RunLine("click Resume");
    ASSERT_FALSE(PauseMenuUI::GameIsPaused);

    // The solution starts from the level's first position, so no tile may have been moved before
    // this line.
    Run(ReadLevel(LevelPath(kLevel)).solution);
    ASSERT_TRUE(RedButton::disablePausing);
    Window::onFocusLost.Invoke();
    EXPECT_FALSE(PauseMenuUI::GameIsPaused) << "an ended level does not pause";
    EXPECT_EQ(Time::TimeScale(), 1.0f);
}

// One way of leaving a level. The same button name occurs on several panels, so the ending decides
// which panel is open when it is clicked.
struct WayOut {
    const char* name;
    // How the level ends before the panel is used: "pause", "gameover" or "win".
    const char* ending;
    const char* button;
    const char* scene; // nullptr: the game quits
};

class LevelWayOut : public Episode1Fixture, public ::testing::WithParamInterface<WayOut> {};

// Runs each row through the same steps: reach the panel, click, try to disturb the one-second
// wait, then check that the change came on time and that the static flags, which outlive a scene,
// were put back.
TEST_P(LevelWayOut, LoadsItsSceneOneSecondLaterWithTheFlagsReset) {
    const WayOut& way = GetParam();
    ASSERT_TRUE(Load(kLevel));
    StartPlay();
    const std::string ending = way.ending;
    if (ending == "pause") {
        RunLine("key back");
    } else if (ending == "gameover") {
        // The whole budget is 15 s and StartPlay already ends a little after the release, so this
        // wait surely reaches the game over.
        RunLine("wait 15");
        ASSERT_TRUE(Shown("gameOverUI"));
    } else {
        Run(ReadLevel(LevelPath(kLevel)).solution);
        RunLine("wait 4.1");
        ASSERT_TRUE(Shown("levelCompleteUI"));
    }
    const int loadsBefore = static_cast<int>(Events("scene").size());
    RunLine(std::string("click ") + way.button);
    EXPECT_TRUE(Shown("transitionExitEffect"));
    // The back key or the pause button during the wait neither pauses nor reopens the panel over
    // the change.
    Run({"wait 0.3", "key back", "frames 1"});
    // From the pause menu the level comes here with time stopped, so the click must have set the
    // scale back to 1; the back key must not stop it again.
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    // The tap command takes coordinates, so the button's centre is read from its place on the
    // screen.
    const Vec2 pauseAt = Obj("PauseButton")->GetComponent<RectTransform>()->ScreenRect().Center();
    Run({"tap " + std::to_string(pauseAt.x) + " " + std::to_string(pauseAt.y)});
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    // 0.3 s and 0.56 s plus the few frames of the key and the tap stay just under 1 s; the 0.2 s
    // that follow go past it.
    RunLine("wait 0.56");
    EXPECT_EQ(static_cast<int>(Events("scene").size()), loadsBefore) << "not before 1 s";
    RunLine("wait 0.2");

    // If this flag stayed set, the next level could not be paused, which the last check of this
    // test tries out.
    EXPECT_FALSE(RedButton::disablePausing);
    EXPECT_FALSE(PauseMenuUI::GameIsPaused);
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    if (!way.scene) {
        EXPECT_TRUE(E().QuitRequested());
        // Returning here also keeps the null pointer away from the std::string built from
        // way.scene below.
        return;
    }
    // A request is enough for the level selection, even if its scene is refused; only the EP1Level
    // scenes must also be the active one.
    EXPECT_TRUE(SceneRequested(way.scene));
    EXPECT_FALSE(RedButton::isCounting);
    if (std::string(way.scene).rfind("EP1Level", 0) == 0) {
        EXPECT_EQ(E().ActiveSceneName(), way.scene);
        EXPECT_TRUE(Shown("loadStartPlayUI")) << "the level opens on its start panel";
        RunLine("key back");
        EXPECT_TRUE(Shown("pauseMenuUI")) << "and can be paused again";
    }
}

// The lambda turns the first field into the test's suffix, so each name must be unique and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Panels, LevelWayOut,
    ::testing::Values(WayOut{"PauseRestart", "pause", "Restart", "EP1Level1"},
                      WayOut{"PauseLevelSelection", "pause", "LevelSelectMenu", "LevelSelectionEP1"},
                      WayOut{"GameOverRestart", "gameover", "Restart", "EP1Level1"},
                      WayOut{"GameOverLevelSelection", "gameover", "LevelSelectMenu", "LevelSelectionEP1"},
                      WayOut{"CompleteNextLevel", "win", "LoadNextLevel", "EP1Level2"},
                      WayOut{"CompleteRestart", "win", "Restart", "EP1Level1"},
                      WayOut{"CompleteLevelSelection", "win", "LevelSelectMenu", "LevelSelectionEP1"}),
    [](const ::testing::TestParamInfo<WayOut>& info) { return std::string(info.param.name); });

TEST_F(LevelScenario, GameOverExitQuitsAfterTheConfirmation) {
    ASSERT_TRUE(Load(kLevel));
    StartPlay();
    RunLine("wait 15");
    // Pause opens the question, Exit confirms it, and 1.1 s outlasts the one-second delay before
    // the game quits.
    Run(std::vector<std::string>{"click Pause", "click Exit", "wait 1.1"});
    EXPECT_TRUE(E().QuitRequested());
    EXPECT_FALSE(RedButton::disablePausing);
}

TEST_F(LevelScenario, TheFirstNextLevelWithAllEighteenScoredDetoursToTheLevelSelection) {
    const auto solution = ReadLevel(LevelPath(kLevel)).solution;
    // Played twice with the same steps, so only what the first round stored can make the second
    // one end elsewhere. An ASSERT that fails inside leaves the lambda, not the test.
    auto winAndGoOn = [&] {
        ASSERT_TRUE(Load(kLevel));
        RunLine("frames 1");
        // Every other level already has a best score.
        for (std::size_t i = 1; i < 18; ++i) DataManager::instance->EP1BestScores[i] = 10.0f;
        DataManager::instance->SaveGameData();
        StartPlay();
        Run(solution);
        Run(std::vector<std::string>{"wait 4.1", "click LoadNextLevel", "wait 1.1"});
    };
    winAndGoOn();
    EXPECT_TRUE(Logged(LogLevel::Info, "EP1LevelCompleteUI Levels: 18"));
    // This stored value marks the detour as used and is what the second round finds.
    EXPECT_EQ(Settings::GetString("DirecToLevelSelectionEP1"), "OneTime");
    EXPECT_TRUE(SceneRequested("LevelSelectionEP1"));
    // SceneLoads counts only loads that were made, so 0 shows that the detour replaced level 2 and
    // did not merely come before it.
    EXPECT_EQ(SceneLoads("EP1Level2"), 0);

    winAndGoOn();
    EXPECT_EQ(E().ActiveSceneName(), "EP1Level2") << "the detour is taken once";
}

} // namespace
} // namespace mz::test

namespace mz::test {
namespace {

TEST_F(LevelScenario, TheWorkerBreathesAndBlinksWhileHeWaits) {
    ASSERT_TRUE(Load(kLevel));
    GameObject* body = Obj("Body");
    GameObject* lids = Obj("Blink");
    ASSERT_NE(body, nullptr);
    ASSERT_NE(lids, nullptr);
    int shutFrames = 0;
    // The starting values lie on the wrong sides of a scale near 1, so the first frame replaces
    // both.
    float lowest = 10.0f, highest = 0.0f;
    for (int frame = 0; frame < 4 * fps; ++frame) {
        RunLine("frames 1");
        // The lids are drawn only while the eyes are shut, so counting frames with their renderer
        // enabled measures the blinks.
        if (lids->GetComponent<SpriteRenderer>()->Enabled()) ++shutFrames;
        lowest = std::min(lowest, body->transform.LocalScale().y);
        highest = std::max(highest, body->transform.LocalScale().y);
    }
    EXPECT_GT(shutFrames, 0) << "a blink in four seconds";
    // All blinks within the 4 s together must take less than a quarter of a second.
    EXPECT_LT(shutFrames, fps / 4) << "a blink is short";
    EXPECT_GT(highest - lowest, 0.005f) << "the chest rises and falls";
}

} // namespace
} // namespace mz::test

namespace mz::test {
namespace {

TEST_F(LevelScenario, TheEpisodeHasThreeLabRoomsSixLevelsEach) {
    std::set<std::string> rooms;
    // The first and last level of each group of six: 1 to 6, 7 to 12 and 13 to 18. Six loads must
    // leave three different names in the set, so a fourth background or a missing one fails.
    for (int level : {1, 6, 7, 12, 13, 18}) {
        ASSERT_TRUE(Load(level));
        rooms.insert(Obj("Background")->GetComponent<SpriteRenderer>()->sprite);
    }
    EXPECT_EQ(rooms, (std::set<std::string>{"bg_lab", "bg_lab_chem", "bg_lab_isolation"}));
}

} // namespace
} // namespace mz::test
