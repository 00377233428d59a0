#pragma once
// The level camera's shake: for as long as the camera's animation flag "isShake" is true the camera
// is offset a little around where it stood, and it is put back when the flag clears. The offsets
// follow a fixed pattern, so a replayed level shakes the same way.
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"

namespace mz {

class ShakeLook : public Component {
public:
    // Largest offset on each axis, world units.
    float amplitude = 0.08f;
    // Radians per second of the fastest wobble.
    float speed = 55.0f;

    void Start() override;
    void LateUpdate() override;
    bool Shaking() const { return shaking; }

private:
    Ref<Animator> animator;
    Vec2 restPosition{};
    float clock = 0.0f;
    bool shaking = false;
};

} // namespace mz
