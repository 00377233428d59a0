/*
 * Polls the flag each frame and offsets the object from a rest position taken afresh whenever a
 * shake begins.
 */
#include "levels/looks/ShakeLook.h"

#include <cmath>

#include "platform/core/Time.h"

namespace mz {

void ShakeLook::Start() {
    animator = GetComponent<Animator>();
    restPosition = transform().LocalPosition();
}

void ShakeLook::LateUpdate() {
    const bool wanted = animator && animator->GetBool("isShake");
    if (!wanted) {
        // Put back only on the frame the shake ends, so other code can move the object between
        // shakes.
        if (shaking) transform().SetLocalPosition(restPosition);
        shaking = false;
        return;
    }
    if (!shaking) {
        // Taken before any offset is added, so offsets never pile up.
        restPosition = transform().LocalPosition();
        clock = 0.0f;
        shaking = true;
    }
    clock += Time::deltaTime;
    const Vec2 offset{amplitude * std::sin(clock * speed) * std::cos(clock * speed * 0.37f),
                      amplitude * std::sin(clock * speed * 0.81f + 1.3f)};
    transform().SetLocalPosition(restPosition + offset);
}

} // namespace mz
