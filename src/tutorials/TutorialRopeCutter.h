#pragma once
// The rope cutter of the episode-3 tutorial: it cuts exactly as the levels' cutter does (same
// sound, effect and shake), but asks its own flag, closed until the start panel is pressed and
// again after the success, and after each cut it takes the tutorial's cover and hints away.
#include "levels/episode3/RopeCutter.h"
#include "platform/core/ProcessFlags.h"

namespace mz {

class TutorialRopeCutter : public RopeCutter {
public:
    // A finger on the rope cuts nothing while true.
    MZ_PROCESS_FLAG(TutorialRopeCutter, tutorialDisableCutting, true);

    Ref<GameObject> backgroundBlackCover;
    Ref<GameObject> tapRopeText;
    Ref<GameObject> faceShieldText;

protected:
    bool CuttingRefused() const override { return tutorialDisableCutting; }
    void AfterCut() override;
};

} // namespace mz
