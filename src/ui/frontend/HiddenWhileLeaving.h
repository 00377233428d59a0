#pragma once
// Hides a control once the screen has begun to change scene, so that the exit wipe covers the
// whole screen (a story's pause button would otherwise stay on top of its board's wipe). It sits
// on an object of its own, so it keeps watching while the control is hidden.
#include "platform/core/GameObject.h"

namespace mz {

class HiddenWhileLeaving : public Component {
public:
    Ref<GameObject> target;

    void LateUpdate() override;
};

} // namespace mz
