#pragma once
// A tile that slides up and down: it follows the finger while DragVertical::disableVTiles is true.
#include "levels/episode1/SlidingTile.h"
#include "platform/core/ProcessFlags.h"

namespace mz {

class DragVertical : public SlidingTile {
public:
    // Despite the name, true lets the up-and-down tiles follow the finger.
    MZ_LEVEL_FLAG(DragVertical, disableVTiles, false);
    DragVertical() : SlidingTile(disableVTiles) {}
    bool isBeingHeldV() const { return IsBeingHeld(); }
};

} // namespace mz
