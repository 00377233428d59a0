#pragma once

#include <cstdint>
#include <vector>

#include "levels/format/ep1/Board.h"

namespace ep1 {

// The fewest moves from one position and a move list that achieves them.
struct Solution {
    bool solvable = false;
    int moves = -1;          // fewest moves to the button, -1 when there is no way
    std::vector<Move> path;  // one shortest move list
};

// The hardest position of a connected space of positions, and how hard it is.
struct Farthest {
    bool solvable = false;  // some position of the space is a win
    Board board;            // the position whose fewest-move count is the largest
    int moves = -1;
    int spaceSize = 0;      // positions reachable from the start, the start included
};

// Breadth-first search over the positions of a board's tiles: the fewest moves that take the
// red tile to its button, and the whole space of positions reachable from a start.
class Solver {
public:
    explicit Solver(const Board& board);

    // Fewest moves from the board's own position, and one move list that achieves it.
    Solution Solve() const;

    // Explores every position reachable from the board's own and returns the one farthest from
    // any won position (the hardest start of this set of tiles).
    Farthest FindFarthest() const;

    // A search gives up beyond this many positions (far beyond any board the game uses).
    static constexpr int maxStates = 4'000'000;

private:
    struct Line {
        Axis axis = Axis::Horizontal;
        int fixed = 0;  // the row of a horizontal tile, the column of a vertical one
        int length = 2;
        int lastPos = 0;                   // largest column (or row) of the tile's first cell
        std::vector<std::uint64_t> cells;  // cell mask of the tile at each position
    };

    std::uint64_t Pack(const Board& board) const;
    Board Unpack(std::uint64_t state) const;
    bool IsWon(std::uint64_t state) const;
    template <typename Visit>
    void ForEachNeighbour(std::uint64_t state, Visit&& visit) const;

    Board shape;  // the board the solver was built for; its positions are the start
    std::vector<Line> lines;
    int goalPos = 0;
};

}  // namespace ep1
