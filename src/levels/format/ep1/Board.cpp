/*
 * Models the sliding-tile board in whole cells and answers which slides are possible and whether
 * the red tile has reached the button. Problem tells whether the fields form a proper board; the
 * other methods do not repeat its checks, and the solved test counts on tiles[0] being the red
 * tile and lying along the exit's axis. CanApply decides a move, LegalMoves asks it for each tile
 * in both directions, and Apply carries a move out without asking.
 */
#include "levels/format/ep1/Board.h"

namespace ep1 {

namespace {

bool Covers(const Tile& tile, int x, int y) {
    if (tile.axis == Axis::Horizontal) return y == tile.y && x >= tile.x && x < tile.x + tile.length;
    return x == tile.x && y >= tile.y && y < tile.y + tile.length;
}

int CellsAcross(const Tile& tile) { return tile.axis == Axis::Horizontal ? tile.length : 1; }
int CellsDown(const Tile& tile) { return tile.axis == Axis::Vertical ? tile.length : 1; }

}  // namespace

Axis ExitAxis(ExitSide side) {
    return side == ExitSide::Left || side == ExitSide::Right ? Axis::Horizontal : Axis::Vertical;
}

const char* ExitSideName(ExitSide side) {
    switch (side) {
        case ExitSide::Left:
            return "left";
        case ExitSide::Right:
            return "right";
        case ExitSide::Top:
            return "top";
        case ExitSide::Bottom:
            return "bottom";
    }
    return "?";
}

std::string Board::Problem() const {
    if (width < 2 || height < 2 || width > maxSide || height > maxSide) return "board size out of range";
    if (tiles.empty()) return "no red tile";
    if (static_cast<int>(tiles.size()) > maxTiles) return "too many tiles";
    if (tiles[0].length != 2) return "the red tile must be 2 cells long";
    if (tiles[0].axis != ExitAxis(exit)) return "the red tile does not point at the button";
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        const Tile& tile = tiles[i];
        if (tile.length < 2 || tile.length > 3)
            return "tile " + std::to_string(i) + " is not 2 or 3 cells long";
        if (tile.x < 0 || tile.y < 0 || tile.x + CellsAcross(tile) > width ||
            tile.y + CellsDown(tile) > height)
            return "tile " + std::to_string(i) + " lies outside the board";
        // Comparing with earlier tiles only looks at each pair once, and those have already passed
        // the length and bounds checks.
        for (std::size_t j = 0; j < i; ++j) {
            for (int c = 0; c < tile.length; ++c) {
                const int cx = tile.axis == Axis::Horizontal ? tile.x + c : tile.x;
                const int cy = tile.axis == Axis::Vertical ? tile.y + c : tile.y;
                if (Covers(tiles[j], cx, cy))
                    return "tiles " + std::to_string(j) + " and " + std::to_string(i) + " overlap";
            }
        }
    }
    return {};
}

Tile Board::SolvedRedTile() const {
    Tile red = tiles.at(0);
    switch (exit) {
        case ExitSide::Left:
            red.x = 0;
            break;
        case ExitSide::Right:
            // With width 6 and length 2 this is x = 4, so the tile fills columns 4 and 5.
            red.x = width - red.length;
            break;
        case ExitSide::Top:
            red.y = 0;
            break;
        case ExitSide::Bottom:
            red.y = height - red.length;
            break;
    }
    return red;
}

bool Board::IsSolved() const { return tiles.at(0) == SolvedRedTile(); }

bool Board::IsFree(int x, int y, int ignoredTile) const {
    // Cells off the board count as taken, which is what stops tiles at the walls, also in front of
    // the button.
    if (x < 0 || y < 0 || x >= width || y >= height) return false;
    for (std::size_t i = 0; i < tiles.size(); ++i)
        if (static_cast<int>(i) != ignoredTile && Covers(tiles[i], x, y)) return false;
    return true;
}

bool Board::CanApply(const Move& move) const {
    if (move.tile < 0 || move.tile >= static_cast<int>(tiles.size()) || move.offset == 0) return false;
    const Tile& tile = tiles[move.tile];
    const int step = move.offset > 0 ? 1 : -1;
    // The cells the tile's leading end passes over, one by one.
    for (int k = 1; k <= move.offset * step; ++k) {
        // The lead is counted from the tile's x or y. A 2-cell tile at x = 1 moved by 2 tests
        // columns 3 and 4; moved by -1 it tests column 0.
        const int lead = step > 0 ? tile.length - 1 + k : -k;
        const int x = tile.axis == Axis::Horizontal ? tile.x + lead : tile.x;
        const int y = tile.axis == Axis::Vertical ? tile.y + lead : tile.y;
        if (!IsFree(x, y, move.tile)) return false;
    }
    return true;
}

// Does not test the move, so ask CanApply first; a tile index out of range throws from at().
void Board::Apply(const Move& move) {
    Tile& tile = tiles.at(move.tile);
    (tile.axis == Axis::Horizontal ? tile.x : tile.y) += move.offset;
}

std::vector<Move> Board::LegalMoves() const {
    std::vector<Move> moves;
    for (int i = 0; i < static_cast<int>(tiles.size()); ++i) {
        for (const int step : {-1, 1}) {
            // One blocked cell also blocks every longer slide that way, so the first refusal ends
            // the search; the board's edge bounds it.
            for (int offset = step; CanApply({i, offset}); offset += step) moves.push_back({i, offset});
        }
    }
    return moves;
}

Board Board::WithoutTile(int index) const {
    Board board = *this;
    // Index 0, or one out of range, leaves the copy whole. After an erase the later tiles move
    // down one index, so Move values made for the old board may no longer fit.
    if (index > 0 && index < static_cast<int>(tiles.size())) board.tiles.erase(board.tiles.begin() + index);
    return board;
}

}  // namespace ep1
