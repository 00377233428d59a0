#pragma once
// The episode-1 level controller: it runs the level countdown, wins the level when the red tile
// reaches the red button, ends it in a game over when time runs out, and scores the win.
#include "platform/core/Component.h"

namespace mz {

class RedButton : public Component {
public:
    // The episode-1 level countdown runs.
    static inline bool isCounting = false;
    // The level has ended: the episode-1 pause menu neither opens nor closes.
    static inline bool disablePausing = false;
};

} // namespace mz
