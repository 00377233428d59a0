#pragma once
// The lab worker's look, driven by the worker's animation flags every frame: standing, arms up and
// wobbling while "isPanic", thumb up once "isThumbsUp", and walking (two frames and a bob) while
// "isPanicExit" and the worker is actually moving; he stands again when the walk is over.
// It sits on the worker's object (the one with the Animator) and poses the body sprite below it.
#include <string>

#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/render/SpriteRenderer.h"

namespace mz {

class WorkerLook : public Component {
public:
    // The body picture, on a child object whose origin is the worker's feet.
    Ref<SpriteRenderer> body;
    std::string standSprite = "worker";
    std::string panicSprite = "worker_panic";
    std::string thumbsUpSprite = "worker_thumbs_up";
    std::string walkSprite1 = "worker_walk_1";
    std::string walkSprite2 = "worker_walk_2";
    // Seconds each walk frame shows.
    float walkFrameSeconds = 0.15f;
    // How high the walk bob lifts the body, world units.
    float bobHeight = 0.025f;
    // Largest lean of the panic wobble about the feet, degrees; and its speed, radians per second.
    float panicLean = 4.0f;
    float panicSpeed = 9.0f;

    void Start() override;
    void LateUpdate() override;

    // The pose shown in the last frame (a sprite name).
    const std::string& Pose() const { return pose; }

private:
    Ref<Animator> animator;
    std::string pose;
    float clock = 0.0f;
    Vec2 lastPosition{};
};

} // namespace mz
