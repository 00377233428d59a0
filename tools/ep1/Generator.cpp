#include "ep1/Generator.h"

#include <stdexcept>
#include <string>

#include "levels/format/ep1/Solver.h"

namespace ep1 {

namespace {

// The first tile besides the red one whose removal does not lower the fewest-move count, or -1.
int UselessTile(const Board& board, int moves) {
    for (int i = 1; i < static_cast<int>(board.tiles.size()); ++i)
        if (Solver(board.WithoutTile(i)).Solve().moves >= moves) return i;
    return -1;
}

// Rounds tenths of a second to whole seconds, halves to the even neighbour, as the countdown does.
int WholeSeconds(int tenths) {
    int whole = tenths / 10;
    const int rest = tenths % 10;
    if (rest > 5 || (rest == 5 && whole % 2 != 0)) ++whole;
    return whole;
}

}  // namespace

const std::array<LevelPlan, 18>& Generator::EpisodePlans() {
    using enum ExitSide;
    // Level, board width and height, fewest moves, tiles in a first random layout (from, to), and
    // the wall with the button. Small boards with few tiles first, full 6 x 6 boards later.
    static const std::array<LevelPlan, 18> plans{{
        {1, 4, 4, 2, 1, 2, Right},
        {2, 4, 4, 3, 2, 3, Top},
        {3, 4, 4, 4, 3, 4, Left},
        {4, 5, 5, 5, 3, 6, Right},
        {5, 5, 5, 6, 4, 7, Top},
        {6, 5, 5, 7, 4, 7, Right},
        {7, 5, 5, 8, 5, 8, Bottom},
        {8, 6, 6, 9, 6, 10, Top},
        {9, 6, 6, 10, 6, 10, Right},
        {10, 6, 6, 11, 7, 11, Left},
        {11, 6, 6, 12, 7, 11, Top},
        {12, 6, 6, 13, 8, 12, Right},
        {13, 6, 6, 14, 8, 12, Top},
        {14, 6, 6, 15, 8, 12, Right},
        {15, 6, 6, 16, 9, 13, Left},
        {16, 6, 6, 17, 9, 13, Top},
        {17, 6, 6, 18, 9, 13, Right},
        {18, 6, 6, 20, 10, 13, Top},
    }};
    return plans;
}

int Generator::Stars(int budget, int score) {
    struct Row {
        int budget = 0;
        int threeFrom = 0;
        int twoFrom = 0;
    };
    static constexpr Row rows[] = {{15, 11, 6}, {20, 13, 7}, {30, 21, 11}, {45, 31, 16}, {60, 41, 21}};
    for (const Row& row : rows) {
        if (row.budget != budget) continue;
        if (score < 1 || score > budget) return 0;
        return score >= row.threeFrom ? 3 : score >= row.twoFrom ? 2 : 1;
    }
    return 0;
}

// How long a player takes: the clock starts at "GO!", so the 3-2-1 of the start countdown is
// free. A quick player who sees the optimal solution needs 1.5 s to read the board and then
// 0.8 s per move (a flick of the finger each); a slow player needs 2.5 times as long. The budget
// is the smallest one in which the quick player earns 3 stars (the seconds left, rounded
// halves-to-even as the countdown does, reach the 3-star band) and the slow player still wins
// (the countdown has not yet dropped below 1 s, where the level ends in a game over). Up to 20
// moves 60 s serves both; a longer level would get 60 s, the largest budget with a star rating.
int Generator::TimeBudget(int moves) {
    const int quickTenths = 15 + 8 * moves;
    for (const int budget : budgets) {
        const bool quickGetsThree = Stars(budget, WholeSeconds(budget * 10 - quickTenths)) == 3;
        const bool slowWins = budget * 20 - quickTenths * 5 >= 20;  // in twentieths of a second
        if (quickGetsThree && slowWins) return budget;
    }
    return budgets.back();
}

int Generator::Below(int bound) {
    // splitmix64: the same numbers on every compiler and platform, unlike the std distributions.
    std::uint64_t z = (rngState += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    z ^= z >> 31;
    return static_cast<int>(z % static_cast<std::uint64_t>(bound));
}

bool Generator::RandomLayout(const LevelPlan& plan, Board& board) {
    board = Board{};
    board.width = plan.width;
    board.height = plan.height;
    board.exit = plan.exit;
    Tile red;
    red.axis = ExitAxis(plan.exit);
    const bool redHorizontal = red.axis == Axis::Horizontal;
    (redHorizontal ? red.y : red.x) = Below(redHorizontal ? plan.height : plan.width);
    (redHorizontal ? red.x : red.y) = Below((redHorizontal ? plan.width : plan.height) - 1);
    board.tiles.push_back(red);
    if (board.IsSolved()) return false;

    const int count = plan.minTiles + Below(plan.maxTiles - plan.minTiles + 1);
    for (int placed = 0, tries = 0; placed < count && tries < 100; ++tries) {
        Tile tile;
        tile.axis = Below(2) == 0 ? Axis::Horizontal : Axis::Vertical;
        tile.length = Below(10) < 7 ? 2 : 3;
        const bool horizontal = tile.axis == Axis::Horizontal;
        // A tile lying in the red tile's own line either blocks it for good or never gets in its way.
        if (tile.axis == red.axis) {
            const int line = horizontal ? Below(plan.height - 1) : Below(plan.width - 1);
            const int redLine = horizontal ? red.y : red.x;
            (horizontal ? tile.y : tile.x) = line >= redLine ? line + 1 : line;
        } else {
            (horizontal ? tile.y : tile.x) = Below(horizontal ? plan.height : plan.width);
        }
        const int span = (horizontal ? plan.width : plan.height) - tile.length + 1;
        if (span <= 0) continue;
        (horizontal ? tile.x : tile.y) = Below(span);
        board.tiles.push_back(tile);
        if (board.Problem().empty()) {
            ++placed;
        } else {
            board.tiles.pop_back();
        }
    }
    return true;
}

GeneratedLevel Generator::Generate(const LevelPlan& plan, int maxAttempts) {
    GeneratedLevel result;
    for (int attempt = 1; attempt <= maxAttempts; ++attempt) {
        Board board;
        if (!RandomLayout(plan, board)) continue;
        Farthest farthest = Solver(board).FindFarthest();
        if (!farthest.solvable || farthest.moves < plan.targetMoves) continue;
        // Drop tiles that do not matter at the hardest start, then look for the hardest start of
        // what is left, until every remaining tile counts.
        for (int useless = UselessTile(farthest.board, farthest.moves); useless > 0;
             useless = UselessTile(farthest.board, farthest.moves)) {
            farthest = Solver(farthest.board.WithoutTile(useless)).FindFarthest();
        }
        if (farthest.moves != plan.targetMoves) continue;
        result.board = farthest.board;
        result.moves = farthest.moves;
        result.solution = Solver(result.board).Solve().path;
        result.timeBudget = TimeBudget(result.moves);
        result.attempts = attempt;
        return result;
    }
    throw std::runtime_error("level " + std::to_string(plan.levelID) + ": no layout with " +
                             std::to_string(plan.targetMoves) + " moves in " + std::to_string(maxAttempts) +
                             " attempts");
}

}  // namespace ep1
