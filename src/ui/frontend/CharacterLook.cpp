/*
 * Rebuilds the pose of a body picture each frame from animation flags. Start stores the resting
 * sprite, position and rotation; LateUpdate sums the offsets and angles of the flags that are on
 * and adds them to the stored values, so movements can overlap and none of them builds up over
 * time.
 */
#include "ui/frontend/CharacterLook.h"

#include <cmath>

#include "platform/anim/Animator.h"
#include "platform/core/Time.h"
#include "platform/render/SpriteRenderer.h"

namespace mz {
namespace {
constexpr float twoPi = 6.2831853f;
} // namespace

void CharacterLook::Start() {
    if (auto* sprite = GetComponent<SpriteRenderer>()) standSprite = sprite->sprite;
    basePosition = transform().LocalPosition();
    baseRotation = transform().LocalRotation();
}

void CharacterLook::LateUpdate() {
    clock += Time::deltaTime;
    const Animator* anim = nullptr;
    // Takes the nearest Animator, from this object upwards; with none found, each flag reads false
    // and only the breath remains.
    for (GameObject* o = gameObject; o && !anim; o = o->Parent()) anim = o->GetComponent<Animator>();
    auto flag = [&](const char* name) { return anim && anim->GetBool(name); };

    Vec2 offset{};
    float angle = 0.0f;
    Color tint{};
    if (flag("isMoving")) {
        // The absolute value turns 3 swings a second into 6 hops that never go below the resting
        // height; at height 1.5 the peak is 0.06 units.
        offset.y += std::fabs(std::sin(clock * twoPi * 3.0f)) * height * 0.04f;
        angle += std::sin(clock * twoPi * 3.0f) * 2.0f;
    }
    if (flag("isShakingTube")) angle += std::sin(clock * twoPi * 9.0f) * 4.0f;
    if (flag("isHurt")) {
        offset.x -= height * 0.05f;
        angle += 6.0f;
        tint = {255, 190, 190, 255};
    }
    if (flag("isPanic")) {
        angle += std::sin(clock * twoPi * 4.0f) * 6.0f;
        offset.y += std::fabs(std::sin(clock * twoPi * 2.0f)) * height * 0.06f;
    }
    if (flag("isSpeaking")) offset.y += std::sin(clock * twoPi * 2.5f) * height * 0.012f;

    // Alive while standing: a slow breath lifts the chest (the body grows a little from its feet).
    const float breath = flag("isMoving") ? 0.0f : 0.006f * (1.0f - std::cos(clock * twoPi / 2.8f));
    // The breath adds between 0 and 0.012 to the vertical scale over 2.8 s and is 0 while walking.
    transform().SetLocalScale({1.0f, 1.0f + breath});
    transform().SetLocalPosition(basePosition + offset);
    transform().SetLocalRotation(baseRotation + angle);
    if (auto* sprite = GetComponent<SpriteRenderer>()) {
        sprite->color = tint;
        if (!walkSprite1.empty() && !walkSprite2.empty()) {
            const bool walking = flag("isMoving");
            // With steps of 0.15 s the clock wraps at 0.3: a remainder of 0.1 picks the first
            // picture, 0.2 the second.
            const bool first = std::fmod(clock, 2.0f * stepSeconds) < stepSeconds;
            sprite->sprite = walking ? (first ? walkSprite1 : walkSprite2) : standSprite;
        }
    }
}

} // namespace mz
