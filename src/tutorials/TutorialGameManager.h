#pragma once
// The launcher of the episode-2 tutorial: the levels' launcher (same force, same preview), armed
// by the tutorial's throw button; at the press it swaps the throw hints, and a throw leaves the
// drag stops alone.
#include "levels/episode2/GameManager.h"

namespace mz {

class TutorialBall;

class TutorialGameManager : public GameManager {
public:
    Ref<GameObject> blackCoverBackground;
    Ref<GameObject> pointReleaseText;
    Ref<GameObject> dragDownThrowText;

protected:
    // The throw button sets the aim.
    bool AimsAtStart() const override { return false; }
    void OnPress() override;
    bool StopsDragColliders() const override { return false; }
};

} // namespace mz
