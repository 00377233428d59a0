#pragma once
// A tile of episode 1 that the player slides along the vertical axis with a finger.
#include "platform/core/Component.h"

namespace mz {

class DragVertical : public Component {
public:
    // Vertical tiles follow the finger while this is true (despite its name, true enables them).
    static inline bool disableVTiles = false;
};

} // namespace mz
