#pragma once
// How a story character moves by its animation flags: a walking bob, shaking the test tube, a hurt
// recoil with a red flush, a panicked wobble and a gentle nod while speaking; standing, a slow
// breath; walking, the steps of its walk cycle when it has one. It moves and turns
// its own object (the body picture) under the object that carries the Animator, so a script can
// move the character without the look fighting it.
#include <string>

#include "platform/core/GameObject.h"

namespace mz {

class CharacterLook : public Component {
public:
    // Reference height of the body, world units, for the size of the bob.
    float height = 1.5f;
    // The two steps of the walk cycle, swapped every `stepSeconds` while "isMoving" (empty: the
    // body keeps its picture and only bobs).
    std::string walkSprite1;
    std::string walkSprite2;
    float stepSeconds = 0.15f;

    void Start() override;
    void LateUpdate() override;

private:
    std::string standSprite;
    Vec2 basePosition{};
    float baseRotation = 0.0f;
    float clock = 0.0f;
};

} // namespace mz
