#pragma once

#include <string>
#include <vector>

namespace ep1 {

enum class Axis { Horizontal, Vertical };

// The side of the board whose wall has the gap with the red button in it.
enum class ExitSide { Left, Right, Top, Bottom };

// One sliding tile: 1 cell thick, `length` cells long, sliding along its axis only.
struct Tile {
    int x = 0;  // column of the tile's left cell, 0 = leftmost
    int y = 0;  // row of the tile's top cell, 0 = top (rows grow downwards, like the map's pixels)
    int length = 2;
    Axis axis = Axis::Horizontal;

    bool operator==(const Tile&) const = default;
};

// One move: a tile slid `offset` cells along its axis (positive = right or down).
struct Move {
    int tile = 0;
    int offset = 0;

    bool operator==(const Move&) const = default;
};

// The grid model of an episode-1 board: walled cells, the tiles on them (tiles[0] is the red
// tile) and the side where the red button waits.
class Board {
public:
    int width = 6;   // cells
    int height = 6;  // cells
    ExitSide exit = ExitSide::Right;
    std::vector<Tile> tiles;

    // Empty when the board is well formed, else why not: sizes, tiles inside and apart, a red tile
    // of length 2 lying along the axis that leads to the button.
    std::string Problem() const;

    // True when the red tile fills the last two cells of its line next to the button.
    bool IsSolved() const;

    // Where the red tile lies when the level is won.
    Tile SolvedRedTile() const;

    // True when the tile can slide the whole way through empty cells and stay on the board.
    bool CanApply(const Move& move) const;
    void Apply(const Move& move);

    // Every legal move, tile by tile, shortest slides first.
    std::vector<Move> LegalMoves() const;

    // The same board without tile `index` (not the red tile).
    Board WithoutTile(int index) const;

    bool operator==(const Board&) const = default;

    // Largest board the tools handle in either direction (cells).
    static constexpr int maxSide = 8;
    static constexpr int maxTiles = 21;

private:
    bool IsFree(int x, int y, int ignoredTile) const;
};

Axis ExitAxis(ExitSide side);
const char* ExitSideName(ExitSide side);

}  // namespace ep1
