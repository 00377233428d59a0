#pragma once
// The flow of the episode-3 tutorial: the start panel, then the dark backdrop with the rope, the
// face shield and the worker drawn in front of it and the hint to cut the rope; the pause panel
// and skip control shared by every tutorial. It ends in "LevelSelectionEP3".
#include "tutorials/TutorialFlow.h"

namespace mz {

class EP3TutorialStart : public TutorialFlow {
public:
    // Drawing orders in front of the backdrop: the rope and the worker, the shield over them.
    static constexpr int taughtOrder = 12;
    static constexpr int shieldOrder = 13;

    Ref<GameObject> loadStartPlayUI;
    Ref<GameObject> startHereText;
    Ref<GameObject> tapRopeText;
    Ref<GameObject> tutorialBackground;
    Ref<GameObject> rope;
    Ref<GameObject> faceShield;
    Ref<GameObject> player;

    EP3TutorialStart();

    // Bound to the play control of the start panel.
    void PlayStart();
};

} // namespace mz
