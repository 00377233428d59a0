#pragma once
// An anchor of episode 2 that moves back and forth and carries the hanging face-mask box.
#include "platform/core/Component.h"

namespace mz {

class MovingAnchor : public Component {
public:
    // Every moving anchor stands still while this is true.
    static inline bool stopMovingAnchor = false;
};

} // namespace mz
