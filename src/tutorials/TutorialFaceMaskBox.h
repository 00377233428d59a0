#pragma once
// The face-mask box of the episode-2 tutorial: it hangs from its anchor until the ball hits the
// switch; a box that falls past the sneezing colleague onto the floor hangs again at its start for
// another try, and one that reaches the colleague ends the tutorial: the colleague puts the mask
// on, the thrower gives a thumbs-up, and 5 s later the episode-2 level selection opens. No
// countdown, no score, nothing saved.
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/ProcessFlags.h"

namespace mz {

class TutorialBall;

class TutorialFaceMaskBox : public Component {
public:
    // The box has reached the sneezing colleague.
    MZ_PROCESS_FLAG(TutorialFaceMaskBox, collidedWithFMB, false);
    Ref<GameObject> congratsText;
    Ref<GameObject> FMBText;
    Ref<GameObject> pointReleaseText;
    Ref<GameObject> transitionExitEffect;
    Ref<GameObject> throwButton;

    void Start() override;
    void OnCollisionEnter2D(const Collision2D& collision) override;
    void OnCollisionStay2D(const Collision2D& collision) override;
    void OnTriggerEnter2D(Collider2D* other) override;

    Vec2 StartPosition() const { return FMBcurrentPosition; }

private:
    Sequence Sneeze();
    Sequence HideFaceMaskBox();
    Sequence WaitLoadLevelSelectEP2();

    Ref<TutorialBall> ball;
    Vec2 FMBcurrentPosition{}; // world units
    Ref<Animator> sneezePlayerAnimator;
    Ref<Animator> playerAnimator;
};

} // namespace mz
