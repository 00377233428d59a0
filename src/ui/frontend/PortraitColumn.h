#pragma once
// The landscape layout of the game's portrait screens. On a screen wider than 9:16 (a desktop
// window, a landscape monitor) the portrait play area is a centred column of the reference's shape
// and the room beside it is side art; on a portrait screen everything stays as it was.
//
// PortraitColumn::Wide() says which layout applies. ColumnFit, put on an element, lays it over the
// column while the screen is wide and over its whole parent otherwise: the parent of the corner
// buttons and the HUD, so that they sit against the play area. BackdropFit, put on a screen's
// backdrop picture, shows the picture whole in the column beside its side art while the screen is
// wide, and covering the screen (cropped to its shape) otherwise.
#include <vector>

#include "platform/core/GameObject.h"

namespace mz {

class PortraitColumn {
public:
    // Wider than the reference's 9:16 by more than 2 %.
    static bool Wide();
};

class ColumnFit : public Component {
public:
    void Awake() override { LateUpdate(); }
    void LateUpdate() override;
};

class BackdropFit : public Component {
public:
    // The side art beside the column, shown only while the screen is wide.
    std::vector<Ref<GameObject>> sides;

    void Awake() override { LateUpdate(); }
    void LateUpdate() override;
};

} // namespace mz
