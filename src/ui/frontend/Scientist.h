#pragma once
// The script of "Story 1": the scientist shakes a test tube, it bursts with sparks and smoke, the
// camera shakes, a virus escapes in green smoke and the scientist panics; then "Story 2" follows.
#include "platform/anim/Animator.h"
#include "ui/frontend/StoryScript.h"

namespace mz {

class Scientist : public StoryScript {
public:
    Ref<GameObject> tubeSparkEffect;
    Ref<GameObject> tubeSmokeEffect;
    Ref<GameObject> greenSmokeEffect;
    Ref<GameObject> scientistChat;
    Ref<GameObject> transitionExit;
    Ref<GameObject> transitionEffect;
    // Found when the scene starts: the objects tagged "MainCamera" and "Player".
    Ref<Animator> camAnim;
    Ref<Animator> scientistAnim;

    void Start() override;

protected:
    void Step() override;
};

} // namespace mz
