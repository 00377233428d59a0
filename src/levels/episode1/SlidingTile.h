#pragma once
// A tile the player slides with a finger: pressed or dragged it becomes a dynamic body that the
// physics pushes towards the finger (gain 15 per second) while its kind's switch lets it, keeping
// the offset between the finger and the tile from the moment of the press. Let go, it glides on,
// still by velocity, to the whole cell nearest to where the finger was taking it (or, when a wall
// or another tile stops it first, to the whole cell where it stopped) and rests there as a static
// body. Drag and DragVertical share this, each with its own switch; the level scene holds each
// tile to its axis.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace mz {

class Rigidbody2D;

class SlidingTile : public Component {
public:
    static constexpr float followGain = 15.0f; // per second
    // The least speed of the glide onto a cell, cells per second, so it ends in a few steps.
    static constexpr float settleMinSpeed = 2.0f;

    void Start() override;
    void FixedUpdate() override;
    void OnMouseDown() override;
    void OnMouseDrag() override;
    void OnMouseUp() override;

    bool IsBeingHeld() const { return isBeingHeld; }
    // True from the release until the tile rests on its cell.
    bool IsSettling() const { return phase != Phase::Resting; }
    // The whole cell (the tile's centre on it, world units) nearest to this point along the tile's
    // cells: its start position plus whole cells.
    Vec2 NearestCell(Vec2 point) const;

protected:
    explicit SlidingTile(bool& kindSwitch) : followSwitch(kindSwitch) {}
    // A tile that counts as held until its first release (a resting tile is static, so this moves
    // nothing by itself).
    SlidingTile(bool& kindSwitch, bool heldAtStart) : followSwitch(kindSwitch), isBeingHeld(heldAtStart) {}

private:
    enum class Phase { Resting, Gliding, Landing };

    void Hold();
    Vec2 FingerInWorld() const;
    void Glide();
    void Rest();

    bool& followSwitch;
    bool isBeingHeld = false;
    Rigidbody2D* r = nullptr;
    Vec2 home;              // start position, world units: the origin of the tile's cells
    Vec2 grabOffset;        // finger minus tile centre at the press, world units
    Phase phase = Phase::Resting;
    Vec2 settleTarget;      // the cell the tile glides to, world units
    Vec2 lastPosition;      // position at the previous glide step, world units
    float expectedStep = 0.0f; // how far the previous glide step should have carried it, world units
    int landingSteps = 0;   // steps left at the cell as a dynamic body, so touching contacts begin
};

} // namespace mz
