#pragma once
// The face shield of the episode-3 tutorial: when it reaches the worker it vanishes onto him, the
// cutter closes, the congratulation shows, and 5 s later the episode-3 level selection opens. No
// countdown, no score, no floor or saw rule: the tutorial cannot be lost.
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"

namespace mz {

class TutorialFaceShield : public Component {
public:
    Ref<GameObject> congratsText;
    Ref<GameObject> exitTransitionEffect;
    Ref<GameObject> playerChat;

    void Start() override;
    void OnCollisionEnter2D(const Collision2D& collision) override;

    bool Delivered() const { return delivered; }

private:
    Sequence WaitTutorialComplete();

    Ref<Animator> playerAnimator;
    bool delivered = false;
};

} // namespace mz
