#include "levels/looks/BubbleLook.h"

#include <cmath>

#include "platform/core/Time.h"

namespace mz {

void BubbleLook::Awake() {
    alpha.Capture(gameObject);
    base = transform().LocalPosition();
}

void BubbleLook::LateUpdate() {
    clock += Time::deltaTime;
    if (period <= 0.0f) return;
    const float f = std::fmod(clock / period + phase, 1.0f);
    transform().SetLocalPosition({base.x + sway * std::sin(f * 12.566f), base.y + rise * f});
    alpha.Apply(gameObject, std::sin(f * 3.14159265f));
}

} // namespace mz
