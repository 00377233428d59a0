#include "levels/episode2/ThrowerLook.h"

#include <cmath>

#include "platform/core/Time.h"

namespace mz {

void ThrowerLook::Start() {
    animator = GetComponent<Animator>();
    lastPosition = transform().Position();
}

void ThrowerLook::LateUpdate() {
    SpriteRenderer* sprite = body.Get();
    if (!sprite) return;
    clock += Time::deltaTime;
    const Vec2 now = transform().Position();
    const bool moved = Vec2::Distance(now, lastPosition) > 1e-5f;
    lastPosition = now;
    auto flag = [this](const char* name) { return animator && animator->GetBool(name); };
    float lean = 0.0f;
    float lift = 0.0f;
    if (flag("isThumbsUp")) {
        pose = thumbsUpSprite;
    } else if (flag("isPanicExit") && moved) {
        const bool first = std::fmod(clock, 2.0f * walkFrameSeconds) < walkFrameSeconds;
        pose = first ? walkSprite1 : walkSprite2;
        lift = first ? bobHeight : 0.0f;
    } else if (flag("isAiming")) {
        pose = aimSprite;
    } else if (flag("isAngry")) {
        pose = angrySprite;
    } else if (flag("isPanic")) {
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
