#pragma once
// A layer that gets the pointer before the world does (the user-interface canvas). A layer that
// takes the press keeps the pointer until it is released.
#include "platform/core/Math.h"

namespace mz {

class PointerLayer {
public:
    virtual ~PointerLayer() = default;
    // Returns true when the layer takes this press.
    virtual bool PointerDown(Vec2 screen) = 0;
    virtual void PointerHeld(Vec2 screen) = 0;
    virtual void PointerUp(Vec2 screen) = 0;
};

} // namespace mz
