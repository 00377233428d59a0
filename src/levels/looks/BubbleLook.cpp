#include "levels/looks/BubbleLook.h"

#include <cmath>

#include "platform/core/Time.h"

namespace mz {
namespace {
// std::fmod(x, 1.0f) to the bit, without its call for the clocks' usual values.
float Fraction(float x) {
    if (x >= 0.0f && x < 2147483648.0f) return x - static_cast<float>(static_cast<int>(x));
    return std::fmod(x, 1.0f);
}
} // namespace

void BubbleLook::Awake() {
    alpha.Capture(gameObject);
    base = transform().LocalPosition();
}

void BubbleLook::LateUpdate() {
    clock += Time::deltaTime;
    if (period <= 0.0f) return;
    const float f = Fraction(clock / period + phase);
    transform().SetLocalPosition({base.x + sway * std::sin(f * 12.566f), base.y + rise * f});
    alpha.Apply(gameObject, std::sin(f * 3.14159265f));
}

} // namespace mz
