#pragma once
// Switches off a set of edge colliders of episode 2 while a throw is under way, so the ball and
// the box pass where the sliding platforms are stopped otherwise.
#include "platform/core/Component.h"

namespace mz {

class DragStopper : public Component {
public:
    // The edge colliders listed by every DragStopper are switched off while this is true.
    static inline bool stopAllDragColliders = false;
};

} // namespace mz
