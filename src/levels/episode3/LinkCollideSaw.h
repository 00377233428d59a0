#pragma once
// The cutting edge of a saw: a rope link that enters it is destroyed, with the rope-wreck effect,
// whatever the state of the level.
#include "platform/core/GameObject.h"

namespace mz {

class LinkCollideSaw : public Component {
public:
    Prefab RopeWreckEffect;

    void OnTriggerEnter2D(Collider2D* other) override;
};

} // namespace mz
