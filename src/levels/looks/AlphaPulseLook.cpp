/*
 * Moves the object's alpha along a cosine, from `high` on enabling to `low` half a period later; a
 * period of zero or less stops the movement.
 */
#include "levels/looks/AlphaPulseLook.h"

#include <cmath>

#include "platform/core/Time.h"

namespace mz {

void AlphaPulseLook::Awake() { alpha.Capture(gameObject); }

void AlphaPulseLook::OnEnable() {
    clock = 0.0f;
    alpha.Apply(gameObject, high);
}

void AlphaPulseLook::LateUpdate() {
    clock += Time::deltaTime;
    if (period <= 0.0f) return;
    const float wave = 0.5f + 0.5f * std::cos(clock / period * 6.2831853f);
    alpha.Apply(gameObject, low + (high - low) * wave);
}

} // namespace mz
