/*
 * Drives rotation and scale from one clock, with the squash running at twice the sway's rate.
 */
#include "levels/looks/VirusWobbleLook.h"

#include <cmath>

#include "platform/core/Time.h"

namespace mz {

void VirusWobbleLook::Awake() { baseScale = transform().LocalScale(); }

void VirusWobbleLook::LateUpdate() {
    clock += Time::deltaTime;
    if (period <= 0.0f) return;
    const float a = clock / period * 6.2831853f;
    transform().SetLocalRotation(sway * std::sin(a));
    const float k = squash * std::sin(a * 2.0f);
    // Opposite signs: at k = 0.06 the body is 1.06 times as wide and 0.94 times as high.
    transform().SetLocalScale({baseScale.x * (1.0f + k), baseScale.y * (1.0f - k)});
}

} // namespace mz
