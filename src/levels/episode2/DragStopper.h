#pragma once
// Switches a group of edge colliders (the drag colliders: stops that hold the sliding platforms in
// their lanes) off while DragStopper::stopAllDragColliders is true, so a thrown ball and a falling
// box pass where the platforms are stopped otherwise.
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/ProcessFlags.h"

namespace mz {

class DragStopper : public Component {
public:
    // The edge colliders listed by every DragStopper are switched off while this is true.
    MZ_LEVEL_FLAG(DragStopper, stopAllDragColliders, false);
    // Objects that each carry an edge collider.
    std::vector<Ref<GameObject>> dragColliders;

    void Update() override;
};

} // namespace mz
