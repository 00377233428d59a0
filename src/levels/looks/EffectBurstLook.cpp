/*
 * Grows and fades the object over `life` seconds, restarting on each enable. Pose derives both
 * from the clock.
 */
#include "levels/looks/EffectBurstLook.h"

#include <algorithm>

#include "platform/core/Time.h"

namespace mz {

void EffectBurstLook::Awake() { alpha.Capture(gameObject); }

void EffectBurstLook::OnEnable() {
    clock = 0.0f;
    // Posed at once, so the object does not keep the size and alpha its last run ended with.
    Pose();
}

void EffectBurstLook::LateUpdate() {
    clock += Time::deltaTime;
    Pose();
}

void EffectBurstLook::Pose() {
    const float t = life > 0.0f ? std::clamp(clock / life, 0.0f, 1.0f) : 1.0f;
    // Quick growth that eases out.
    const float grow = 1.0f - (1.0f - t) * (1.0f - t);
    const float s = startScale + (endScale - startScale) * grow;
    transform().SetLocalScale({s, s});
    // With fadeFrom 0.4, t = 0.7 gives 1 - 0.3 / 0.6 = 0.5.
    const float fade = t <= fadeFrom ? 1.0f : 1.0f - (t - fadeFrom) / std::max(1.0f - fadeFrom, 0.001f);
    alpha.Apply(gameObject, fade);
}

} // namespace mz
