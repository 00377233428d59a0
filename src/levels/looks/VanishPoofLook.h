#pragma once
// Shows a farewell effect where something vanished: while the watched object lives the effect
// follows its position; once the object is gone (the virus washed away) the effect is shown there.
#include "platform/core/GameObject.h"

namespace mz {

class VanishPoofLook : public Component {
public:
    Ref<GameObject> watched;
    // Hidden until the watched object is gone.
    Ref<GameObject> poof;

    void LateUpdate() override;
    bool Shown() const { return shown; }

private:
    bool shown = false;
};

} // namespace mz
