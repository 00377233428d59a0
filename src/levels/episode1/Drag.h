#pragma once
// A tile that slides sideways: it follows the finger while Drag::disableHTiles is true.
#include "levels/episode1/SlidingTile.h"
#include "platform/core/ProcessFlags.h"

namespace mz {

class Drag : public SlidingTile {
public:
    // Despite the name, true lets the sideways tiles follow the finger.
    MZ_LEVEL_FLAG(Drag, disableHTiles, false);
    Drag() : SlidingTile(disableHTiles) {}
    bool isBeingHeldH() const { return IsBeingHeld(); }
};

} // namespace mz
