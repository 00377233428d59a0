#pragma once
// A metal cradle that rings and shakes the camera when a ball hits it.
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"

namespace mz {

class WeightHolderCollider : public Component {
public:
    void Start() override;
    void OnCollisionEnter2D(const Collision2D& collision) override;

private:
    Sequence camShakeExit();
    Ref<Animator> camAnim;
};

} // namespace mz
