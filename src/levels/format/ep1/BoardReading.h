#pragma once
// An episode-1 level file read into the grid model of its board: the board's cells from the
// `Board` rectangle, every tile's cells, the side of the wall that holds the `RedButton`. The
// game, the level tools and the level check all read a board this one way.
#include <string>
#include <vector>

#include "levels/format/LevelMap.h"
#include "levels/format/ep1/Board.h"

namespace ep1 {

// Where the board's floor lies in the map: the map's size in cells, the floor's top-left corner
// in pixels (y down).
struct BoardPlacement {
    int mapWidth = 9;   // cells
    int mapHeight = 16; // cells
    float left = 0.0f;  // pixels
    float top = 0.0f;   // pixels

    bool operator==(const BoardPlacement&) const = default;
};

struct BoardReading {
    Board board;
    BoardPlacement placement;
    // The file's object of each tile of `board.tiles`, in the same order (the red tile first).
    std::vector<const mz::LevelObject*> tileObjects;
};

// Throws mz::LevelFileError naming the file and the object when the pieces make no board: a tile
// off the grid, not 1 cell thick, not 2 or 3 cells long, off the board or on another one; a red
// tile whose axis does not lead to the button; a button that is not in the wall beside the board.
BoardReading ReadBoard(const mz::LevelMap& map);

// Unit vector from the board towards the button, in world axes (y up).
mz::Vec2 ExitDirection(ExitSide side);

}  // namespace ep1
