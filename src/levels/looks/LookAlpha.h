#pragma once
// The see-through-ness of whatever an object draws, for the looks that fade things: a world
// sprite or a user-interface picture or label. Each remembers its own full alpha so a fade never
// brightens a part drawn half see-through on purpose.
#include "platform/core/GameObject.h"

namespace mz {

class LookAlpha {
public:
    // Remembers the drawing's alpha as its full value (call once, before the first Apply).
    void Capture(GameObject* obj);
    // Draws at this fraction (0 to 1) of the full alpha.
    void Apply(GameObject* obj, float fraction) const;

private:
    std::uint8_t full = 255;
    bool captured = false;
};

} // namespace mz
