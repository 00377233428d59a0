#pragma once
// The board of an episode-1 level as it stands: reads the tiles' cells from where they rest,
// remembers each move the player made (which tile, and the cells it left), and takes moves back on
// the undo control (`UndoMove`): the last tile that moved glides back, by velocity as tiles move,
// to the cells it left; pressed again, the move before, back to the level's start. No time comes
// back, and an undo is refused while a tile is held or moving.
#include <vector>

#include "levels/format/ep1/Board.h"
#include "levels/format/ep1/BoardReading.h"
#include "platform/core/GameObject.h"

namespace mz {

class TileBoard : public Component {
public:
    static constexpr float glideGain = 15.0f; // per second, as a held tile follows the finger
    static constexpr float glideMinSpeed = 2.0f; // cells per second

    // The board as the level file sets it up, and where it lies in the map.
    ep1::Board startBoard;
    ep1::BoardPlacement placement;
    // The tiles' objects in the board model's order, the red tile first.
    std::vector<Ref<GameObject>> tiles;

    struct PastMove {
        int tile = 0;
        ep1::Tile before; // where it rested before the move
    };

    void Start() override;
    void Update() override;
    void FixedUpdate() override;

    // Where every tile rests now (a moving tile counts at its nearest cells).
    ep1::Board Current() const;
    // A tile held by the finger, gliding or being taken back.
    bool AnyTileMoving() const;
    // The world centre of a tile lying on these cells.
    Vec2 CentreOf(const ep1::Tile& tile) const;
    const std::vector<PastMove>& Moves() const { return moves; }

    // The undo control's handler.
    void UndoMove();
    bool IsUndoing() const { return undoTile >= 0; }

private:
    ep1::Tile TileAt(int index) const;
    // Current() == lastRest, without making the board: most frames nothing has moved.
    bool StillAsLastRest() const;
    void FinishUndo();

    // The tiles' transforms as they stood when the board was last found still as lastRest (0 for a
    // tile gone): while none of them has been touched since, it still is.
    bool StillSinceLastLook() const;
    void RememberStill();

    ep1::Board lastRest;
    std::vector<unsigned long> stillVersions;
    bool stillKnown = false;
    std::vector<PastMove> moves;
    int undoTile = -1;
    Vec2 undoTarget{};
};

} // namespace mz
