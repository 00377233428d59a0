#pragma once
// Cuts a rope link of episode 3 under the player's finger.
#include "platform/core/Component.h"

namespace mz {

class RopeCutter : public Component {
public:
    // A finger on a rope link cuts nothing while this is true.
    static inline bool disableCutting = false;
};

} // namespace mz
