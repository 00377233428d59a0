#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "levels/format/ep1/Board.h"

namespace ep1 {

// What one level of the episode should be: its board, how hard, and where its button sits.
struct LevelPlan {
    int levelID = 1;
    int width = 6;        // cells
    int height = 6;       // cells
    int targetMoves = 2;  // fewest moves of the finished level
    int minTiles = 1;     // tiles besides the red one in a first random layout
    int maxTiles = 1;
    ExitSide exit = ExitSide::Right;
};

// A finished puzzle: its board at the hardest start, the proven fewest moves and one solution.
struct GeneratedLevel {
    Board board;
    int moves = 0;
    std::vector<Move> solution;
    int timeBudget = 0;  // seconds
    int attempts = 0;    // random layouts tried
};

// Builds sliding-tile puzzles of a chosen difficulty: random layouts, the hardest start of each
// layout's space of positions, and tiles that do not make the puzzle harder pruned away.
class Generator {
public:
    explicit Generator(std::uint64_t seed) : rngState(seed) {}

    // Tries random layouts until one gives exactly the planned fewest-move count with every tile
    // mattering; throws std::runtime_error if `maxAttempts` layouts are not enough.
    GeneratedLevel Generate(const LevelPlan& plan, int maxAttempts = 200000);

    // The 18 levels of episode 1, easiest first.
    static const std::array<LevelPlan, 18>& EpisodePlans();

    // Smallest time budget (seconds) that a player solving in `moves` moves can enjoy; see the .cpp.
    static int TimeBudget(int moves);

    // Stars for a win with `score` whole seconds left of a `budget`-second countdown.
    static int Stars(int budget, int score);

    static constexpr std::array<int, 5> budgets{15, 20, 30, 45, 60};

private:
    int Below(int bound);  // uniform in [0, bound)
    bool RandomLayout(const LevelPlan& plan, Board& board);

    std::uint64_t rngState = 0;
};

}  // namespace ep1
