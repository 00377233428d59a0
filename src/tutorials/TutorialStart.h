#pragma once
// The flow of the episode-1 tutorial: the start panel, then the dimming cover over the board with
// only the red tile raised above it and the first hint, and the pause panel and skip control
// shared by every tutorial. It ends in "LevelSelectionEP1".
#include "tutorials/TutorialFlow.h"

namespace mz {

class TutorialStart : public TutorialFlow {
public:
    Ref<GameObject> loadStartPlayUI;
    Ref<GameObject> startPanelBoard;
    Ref<GameObject> tutprialBackground;
    Ref<GameObject> TileRed;
    Ref<GameObject> TileRedAnim;
    Ref<GameObject> TileRedText;

    TutorialStart();

    // Bound to the start panel's play control.
    void PlayStart();
};

} // namespace mz
