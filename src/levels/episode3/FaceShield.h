#pragma once
// The episode-3 level controller, carried by the face shield: the level is won when the shield
// reaches the player character and lost at a floor or saw contact or when time runs out.
#include "platform/core/Component.h"

namespace mz {

class FaceShield : public Component {
public:
    // The level is lost; the sneezing character's game-over walk runs.
    static inline bool gameOverEP3 = false;
    // The level has ended: the episode-3 pause menu neither opens nor closes.
    static inline bool disablePausing = false;
};

} // namespace mz
