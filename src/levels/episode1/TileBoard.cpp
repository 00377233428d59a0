/*
 * Reads the tile objects' positions back into whole-cell board coordinates and keeps a stack of
 * past moves. Update compares the tiles at rest with lastRest and pushes the old place of a tile
 * that differs. UndoMove pops that place and FixedUpdate drives the tile there by velocity, after
 * which FinishUndo reads lastRest anew. Transform versions let Update skip the comparison while
 * nothing has changed.
 */
#include "levels/episode1/TileBoard.h"

#include <algorithm>
#include <cmath>

#include "levels/episode1/RedButton.h"
#include "levels/format/LevelUnits.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody2D.h"

namespace mz {
namespace {

constexpr float kCell = LevelUnits::pixelsPerUnit;
// Closer than this to its cells, a tile taken back is there, world units.
constexpr float kThere = 1e-3f;

// A body that isn't static counts as moving even at zero speed, so a tile held still under the
// finger does too. A tile without a body counts as still.
bool Moving(const GameObject* tile) {
    const auto* body = tile ? tile->GetComponent<Rigidbody2D>() : nullptr;
    return body && body->bodyType() != BodyType::Static;
}

} // namespace

void TileBoard::Start() {
    // Taken from where the tiles really stand, so a difference from startBoard isn't recorded as a
    // move.
    lastRest = Current();
    stillKnown = false;
}

ep1::Tile TileBoard::TileAt(int index) const {
    ep1::Tile tile = startBoard.tiles[static_cast<std::size_t>(index)];
    const GameObject* obj = tiles[static_cast<std::size_t>(index)].Get();
    // A tile whose object is gone keeps its place from startBoard.
    if (!obj) return tile;
    const LevelUnits units{placement.mapWidth, placement.mapHeight};
    const bool horizontal = tile.axis == ep1::Axis::Horizontal;
    const Vec2 half{(horizontal ? static_cast<float>(tile.length) : 1.0f) * kCell * 0.5f, (horizontal ? 1.0f : static_cast<float>(tile.length)) * kCell * 0.5f};
    // The object's position is its centre, while the board counts from the top-left corner. A
    // horizontal tile of length 3 steps back 1.5 cells across and half a cell down.
    const Vec2 corner = units.ToPixels(obj->transform.Position()) - half;
    // Rounding takes the nearest cell: a corner 1.97 cells from the left edge gives x = 2.
    tile.x = static_cast<int>(std::lround((corner.x - placement.left) / kCell));
    tile.y = static_cast<int>(std::lround((corner.y - placement.top) / kCell));
    return tile;
}

ep1::Board TileBoard::Current() const {
    ep1::Board board = startBoard;
    for (std::size_t i = 0; i < board.tiles.size() && i < tiles.size(); ++i) board.tiles[i] = TileAt(static_cast<int>(i));
    return board;
}

// Compares tile by tile without copying the board and stops at the first difference, which suits a
// check made from Update.
bool TileBoard::StillAsLastRest() const {
    if (startBoard.width != lastRest.width || startBoard.height != lastRest.height || startBoard.exit != lastRest.exit ||
        startBoard.tiles.size() != lastRest.tiles.size())
        return false;
    for (std::size_t i = 0; i < startBoard.tiles.size(); ++i) {
        const ep1::Tile now = i < tiles.size() ? TileAt(static_cast<int>(i)) : startBoard.tiles[i];
        if (!(now == lastRest.tiles[i])) return false;
    }
    return true;
}

// The reverse of TileAt: from cell coordinates to the world position of the tile's centre.
Vec2 TileBoard::CentreOf(const ep1::Tile& tile) const {
    const LevelUnits units{placement.mapWidth, placement.mapHeight};
    const bool horizontal = tile.axis == ep1::Axis::Horizontal;
    const Vec2 size{(horizontal ? static_cast<float>(tile.length) : 1.0f) * kCell, (horizontal ? 1.0f : static_cast<float>(tile.length)) * kCell};
    return units.ToWorld(Vec2{placement.left + static_cast<float>(tile.x) * kCell, placement.top + static_cast<float>(tile.y) * kCell} + size * 0.5f);
}

bool TileBoard::AnyTileMoving() const {
    // An undo counts as movement, which holds off hints, a second undo and the recording in
    // Update.
    if (IsUndoing()) return true;
    return std::any_of(tiles.begin(), tiles.end(), [](const Ref<GameObject>& t) { return Moving(t.Get()); });
}

bool TileBoard::StillSinceLastLook() const {
    if (!stillKnown || stillVersions.size() != tiles.size()) return false;
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        const GameObject* obj = tiles[i].Get();
        // A transform's version is bumped by every change of it or of a parent, and never is 0.
        if ((obj ? obj->transform.version + 1 : 0) != stillVersions[i]) return false;
    }
    return true;
}

