#pragma once
// How a story character moves by its animation flags: a walking bob, shaking the test tube, a hurt
// recoil with a red flush, a panicked wobble and a gentle nod while speaking; standing, a slow
// breath. It moves and turns
// its own object (the body picture) under the object that carries the Animator, so a script can
// move the character without the look fighting it.
#include "platform/core/GameObject.h"

namespace mz {

class CharacterLook : public Component {
public:
    // Reference height of the body, world units, for the size of the bob.
    float height = 1.5f;

    void Start() override;
    void LateUpdate() override;

private:
    Vec2 basePosition{};
    float baseRotation = 0.0f;
    float clock = 0.0f;
};

} // namespace mz
