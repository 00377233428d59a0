// The hint and undo controls of episode 1: the hint's next move comes from the board as it stands,
// so following it from any position wins; it costs 5 s of the countdown; undo takes the moves back
// one by one to the level's start; both are refused while a tile moves.
#include "Episode1Fixture.h"

#include <cstdio>

#include "levels/episode1/BoardHint.h"
#include "levels/episode1/TileBoard.h"
#include "levels/format/ep1/Solver.h"

namespace mz::test {
namespace {

// The helpers look up the board and the hint again at each call and keep no pointer, so nothing
// stale survives a scene load. Both give null when the object or component is not there, which the
// first test asserts against.
class HintUndo : public Episode1Fixture {
protected:
    TileBoard* Board() const {
        GameObject* o = Obj("tileBoard");
        return o ? o->GetComponent<TileBoard>() : nullptr;
    }
    BoardHint* Hint() const {
        for (GameObject* o : engine->Objects())
            if (auto* h = o->GetComponent<BoardHint>()) return h;
        return nullptr;
    }
    // Script commands are text, so coordinates are written with three fixed decimals: 0.5 becomes
    // "0.500".
    static std::string Number(float v) {
        char text[32];
        std::snprintf(text, sizeof text, "%.3f", static_cast<double>(v));
        return text;
    }
    // Plays one move as a finger would: press the tile's centre, hold at its goal, let go.
    void Play(const ep1::Move& move) {
        // Two copies of the board are needed: the move is applied only to the second one, and the
        // same tile index then gives the press point in the first and the goal in the second.
        const ep1::Board now = Board()->Current();
        ep1::Board after = now;
        // A failed ASSERT returns from this helper only; the calling test carries on with the
        // failure recorded.
        ASSERT_TRUE(after.CanApply(move));
        after.Apply(move);
        const Vec2 from = Board()->CentreOf(now.tiles[static_cast<std::size_t>(move.tile)]);
        const Vec2 to = Board()->CentreOf(after.tiles[static_cast<std::size_t>(move.tile)]);
        // The 0.4 s hold gives the tile time to reach the goal and the 0.3 s after the release
        // lets it settle, so that the comparison below reads a board at rest.
        Run({"pressw " + Number(from.x) + " " + Number(from.y), "movew " + Number(to.x) + " " + Number(to.y), "wait 0.4", "release", "wait 0.3"});
        ASSERT_EQ(Board()->Current(), after) << "the move landed on its cells";
    }
};

TEST_F(HintUndo, FollowingTheHintFromAPositionOffTheShortestWayWins) {
    ASSERT_TRUE(Load(12));
    StartPlay();
    ASSERT_NE(Board(), nullptr);
    ASSERT_NE(Hint(), nullptr);
    // Two moves that no shortest way starts with.
    for (int k = 0; k < 2; ++k) {
        const ep1::Board now = Board()->Current();
        const ep1::Solution best = ep1::Solver(now).Solve();
        ASSERT_TRUE(best.solvable);
        for (const ep1::Move& m : now.LegalMoves()) {
            ep1::Board next = now;
            next.Apply(m);
            // A move on a shortest way lowers the remaining count by one. If 10 moves are left, a
            // good move leaves 9, so 10 or more after it marks a move off every shortest way.
            if (ep1::Solver(next).Solve().moves >= best.moves) {
                Play(m);
                // Play has changed the real board, so the moves left in this list belong to an old
                // position; the next round solves afresh.
                break;
            }
        }
    }
    int hints = 0;
    // The flag is set when the level ends. The cap of 40 stops the loop if the hints ever went
    // round in circles.
    while (!RedButton::disablePausing && hints < 40) {
        const std::optional<ep1::Move> move = Hint()->NextMove();
        ASSERT_TRUE(move.has_value()) << "after " << hints << " hints";
        Play(*move);
        ++hints;
    }
    EXPECT_TRUE(RedButton::disablePausing) << "the level ended";
    // A game over sets disablePausing too, so that flag alone does not prove a win; the worker is
    // sent walking when time runs out.
    EXPECT_FALSE(Controller()->PlayerIsMoving()) << "in a win";
}

TEST_F(HintUndo, AHintCostsFiveSecondsShowsItsMoveAndIsRefusedBeforeGo) {
    ASSERT_TRUE(Load(5));
    RunLine("click ShowHint");
    EXPECT_FALSE(Obj("FingerDrag")) << "no hint before the level countdown runs";
    StartPlay();
    const float before = Controller()->countDownTimer;
    RunLine("click ShowHint");
    const float spent = before - Controller()->countDownTimer;
    EXPECT_NEAR(spent, 5.0f, 0.05f) << "5 s and the two frames of the tap";
    EXPECT_TRUE(Shown("FingerDrag"));
    EXPECT_TRUE(Shown("hintOutline"));
    EXPECT_TRUE(Shown("hintPenalty"));
    RunLine("wait 2.5");
    EXPECT_FALSE(Obj("FingerDrag")) << "the finger glides twice, then goes";
    EXPECT_FALSE(Obj("hintOutline"));
    EXPECT_FALSE(Shown("hintPenalty"));

    // Never below 1 s.
    Controller()->countDownTimer = 3.0f;
    // Taking the full 5 s from 3 s would give -2, so the clock is held at 1 s; the tolerance
    // covers the frames of the tap.
    RunLine("click ShowHint");
    EXPECT_NEAR(Controller()->countDownTimer, 1.0f, 0.05f);
}

TEST_F(HintUndo, UndoTakesTheMovesBackOneByOneToTheStart) {
    ASSERT_TRUE(Load(12));
    StartPlay();
    const ep1::Board start = Board()->Current();
    // seen[k] is the board after k moves, with the start at index 0, so undoing move k must bring
    // back seen[k - 1].
    std::vector<ep1::Board> seen{start};
    for (int k = 0; k < 3; ++k) {
        const std::vector<ep1::Move> moves = Board()->Current().LegalMoves();
        ASSERT_FALSE(moves.empty());
        // The remainder keeps the index in range when there are fewer moves than k + 1: with two
        // legal moves, k = 2 picks the first.
        Play(moves[static_cast<std::size_t>(k) % moves.size()]);
        seen.push_back(Board()->Current());
    }
    ASSERT_EQ(Board()->Moves().size(), 3u);
    const float clock = Controller()->countDownTimer;

    // Refused while a tile is held.
    const Vec2 held = Board()->CentreOf(Board()->Current().tiles[0]);
    Run({"pressw " + Number(held.x) + " " + Number(held.y), "frames 2"});
    ASSERT_TRUE(Board()->AnyTileMoving());
    Board()->UndoMove(); // one finger: the call the control makes
    EXPECT_FALSE(Board()->IsUndoing());
    EXPECT_EQ(Board()->Moves().size(), 3u);
    Run({"release", "wait 0.5"});
    ASSERT_EQ(Board()->Moves().size(), 3u) << "pressed and let go where it was: no move";

    for (int k = 3; k > 0; --k) {
        // Undo is refused while a tile moves, so each round must begin at rest; the 0.6 s wait
        // below lets the tile slide back first.
        ASSERT_FALSE(Board()->AnyTileMoving()) << k;
        RunLine("click UndoMove");
        EXPECT_TRUE(Board()->IsUndoing()) << k;
        RunLine("wait 0.6");
        EXPECT_EQ(Board()->Current(), seen[static_cast<std::size_t>(k - 1)]) << "after undoing move " << k;
        EXPECT_EQ(Board()->Moves().size(), static_cast<std::size_t>(k - 1));
    }
    EXPECT_EQ(Board()->Current(), start);
    EXPECT_LT(Controller()->countDownTimer, clock) << "no time comes back";
    // A fourth undo with an empty move list must leave the board alone.
    RunLine("click UndoMove");
    RunLine("wait 0.6");
    EXPECT_EQ(Board()->Current(), start) << "nothing more to take back";
}

} // namespace
} // namespace mz::test
