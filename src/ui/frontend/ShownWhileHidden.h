#pragma once
// Draws its object's picture only while another object is hidden: the open locker behind the
// closed door, whose open door would otherwise stick out beside it.
#include "platform/core/GameObject.h"

namespace mz {

class ShownWhileHidden : public Component {
public:
    Ref<GameObject> other;

    void Start() override { LateUpdate(); }
    void LateUpdate() override;
};

} // namespace mz
