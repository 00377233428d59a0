#pragma once
// Cuts the ropes of episode 3 under the player's finger. In every frame the finger is down, the
// stretch it moved since the last frame is tested: on each rope it crossed, the first link it
// crossed is cut (a finger resting on a link cuts that link), so a quick swipe cuts as surely as a
// slow one. Each cut plays "RopeCutSound", leaves the cut effect and shakes the camera.
#include "platform/anim/Animator.h"
#include "platform/core/ProcessFlags.h"
#include "platform/core/GameObject.h"

namespace mz {

class RopeCutter : public Component {
public:
    // A finger on a rope link cuts nothing while this is true.
    MZ_LEVEL_FLAG(RopeCutter, disableCutting, false);
    Prefab cutEffect;

    void Start() override;
    void Update() override;

    int CutCount() const { return cuts; }

protected:
    // Whether a finger cuts nothing now; the levels' cutter asks disableCutting.
    virtual bool CuttingRefused() const { return RopeCutter::disableCutting; }
    // Runs after each cut, once its sound, effect and shake have started.
    virtual void AfterCut() {}

private:
    void Cut(GameObject* link);
    Sequence camShakeExit();

    Ref<Animator> camAnim;
    bool wasHeld = false;
    Vec2 lastPoint{}; // world units, the finger in the last frame
    int cuts = 0;
};

} // namespace mz
