/*
 * Moves the object's alpha in a straight line between two values, restarting on each enable and
 * holding the last value afterwards.
 */
#include "levels/looks/FadeLook.h"

#include <algorithm>

#include "platform/core/Time.h"

namespace mz {

void FadeLook::Awake() { alpha.Capture(gameObject); }

void FadeLook::OnEnable() {
    clock = 0.0f;
    alpha.Apply(gameObject, from);
}

// A length of zero or less counts as already over.
float FadeLook::Progress() const { return seconds > 0.0f ? std::clamp(clock / seconds, 0.0f, 1.0f) : 1.0f; }

void FadeLook::LateUpdate() {
    clock += unscaled ? Time::unscaledDeltaTime : Time::deltaTime;
    const float t = Progress();
    alpha.Apply(gameObject, from + (to - from) * t);
}

} // namespace mz
