/*
 * Picks a pose from the flags each frame, then writes sprite, position, rotation and scale to the
 * body in one place. Thumbs up beats fleeing and fleeing beats panic, so the order of the tests
 * matters when several flags are true. Wobble, running frames, breath and blinks share one clock,
 * which stands still while there is no body.
 */
#include "levels/looks/WorkerLook.h"

#include <cmath>

#include "platform/core/Time.h"

namespace mz {

void WorkerLook::Start() {
    animator = GetComponent<Animator>();
    lastPosition = transform().Position();
}

void WorkerLook::LateUpdate() {
    SpriteRenderer* sprite = body.Get();
    if (!sprite) return;
    clock += Time::deltaTime;
    const Vec2 now = transform().Position();
    const bool moved = Vec2::Distance(now, lastPosition) > 1e-5f;
    lastPosition = now;
    const bool thumbsUp = animator && animator->GetBool("isThumbsUp");
    const bool fleeing = animator && animator->GetBool("isPanicExit");
    const bool panic = animator && animator->GetBool("isPanic");

    float lean = 0.0f;
    float lift = 0.0f;
    float breath = breathSeconds;
    bool eyesOpen = true;
    if (thumbsUp) {
        pose = thumbsUpSprite;
        eyesOpen = false; // a happy face with its own eyes
    } else if (fleeing && moved) {
        // With 0.15 s frames the cycle is 0.30 s: at clock 0.40 the remainder is 0.10, so the
        // first frame shows.
        const bool first = std::fmod(clock, 2.0f * walkFrameSeconds) < walkFrameSeconds;
        pose = first ? runSprite1 : runSprite2;
        lift = first ? bobHeight : 0.0f;
        // Into the direction of the run (he runs to the right: a clockwise lean).
        lean = now.x >= runFrom ? -runLean : runLean;
        breath = 0.0f;
    } else if (fleeing) {
        pose = standSprite;
    } else if (panic) {
        pose = panicSprite;
        lean = panicLean * std::sin(clock * panicSpeed);
        breath = panicBreathSeconds;
    } else {
        pose = standSprite;
    }
    // Follows him until he runs, then stays put, so the lean compares his x with where the run
    // began.
    if (!fleeing || !moved) runFrom = now.x;
    const float rise = breath > 0.0f ? breathDepth * 0.5f * (1.0f - std::cos(clock * 6.2831853f / breath)) : 0.0f;
    sprite->sprite = pose;
    sprite->transform().SetLocalPosition({0.0f, lift});
    sprite->transform().SetLocalRotation(lean);
    sprite->transform().SetLocalScale({1.0f, 1.0f + rise});
    if (SpriteRenderer* lids = blink.Get()) {
        // With the defaults the first blink comes at clock 1.5, when clock plus phase reaches 3.2.
        const bool shut = eyesOpen && std::fmod(clock + blinkPhase, blinkEvery) < blinkSeconds;
        lids->SetEnabled(shut);
    }
}

} // namespace mz
