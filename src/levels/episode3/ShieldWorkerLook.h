#pragma once
// The episode-3 worker's look from his flags: wearing the shield ("isGettingFS", thumb up with
// "isThumbsUp"), angry ("isAngry"), walking off ("isPanicExit"), in a panic ("isPanic").
#include <string>

#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/render/SpriteRenderer.h"

namespace mz {

class ShieldWorkerLook : public Component {
public:
    Ref<SpriteRenderer> body;
    // The normal head over the body; seen only with the plain pose, whose head it matches.
    Ref<SpriteRenderer> head;
    void Start() override;
    void LateUpdate() override;
    const std::string& Pose() const { return pose; }

private:
    Ref<Animator> animator;
    std::string pose;
    float clock = 0.0f;
    Vec2 lastPosition{};
};

} // namespace mz
