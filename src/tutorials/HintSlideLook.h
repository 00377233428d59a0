#pragma once
// The animated hint of a tutorial step: its object glides again and again from where it was
// placed a distance along a direction (the way the player should drag), fading out at the end of
// each pass.
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"

namespace mz {

class SpriteRenderer;

class HintSlideLook : public Component {
public:
    // Unit vector of the move shown, and how far one pass goes (world units).
    Vec2 direction{1.0f, 0.0f};
    float distance = 0.6f;
    // Seconds of one pass.
    float period = 1.1f;

    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;

private:
    Vec2 home{};
    bool placed = false;
    float clock = 0.0f; // seconds of scaled time
};

} // namespace mz
