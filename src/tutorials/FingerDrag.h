#pragma once
// The finger hint of the tutorials: a picture of a finger that glides after the player's touch.
// While a touch is held it is shown about 0.01 s after the touch began, in its resting pose, and
// in its pressing pose about 0.3 s later; when the touch ends it stops and vanishes. Its own body
// moves it by velocity: towards the touch point at up to moveSpeed, slowing as it closes in,
// because the touch point lies in the camera's plane, depth units in front of the finger.
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"

namespace mz {

class Rigidbody2D;
class SpriteRenderer;

class FingerDrag : public Component {
public:
    // Sprite names of the resting and the pressing pose.
    std::string finger1 = "finger_hint";
    std::string finger2 = "finger_hint_press";
    // World units between the camera's plane and the finger's.
    float depth = 10.0f;

    void Start() override;
    void Update() override;

    Vec2 Direction() const { return direction; }

private:
    Sequence ShowFinger();

    Vec2 mousePosition{};
    Ref<Rigidbody2D> rb;
    Ref<SpriteRenderer> sprite;
    Vec2 direction{};
    float moveSpeed = 100.0f; // world units per second
};

} // namespace mz
