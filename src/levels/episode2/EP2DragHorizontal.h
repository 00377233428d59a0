#pragma once
// A sliding platform of episode 2 that the player drags sideways, frozen while a throw is armed
// or in flight.
#include "platform/core/Component.h"

namespace mz {

class EP2DragHorizontal : public Component {
public:
    // Every sliding platform is frozen (static body) and ignores drags while this is true.
    static inline bool EP2disableHTiles = true;
};

} // namespace mz
