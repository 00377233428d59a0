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
    if (thumbsUp) {
        pose = thumbsUpSprite;
    } else if (fleeing && moved) {
        const bool first = std::fmod(clock, 2.0f * walkFrameSeconds) < walkFrameSeconds;
        pose = first ? walkSprite1 : walkSprite2;
        lift = first ? bobHeight : 0.0f;
    } else if (fleeing) {
        pose = standSprite;
    } else if (panic) {
        pose = panicSprite;
        lean = panicLean * std::sin(clock * panicSpeed);
    } else {
        pose = standSprite;
    }
    sprite->sprite = pose;
    sprite->transform().SetLocalPosition({0.0f, lift});
    sprite->transform().SetLocalRotation(lean);
}

} // namespace mz
