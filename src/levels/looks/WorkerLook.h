#pragma once
// The lab worker's look, driven by the worker's animation flags every frame: standing, arms up and
// wobbling while "isPanic", thumb up once "isThumbsUp", and the panic run (arms up, two running
// frames, a bob and a lean into the run) while "isPanicExit" and the worker is actually moving; he
// stands again when the run is over. Alive in between: he breathes (a slow rise of the chest,
// quicker in a panic) and blinks every few seconds.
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
    std::string runSprite1 = "worker_run_1";
    std::string runSprite2 = "worker_run_2";
    // Closed eyes in the body's frame, laid over the face for a blink (optional).
    Ref<SpriteRenderer> blink;
    // Seconds between blinks, and how long the eyes stay shut.
    float blinkEvery = 3.2f;
    float blinkSeconds = 0.12f;
    // The breath: how much taller the body grows at the top of a breath (a share of its height),
    // and seconds per breath, calm and in a panic.
    float breathDepth = 0.014f;
    float breathSeconds = 2.6f;
    float panicBreathSeconds = 0.9f;
    // Lean into the run, degrees.
    float runLean = 6.0f;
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
    float runFrom = 0.0f;  // x where the current run began, world units
    float blinkPhase = 1.7f; // seconds, so the first blink is not at once
};

} // namespace mz
