#pragma once
// A spring pad: an object tagged "Red Tile" that enters it is kicked sideways once, the pad
// bounces ("isSpring" for 0.25 s) and the camera shakes.
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"

namespace mz {

class PushCollider : public Component {
public:
    // The sideways force, mass · world units per second squared; positive pushes to world +x.
    float springforce = 300.0f;

    void Start() override;
    void OnTriggerEnter2D(Collider2D* other) override;

private:
    Sequence SpringPlatformFalse();
    Sequence camShakeExit();
    Ref<Animator> camAnim;
    Ref<Animator> springAnim;
};

} // namespace mz
