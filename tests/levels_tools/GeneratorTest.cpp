#include <gtest/gtest.h>

#include "ep1/Generator.h"
#include "levels/format/ep1/Solver.h"

namespace {

using ep1::Generator;

TEST(Generator, StarBandsFollowTheBudget) {
    struct Case {
        int budget = 0;
        int score = 0;
        int stars = 0;
    };
    const Case cases[] = {
        {15, 15, 3}, {15, 11, 3}, {15, 10, 2}, {15, 6, 2},  {15, 5, 1},  {15, 1, 1},  {20, 13, 3},
        {20, 12, 2}, {20, 7, 2},  {20, 6, 1},  {30, 21, 3}, {30, 20, 2}, {30, 11, 2}, {30, 10, 1},
        {45, 31, 3}, {45, 30, 2}, {45, 16, 2}, {45, 15, 1}, {60, 41, 3}, {60, 40, 2}, {60, 21, 2},
        {60, 20, 1}, {30, 0, 0},  {25, 20, 0},  // out of time; a budget without a star table
    };
    for (const Case& c : cases)
        EXPECT_EQ(Generator::Stars(c.budget, c.score), c.stars) << c.budget << " s, " << c.score;
}

TEST(Generator, BudgetIsTheSmallestThatRewardsAQuickSolveAndForgivesASlowOne) {
    // Quick solve: 1.5 s + 0.8 s per move; slow: 2.5 times that.
    struct Case {
        int moves = 0;
        int budget = 0;
    };
    const Case cases[] = {
        {1, 15},  {3, 15},             // 3 moves: 3.9 s, 11.1 s left of 15 gives 3 stars; slow 9.75 s
        {4, 20},                       // 4.7 s leaves 10.3 of 15: 10 s, only 2 stars
        {7, 20},  {8, 30},             // 7.9 s leaves 12.1 of 20: 2 stars
        {9, 30},  {10, 45},            // 9.5 s leaves 20.5 of 30, which rounds to 20 (halves go to even)
        {16, 45}, {17, 60}, {20, 60},  // 15.1 s leaves 29.9 of 45: 2 stars
        {22, 60}, {23, 60},            // beyond 22 nothing gives 3 stars any more; the largest budget
    };
    for (const Case& c : cases) EXPECT_EQ(Generator::TimeBudget(c.moves), c.budget) << c.moves << " moves";
}

TEST(Generator, MakesTheSamePuzzleFromTheSameSeed) {
    ep1::LevelPlan plan;
    plan.levelID = 99;
    plan.width = 5;
    plan.height = 5;
    plan.targetMoves = 7;
    plan.minTiles = 4;
    plan.maxTiles = 7;
    plan.exit = ep1::ExitSide::Top;

    const ep1::GeneratedLevel first = Generator(42).Generate(plan);
    const ep1::GeneratedLevel again = Generator(42).Generate(plan);
    EXPECT_EQ(first.board, again.board);
    EXPECT_EQ(first.solution, again.solution);

    EXPECT_EQ(first.board.width, 5);
    EXPECT_EQ(first.board.exit, ep1::ExitSide::Top);
    EXPECT_EQ(first.moves, 7);
    EXPECT_EQ(ep1::Solver(first.board).Solve().moves, 7);
    EXPECT_EQ(first.timeBudget, Generator::TimeBudget(7));
    for (int i = 1; i < static_cast<int>(first.board.tiles.size()); ++i)
        EXPECT_LT(ep1::Solver(first.board.WithoutTile(i)).Solve().moves, 7) << "tile " << i;

    ep1::Board board = first.board;
    for (const ep1::Move& move : first.solution) {
        ASSERT_TRUE(board.CanApply(move));
        board.Apply(move);
    }
    EXPECT_TRUE(board.IsSolved());
}

TEST(Generator, GivesUpOnImpossibleTargets) {
    ep1::LevelPlan plan;
    plan.width = 4;
    plan.height = 4;
    plan.targetMoves = 60;
    plan.minTiles = 1;
    plan.maxTiles = 3;
    EXPECT_THROW(Generator(1).Generate(plan, 50), std::runtime_error);
}

}  // namespace
