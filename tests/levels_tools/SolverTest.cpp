/*
 * Checks the sliding-tile board rules and the packed solver against hand-worked puzzles and
 * against slow searches built only on the board's own moves. The hand-made boards pin down which
 * slides are legal, which layouts are rejected and how many moves a win takes. The random tests
 * then compare the solver's answers with the plain searches, which share no search code with it
 * but do rely on Board, so the board tests underpin the rest. Returned paths are replayed move by
 * move, so a correct count with an illegal path still fails.
 */
#include <gtest/gtest.h>

#include <map>
#include <queue>
#include <random>
#include <vector>

#include "levels/format/ep1/Board.h"
#include "levels/format/ep1/Solver.h"

namespace {

using ep1::Axis;
using ep1::Board;
using ep1::ExitSide;
using ep1::Move;
using ep1::Solver;
using ep1::Tile;

constexpr Axis H = Axis::Horizontal;
constexpr Axis V = Axis::Vertical;

// Tile order matters: a move names its tile by index, and index 0 is the red tile that has to
// reach the exit.
Board MakeBoard(int width, int height, ExitSide exit, std::vector<Tile> tiles) {
    Board board;
    board.width = width;
    board.height = height;
    board.exit = exit;
    board.tiles = std::move(tiles);
    return board;
}

// A tile slides only along its axis, so its other coordinate never changes and one number per tile
// identifies a position. Axes, lengths and fixed coordinates are left out, so keys are comparable
// only between boards that come from the same start.
std::vector<int> Positions(const Board& board) {
    std::vector<int> positions;
    for (const Tile& tile : board.tiles) positions.push_back(tile.axis == H ? tile.x : tile.y);
    return positions;
}

// A deliberately plain breadth-first search over whole boards, to check the packed solver by.
int PlainFewestMoves(const Board& start) {
    std::map<std::vector<int>, int> seen{{Positions(start), 0}};
    std::queue<Board> queue;
    queue.push(start);
    while (!queue.empty()) {
        const Board board = queue.front();
        queue.pop();
        // The count was stored when this board was queued, so the lookup always finds it.
        const int moves = seen.at(Positions(board));
        // Boards leave the queue in order of rising move count, so the first solved one gives the
        // minimum.
        if (board.IsSolved()) return moves;
        for (const Move& move : board.LegalMoves()) {
            Board next = board;
            next.Apply(move);
            // emplace leaves an existing key alone, so a position keeps its first, smallest count
            // and is queued only once. Without this, sliding back and forth would never end.
            if (seen.emplace(Positions(next), moves + 1).second) queue.push(next);
        }
    }
    // The same value the solver reports for a board that cannot be won, so the two results can be
    // compared directly.
    return -1;
}

// Every position reachable from the start.
std::vector<Board> PlainSpace(const Board& start) {
    std::map<std::vector<int>, bool> seen{{Positions(start), true}};
    std::vector<Board> space{start};
    // The vector is both result and work list. It is walked by index because push_back may
    // reallocate and would invalidate iterators. Solved positions are expanded too, unlike in the
    // fewest-moves search.
    for (std::size_t i = 0; i < space.size(); ++i) {
        for (const Move& move : space[i].LegalMoves()) {
            Board next = space[i];
            next.Apply(move);
            if (seen.emplace(Positions(next), true).second) space.push_back(next);
        }
    }
    return space;
}

// Returns a valid square board with the red tile first and at most tileCount others; a crowded
// board may end up with fewer.
Board RandomBoard(std::mt19937& rng, int size, int tileCount) {
    auto below = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    const ExitSide exit = static_cast<ExitSide>(below(4));
    // The red tile has length 2 and lies along the exit's axis. Across that axis any row or column
    // will do; along it the start stops at size - 2, so on size 4 it is 0 to 2 and the tile still
    // fits.
    Tile red{0, 0, 2, ep1::ExitAxis(exit)};
    (red.axis == H ? red.y : red.x) = below(size);
    (red.axis == H ? red.x : red.y) = below(size - 1);
    Board board = MakeBoard(size, size, exit, {red});
    // The size includes the red tile, hence <=: a tileCount of 3 stops at four tiles. The cap on
    // tries ends the loop when nothing more fits.
    for (int tries = 0; static_cast<int>(board.tiles.size()) <= tileCount && tries < 200; ++tries) {
        // Braces evaluate their items left to right, so the random draws happen in a fixed order
        // and a seed always gives the same board.
        Tile tile{below(size), below(size), 2 + below(2), below(2) == 0 ? H : V};
        board.tiles.push_back(tile);
        // An empty problem text means the board is valid. Undoing each bad addition keeps the
        // board valid after every try.
        if (!board.Problem().empty()) board.tiles.pop_back();
    }
    return board;
}

void ExpectPathWins(const Board& start, const ep1::Solution& solution) {
    Board board = start;
    for (const Move& move : solution.path) {
        // Stops before an illegal move is applied. The assertion leaves only this helper, so the
        // calling test carries on.
        ASSERT_TRUE(board.CanApply(move)) << "tile " << move.tile << " by " << move.offset;
        board.Apply(move);
    }
    EXPECT_TRUE(board.IsSolved());
    // Each path entry counts as one move, however many cells it slides.
    EXPECT_EQ(static_cast<int>(solution.path.size()), solution.moves);
}

TEST(Board, SlidesOnlyThroughEmptyCellsOnItsOwnAxis) {
    // ....
    // RRa.
    // ..a.
    // .bb.
    const Board board = MakeBoard(4, 4, ExitSide::Right, {{0, 1, 2, H}, {2, 1, 2, V}, {1, 3, 2, H}});
    struct Case {
        Move move;
        bool legal = false;
    };
    // A move is a tile index and an offset, negative for left or up. For example, b starts at x =
    // 1 with length 2, so an offset of 2 would cover columns 3 and 4 of a board whose last column
    // is 3.
    const Case cases[] = {
        {{0, 1}, false},                                    // red into tile a
        {{0, -1}, false},                                   // red off the board
        {{1, -1}, true},                                    // a up into the free top row
        {{1, -2}, false},                                   // a off the top
        {{1, 1}, false},                                    // a down into b
        {{2, -1}, true},  {{2, 1}, true}, {{2, 2}, false},  // b left, right, past the edge
        {{2, 0}, false},                                    // no move at all
        {{3, 1}, false},                                    // no such tile
    };
    for (const Case& c : cases)
        EXPECT_EQ(board.CanApply(c.move), c.legal) << "tile " << c.move.tile << " by " << c.move.offset;

    std::vector<Move> legal = board.LegalMoves();
    // The comparison includes order: by tile index, then by rising offset.
    EXPECT_EQ(legal, (std::vector<Move>{{1, -1}, {2, -1}, {2, 1}}));
}

TEST(Board, ProblemNamesMalformedBoards) {
    const Tile red{0, 1, 2, H};
    struct Case {
        const char* what = "";
        Board board;
    };
    // The overlapping pair shares cell (1,1). The tile of length 4 lies fully inside its 5 by 5
    // board, so only its length can be the reason for rejection.
    const Case cases[] = {
        {"overlapping tiles", MakeBoard(4, 4, ExitSide::Right, {red, {1, 0, 2, V}})},
        {"tile off the board", MakeBoard(4, 4, ExitSide::Right, {red, {3, 3, 2, H}})},
        {"red tile across its exit", MakeBoard(4, 4, ExitSide::Top, {red})},
        {"red tile of length 3", MakeBoard(4, 4, ExitSide::Right, {{0, 1, 3, H}})},
        {"tile of length 4", MakeBoard(5, 5, ExitSide::Right, {red, {0, 4, 4, H}})},
        {"no red tile", MakeBoard(4, 4, ExitSide::Right, {})},
        {"board too small", MakeBoard(1, 4, ExitSide::Right, {red})},
    };
    for (const Case& c : cases) EXPECT_FALSE(c.board.Problem().empty()) << c.what;
    // A valid board need not be winnable: this one, whose long tile always crosses the red row, is
    // also used as an unwinnable case for the solver.
    EXPECT_EQ(MakeBoard(4, 4, ExitSide::Right, {red, {2, 0, 3, V}}).Problem(), "");
}

TEST(Solver, FindsTheKnownFewestMoves) {
    struct Case {
        const char* what = "";
        Board board;
        int moves = 0;
    };
    // A slide of any length is one move, so the free run from x = 0 to x = 2 counts 1. The solved
    // board must give 0 moves and an empty path.
    const Case cases[] = {
        // ....
        // ..RR   already at the button
        {"solved", MakeBoard(4, 4, ExitSide::Right, {{2, 1, 2, H}}), 0},
        {"free run", MakeBoard(4, 4, ExitSide::Right, {{0, 1, 2, H}, {3, 2, 2, V}}), 1},
        // ..a.
        // RRa.   a slides up and out of the way
        {"one blocker", MakeBoard(4, 4, ExitSide::Right, {{0, 1, 2, H}, {2, 0, 2, V}}), 2},
        // ....
        // RRa.
        // ..a.   a must go down, b has to clear (2,3) first, and one cell is not enough
        // .bb.
        {"blocker behind a blocker",
         MakeBoard(4, 4, ExitSide::Right, {{0, 1, 2, H}, {2, 1, 2, V}, {1, 3, 2, H}}), 3},
        // .R..
        // .R..   exit at the bottom: a needs (3,2), which b frees only by rising two cells
        // .aab
        // ...b
        {"vertical red", MakeBoard(4, 4, ExitSide::Bottom, {{1, 0, 2, V}, {1, 2, 2, H}, {3, 2, 2, V}}), 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(c.board.Problem(), "");
        const ep1::Solution solution = Solver(c.board).Solve();
        EXPECT_EQ(solution.moves, c.moves);
        EXPECT_TRUE(solution.solvable);
        ExpectPathWins(c.board, solution);
    }
}

TEST(Solver, ReportsBoardsThatCannotBeWon) {
    struct Case {
        const char* what = "";
        Board board;
    };
    const Case cases[] = {
        // a tile of length 3 on a 4-high board always covers rows 1 and 2
        {"permanent crossing tile", MakeBoard(4, 4, ExitSide::Right, {{0, 1, 2, H}, {2, 0, 3, V}})},
        // a horizontal tile ahead of the red one in its own row can never leave it
        {"blocked red tile", MakeBoard(5, 4, ExitSide::Right, {{0, 1, 2, H}, {2, 1, 2, H}})},
        {"blocked towards the top", MakeBoard(4, 5, ExitSide::Top, {{1, 3, 2, V}, {1, 0, 2, V}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(c.board.Problem(), "");
        const ep1::Solution solution = Solver(c.board).Solve();
        EXPECT_FALSE(solution.solvable);
        EXPECT_EQ(solution.moves, -1);
        EXPECT_TRUE(solution.path.empty());
        // Slides can be undone, so if the start cannot reach a win, no position in its space can
        // either.
        EXPECT_FALSE(Solver(c.board).FindFarthest().solvable);
    }
}

TEST(Solver, AgreesWithAPlainSearchOnRandomBoards) {
    std::mt19937 rng(7);
    int solvable = 0;
    for (int i = 0; i < 60; ++i) {
        // Sizes alternate between 4 and 5 while the limit on extra tiles cycles from 3 to 7; i = 7
        // gives size 5 with up to 5 extras.
        const Board board = RandomBoard(rng, 4 + i % 2, 3 + i % 5);
        const ep1::Solution solution = Solver(board).Solve();
        // Unwinnable boards are compared as well, since both sides then give -1.
        ASSERT_EQ(solution.moves, PlainFewestMoves(board)) << "board " << i;
        if (solution.solvable) {
            ++solvable;
            ExpectPathWins(board, solution);
        }
    }
    EXPECT_GT(solvable, 20);  // the comparison covered real puzzles, not only dead ends
}

TEST(Solver, FarthestIsTheHardestPositionOfTheSpace) {
    std::mt19937 rng(11);
    int checked = 0;
    // Checking a space runs a full search from each of its positions, so the test stops after
    // eight winnable boards.
    for (int i = 0; i < 30 && checked < 8; ++i) {
        const Board board = RandomBoard(rng, 5, 5);
        const ep1::Farthest farthest = Solver(board).FindFarthest();
        if (!farthest.solvable) continue;
        ++checked;
        const std::vector<Board> space = PlainSpace(board);
        EXPECT_EQ(farthest.spaceSize, static_cast<int>(space.size()));
        int hardest = 0;
        for (const Board& position : space) hardest = std::max(hardest, PlainFewestMoves(position));
        EXPECT_EQ(farthest.moves, hardest);
        // Several positions may tie for hardest, so the returned board is judged by its distance
        // and not compared with a particular position.
        EXPECT_EQ(PlainFewestMoves(farthest.board), farthest.moves);
        EXPECT_EQ(farthest.board.width, board.width);
        EXPECT_EQ(farthest.board.tiles.size(), board.tiles.size());
    }
    // Fails if the 30 tries yield too few winnable boards, so the loop cannot pass by checking
    // little or nothing.
    EXPECT_EQ(checked, 8);
}

}  // namespace
