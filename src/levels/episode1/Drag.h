#pragma once
// A tile of episode 1 that the player slides along the horizontal axis with a finger.
#include "platform/core/Component.h"

namespace mz {

class Drag : public Component {
public:
    // Horizontal tiles follow the finger while this is true (despite its name, true enables them).
    static inline bool disableHTiles = false;
};

} // namespace mz
