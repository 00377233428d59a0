#pragma once
// Draws its object's picture only while another object is shown: a world hint (an arrow over a
// piece) that comes and goes with the interface hint it belongs to.
#include "platform/core/GameObject.h"

namespace mz {

class ShownWith : public Component {
public:
    Ref<GameObject> leader;

    void LateUpdate() override;
};

} // namespace mz
