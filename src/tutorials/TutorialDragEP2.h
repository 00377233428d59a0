#pragma once
// The sliding platform of the episode-2 tutorial: it slides under the finger as the levels'
// platforms do, but frozen by its own switch, which the start button opens; pressing it takes the
// cover and its hint away, and when it reaches its stop ("TileH") it freezes for good and the throw
// step begins.
#include "levels/episode2/EP2DragHorizontal.h"

namespace mz {

class TutorialDragEP2 : public EP2DragHorizontal {
public:
    // The platform is frozen (static, ignoring drags) while true.
    MZ_PROCESS_FLAG(TutorialDragEP2, EP2disablePlatform, true);

    Ref<GameObject> dragPlatformLeft;
    Ref<GameObject> colliderR;
    Ref<GameObject> colliderL;
    Ref<GameObject> throwButton;
    Ref<GameObject> tapThrowButtonText;
    Ref<GameObject> platform;
    Ref<GameObject> platformHorizontal;
    Ref<GameObject> blackCoverBackground;

    TutorialDragEP2() : EP2DragHorizontal(EP2disablePlatform) {}

    void OnMouseDown() override;
    void OnCollisionEnter2D(const Collision2D& collision) override;

protected:
    // No ball to call off: the tutorial's throw comes only after the platform step.
    void WhileFollowing() override {}
};

} // namespace mz
