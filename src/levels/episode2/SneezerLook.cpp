#include "levels/episode2/SneezerLook.h"

#include <cmath>

#include "platform/core/Time.h"

namespace mz {

void SneezerLook::Start() {
    animator = GetComponent<Animator>();
    lastPosition = transform().Position();
}

void SneezerLook::LateUpdate() {
    SpriteRenderer* sprite = body.Get();
    if (!sprite) return;
    clock += Time::deltaTime;
    const Vec2 now = transform().Position();
    const float dx = now.x - lastPosition.x;
    lastPosition = now;
    auto flag = [this](const char* name) { return animator && animator->GetBool(name); };
    float lift = 0.0f;
    if (flag("isGettingFM")) {
        pose = happySprite;
    } else if (flag("isSneeze")) {
        pose = sneezeSprite;
    } else if (flag("isMove")) {
        const bool up = std::fmod(clock, 2.0f * walkFrameSeconds) < walkFrameSeconds;
        pose = up ? walkSprite : standSprite;
        lift = up ? bobHeight : 0.0f;
        if (std::fabs(dx) > 1e-5f) sprite->flipX = facesLeft ? dx > 0.0f : dx < 0.0f;
    } else {
        pose = standSprite;
    }
    sprite->sprite = pose;
    sprite->transform().SetLocalPosition({0.0f, lift});
}

} // namespace mz
