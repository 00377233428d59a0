#pragma once
// The episode-3 worker's look from his flags: wearing the shield ("isGettingFS", thumb up with
// "isThumbsUp"), angry ("isAngry"), walking off ("isPanicExit"), in a panic ("isPanic").
#include <string>

#include "levels/looks/LevelCharacterLook.h"

namespace mz {

class ShieldWorkerLook : public LevelCharacterLook {
public:
    // The normal head over the body; seen only with the plain pose, whose head it matches.
    Ref<SpriteRenderer> head;
    void LateUpdate() override;
};

} // namespace mz
