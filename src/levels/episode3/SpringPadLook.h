#pragma once
// The spring pad's picture: squashed while its flag "isSpring" is set.
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/render/SpriteRenderer.h"

namespace mz {

class SpringPadLook : public Component {
public:
    Ref<SpriteRenderer> art;
    void Start() override;
    void LateUpdate() override;

private:
    Ref<Animator> animator;
};

} // namespace mz
