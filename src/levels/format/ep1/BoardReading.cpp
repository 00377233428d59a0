/*
 * Turns the pieces of an episode 1 map into a Board of whole cells, refusing with a LevelFileError
 * what does not fit the grid. ReadBoard goes from the floor to the tiles to the button, since tile
 * positions are measured from the floor's corner and the button is judged against the floor's size
 * and the red tile's line. The board's tiles and the list of their map objects run in step, with
 * the red tile at 0 in both.
 */
#include "levels/format/ep1/BoardReading.h"

#include <cmath>

namespace ep1 {
namespace {

using mz::LevelFileError;
using mz::LevelMap;
using mz::LevelObject;

constexpr float cell = static_cast<float>(LevelMap::cellPixels);

int WholeCells(float pixels, const std::string& what) {
    const float cells = pixels / cell;
    // The slack of a ten-thousandth of a cell absorbs float rounding: 128 px is 2 cells, while 100
    // px is 1.5625 and refused.
    if (std::fabs(cells - std::round(cells)) > 1e-4f) throw LevelFileError(what + " is not aligned to whole cells");
    return static_cast<int>(std::lround(cells));
}

bool Covers(const Tile& tile, int x, int y) {
    if (tile.axis == Axis::Horizontal) return y == tile.y && x >= tile.x && x < tile.x + tile.length;
    return x == tile.x && y >= tile.y && y < tile.y + tile.length;
}

}  // namespace

// In world axes, where y points up: Top is +1 although board rows grow downwards.
mz::Vec2 ExitDirection(ExitSide side) {
    switch (side) {
        case ExitSide::Left:
            return {-1.0f, 0.0f};
        case ExitSide::Right:
            return {1.0f, 0.0f};
        case ExitSide::Top:
            return {0.0f, 1.0f};
        case ExitSide::Bottom:
            break;
    }
    return {0.0f, -1.0f};
}

BoardReading ReadBoard(const LevelMap& map) {
    BoardReading reading;
    const LevelObject& floor = map.One("Board");
    const LevelObject& button = map.One("RedButton");
    const LevelObject& red = map.One("RedTile");
    for (const LevelObject* o : {&floor, &button, &red})
        if (o->pixelRotation != 0.0f) throw LevelFileError(map.Where(*o) + " is turned; board pieces lie square to the grid");

    reading.placement = {map.width, map.height, floor.pixelOrigin.x, floor.pixelOrigin.y};
    Board& board = reading.board;
    board.width = WholeCells(floor.pixelSize.x, map.Where(floor));
    board.height = WholeCells(floor.pixelSize.y, map.Where(floor));
    if (board.width < 2 || board.height < 2 || board.width > Board::maxSide || board.height > Board::maxSide)
        throw LevelFileError(map.Where(floor) + " must be 2 to " + std::to_string(Board::maxSide) + " cells on each side");

    // Red goes first because Board takes tiles[0] for the red tile; the others keep the map's
    // order.
    std::vector<const LevelObject*> tiles{&red};
    for (const LevelObject& o : map.objects)
        if (o.type == "TileH" || o.type == "TileV") tiles.push_back(&o);
    if (static_cast<int>(tiles.size()) > Board::maxTiles) throw LevelFileError(map.path + ": more than " + std::to_string(Board::maxTiles) + " tiles");

    for (const LevelObject* piece : tiles) {
        const std::string what = map.Where(*piece);
        if (piece->pixelRotation != 0.0f) throw LevelFileError(what + " is turned; tiles lie square to the grid");
        Tile tile;
        // Measured from the floor's corner, so the floor itself may lie off the map's cell grid:
        // with the floor at 96 px, a tile at 224 px is in column 2.
        tile.x = WholeCells(piece->pixelOrigin.x - floor.pixelOrigin.x, what);
        tile.y = WholeCells(piece->pixelOrigin.y - floor.pixelOrigin.y, what);
        const int across = WholeCells(piece->pixelSize.x, what);
        const int down = WholeCells(piece->pixelSize.y, what);
        bool horizontal = piece->type == "TileH";
        if (piece->type == "RedTile") {
            const std::string axis = piece->String("axis");
            if (axis != "h" && axis != "v") throw LevelFileError(what + " has the axis '" + axis + "', not \"h\" or \"v\"");
            horizontal = axis == "h";
        }
        tile.axis = horizontal ? Axis::Horizontal : Axis::Vertical;
        tile.length = horizontal ? across : down;
        // A TileH of 192 x 64 px has across 3 and down 1, so it is 3 long; one of 64 x 192 px is
        // refused here.
        if ((horizontal ? down : across) != 1) throw LevelFileError(what + " is not 1 cell thick across its axis");
        if (piece == &red && tile.length != 2) throw LevelFileError(what + " must be 2 cells long");
        if (tile.length < 2 || tile.length > 3) throw LevelFileError(what + " is not 2 or 3 cells long");
        const int right = tile.x + (horizontal ? tile.length : 1);
        const int bottom = tile.y + (horizontal ? 1 : tile.length);
        if (tile.x < 0 || tile.y < 0 || right > board.width || bottom > board.height) throw LevelFileError(what + " lies off the board");
        // The board holds just the tiles placed so far, so each pair is compared once and j also
        // finds the matching object for the message.
        for (std::size_t j = 0; j < board.tiles.size(); ++j)
            for (int c = 0; c < tile.length; ++c) {
                const int cx = horizontal ? tile.x + c : tile.x;
                const int cy = horizontal ? tile.y : tile.y + c;
                if (Covers(board.tiles[j], cx, cy)) throw LevelFileError(what + " lies on " + tiles[j]->Label());
            }
        board.tiles.push_back(tile);
    }
    // These pointers lead into map.objects, so the map must outlive the reading and keep its
    // objects in place.
    reading.tileObjects = tiles;

    const std::string where = map.Where(button);
    const int bx = WholeCells(button.pixelOrigin.x - floor.pixelOrigin.x, where);
    const int by = WholeCells(button.pixelOrigin.y - floor.pixelOrigin.y, where);
    if (WholeCells(button.pixelSize.x, where) != 1 || WholeCells(button.pixelSize.y, where) != 1)
        throw LevelFileError(where + " must be one cell");
    // The button lies one cell outside the board: column -1 or 6 for a board 6 wide. A corner such
    // as -1, -1 matches no side and is refused.
    if (bx == -1 && by >= 0 && by < board.height)
        board.exit = ExitSide::Left;
    else if (bx == board.width && by >= 0 && by < board.height)
        board.exit = ExitSide::Right;
    else if (by == -1 && bx >= 0 && bx < board.width)
        board.exit = ExitSide::Top;
    else if (by == board.height && bx >= 0 && bx < board.width)
        board.exit = ExitSide::Bottom;
    else
        throw LevelFileError(where + " is not in the wall next to the board");
    if (board.tiles[0].axis != ExitAxis(board.exit))
        throw LevelFileError(map.Where(red) + " slides along the other axis than the way to the button");
    const Tile solved = board.SolvedRedTile();
    // SolvedRedTile keeps the red tile's row for a left or right exit and its column for top or
    // bottom, so a red tile in row 2 needs a button with by = 2.
    const bool inLine = ExitAxis(board.exit) == Axis::Horizontal ? by == solved.y : bx == solved.x;
    if (!inLine) throw LevelFileError(where + " is not at the end of the red tile's line");
    // Comes last because Problem compares the red tile's axis with the exit, which is known only
    // once the button is placed.
    if (const std::string problem = board.Problem(); !problem.empty()) throw LevelFileError(map.path + ": " + problem);
    return reading;
}

}  // namespace ep1