void TileBoard::RememberStill() {
    stillVersions.resize(tiles.size());
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        const GameObject* obj = tiles[i].Get();
        // The version is stored plus one so that 0 can mean a missing object.
        stillVersions[i] = obj ? obj->transform.version + 1 : 0;
    }
    stillKnown = true;
}

void TileBoard::Update() {
    // Most frames no tile has been moved since the board was last found still as it rested, and
    // then it still is, whether a tile is held or not.
    if (StillSinceLastLook()) return;
    // A move is recorded only once all tiles rest, so the cells crossed on the way leave no
    // entries.
    if (AnyTileMoving()) return;
    if (StillAsLastRest()) {
        RememberStill();
        return;
    }
    stillKnown = false;
    // If tile 2 goes from x = 1 to x = 4, the entry pushed is index 2 with x = 1, the place an
    // undo returns it to.
    const ep1::Board now = Current();
    if (now == lastRest) return;
    // Tiles move one at a time; whichever rests elsewhere than before made the move.
    for (std::size_t i = 0; i < now.tiles.size(); ++i)
        if (!(now.tiles[i] == lastRest.tiles[i])) moves.push_back({static_cast<int>(i), lastRest.tiles[i]});
    lastRest = now;
}

void TileBoard::UndoMove() {
    if (moves.empty() || AnyTileMoving() || !RedButton::isCounting) {
        Log::Info("Nothing to take back now");
        return;
    }
    const PastMove last = moves.back();
    moves.pop_back();
    GameObject* tile = tiles[static_cast<std::size_t>(last.tile)].Get();
    auto* body = tile ? tile->GetComponent<Rigidbody2D>() : nullptr;
    if (!body) return;
    undoTile = last.tile;
    undoTarget = CentreOf(last.before);
    // A static body doesn't move by velocity, so the tile must be dynamic for FixedUpdate to drive
    // it.
    body->SetBodyType(BodyType::Dynamic);
}

void TileBoard::FixedUpdate() {
    if (!IsUndoing()) return;
    GameObject* tile = tiles[static_cast<std::size_t>(undoTile)].Get();
    auto* body = tile ? tile->GetComponent<Rigidbody2D>() : nullptr;
    if (!body) {
        undoTile = -1;
        return;
    }
    const Vec2 gap = undoTarget - tile->transform.Position();
    const float distance = gap.Length();
    if (distance < kThere) {
        FinishUndo();
        return;
    }
    // Distance over step time is the speed that arrives exactly: 0.1 units left with a 0.02 s step
    // caps it at 5 units a second.
    const float dt = Time::fixedDeltaTime;
    // Fast from afar, never slower than the least speed, and no overshoot in one step.
    const float speed = std::min(std::max(distance * glideGain, glideMinSpeed), distance / dt);
    body->SetVelocity(gap.Normalized() * speed);
}

void TileBoard::FinishUndo() {
    GameObject* tile = tiles[static_cast<std::size_t>(undoTile)].Get();
    if (auto* body = tile ? tile->GetComponent<Rigidbody2D>() : nullptr) {
        body->SetVelocity({});
        body->SetBodyType(BodyType::Static);
        // Closes the last gap, under 0.001 units, so the tile sits exactly on its cells.
        tile->transform.SetPosition(undoTarget);
    }
    undoTile = -1;
    // Without this, Update would see the returned tile as a new move and push it onto the stack.
    lastRest = Current();
    stillKnown = false;
}

} // namespace mz
