#pragma once
// What the looks of the levels' characters share: the body picture each poses, the character's
// animation flags it reads, its own clock, and how far the character moved since the last frame.
// Each character's look (the thrower, the worker with his shield, the sneezers) picks its pose
// from its flags in LateUpdate and shows it through Show.
#include <string>

#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/render/SpriteRenderer.h"

namespace mz {

class LevelCharacterLook : public Component {
public:
    // The body picture, on a child object whose origin is the character's feet.
    Ref<SpriteRenderer> body;

    void Start() override;
    // The pose shown in the last frame (a sprite name).
    const std::string& Pose() const { return pose; }

protected:
    // A frame's first step: the clock runs on and the move since the last frame is measured;
    // false when there is no body to pose (nothing else is done then).
    bool Step();
    // Whether the character moved since the last frame.
    bool Moved() const { return Vec2::Distance(position, lastPosition) > 1e-5f; }
    // How far it moved along x since the last frame, world units.
    float MovedX() const { return position.x - lastPosition.x; }
    bool Flag(const char* name) const { return animator && animator->GetBool(name); }
    // Of two frames shown in turn for `seconds` each, whether the first shows now.
    bool FirstOfTwo(float seconds) const;
    // Shows the pose, the body raised by `lift` world units above the feet.
    void Show(const std::string& name, float lift);

    Ref<Animator> animator;
    std::string pose;
    float clock = 0.0f;

private:
    Vec2 position{};
    Vec2 lastPosition{};
};

} // namespace mz
