// Every level file's recorded solution, replayed through the real input path, wins its level with
// at least one star and writes the record; and a replay is repeatable to the bit.
#include "Episode1Fixture.h"

namespace mz::test {
namespace {

// Feeds the input script stored in a level file to the running game, then checks the live
// controller, the static RedButton flags and the save written by the win. Both tests read the
// file, load the level, call StartPlay to get past GO!, and only then run the script, whose moves
// are timed from that point. The second test does this twice within one fixture and compares
// hashes of the bodies, so state left over from the first pass would show up as a difference.
class SolutionReplay : public Episode1Fixture, public ::testing::WithParamInterface<int> {};

TEST_P(SolutionReplay, WinsWithAStarAndTheRecord) {
    const int level = GetParam();
    const LevelInfo layout = ReadLevel(LevelPath(level));
    ASSERT_TRUE(Load(level));
    RedButton* controller = Controller();
    ASSERT_NE(controller, nullptr);
    StartPlay();
    ASSERT_TRUE(RedButton::isCounting) << "play is released after GO!";
    Run(layout.solution);

    EXPECT_FALSE(RedButton::isCounting) << "the countdown stopped at the win";
    EXPECT_TRUE(RedButton::disablePausing);
    EXPECT_FALSE(controller->PlayerIsMoving()) << "a win, not a game over";
    EXPECT_FALSE(Obj("closeTank")) << "the tank opened";
    EXPECT_GE(controller->YourStar(), 1) << "with " << controller->countDownTimer << " s of " << layout.timeBudget << " left";
    auto saved = SaveSystem::LoadDataManager();
    ASSERT_TRUE(saved.has_value());
    EXPECT_GT(saved->EP1BestScores[static_cast<std::size_t>(level - 1)], 0.0f);
    EXPECT_EQ(saved->EP1Stars[static_cast<std::size_t>(level - 1)], controller->YourStar());
    // Level 18 is the last, so its win leaves the count at 18; winning level 4 gives 5.
    EXPECT_EQ(saved->Ep1LevelsUnlocked, level == 18 ? 18 : level + 1);

    RunLine("wait 4");
    EXPECT_TRUE(Shown("levelCompleteUI"));
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, SolutionReplay, ::testing::Range(1, 19),
                         [](const ::testing::TestParamInfo<int>& info) { return "Level" + std::to_string(info.param); });

using ReplayDeterminism = Episode1Fixture;

TEST_F(ReplayDeterminism, LevelOneReplaysToTheSameBodies) {
    const LevelInfo layout = ReadLevel(LevelPath(1));
    std::uint64_t hashes[2] = {0, 0};
    for (std::uint64_t& hash : hashes) {
        LevelFlags::ResetToStart();
        ASSERT_TRUE(Load(1));
        StartPlay();
        Run(layout.solution);
        RunLine("wait 1");
        // Without this check, two runs that failed in the same way would have equal hashes and
        // pass.
        ASSERT_TRUE(RedButton::disablePausing) << "the replay won";
        hash = BodyHash();
    }
    EXPECT_EQ(hashes[0], hashes[1]);
}

} // namespace
} // namespace mz::test
