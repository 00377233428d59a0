#pragma once
// The episode-2 level controller, carried by the face-mask box: the level is won when the box
// reaches the sneezing character, and lost when the box falls to the floor, breaks or time runs out.
#include "platform/core/Component.h"

namespace mz {

class FaceMaskBox : public Component {
public:
    // The box has reached the sneezing character (the level is won).
    static inline bool collideWithFMB = false;
    // The level has ended: the episode-2 pause menu neither opens nor closes.
    static inline bool disablePausing = false;
};

} // namespace mz
