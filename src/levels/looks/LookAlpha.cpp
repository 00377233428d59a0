#include "levels/looks/LookAlpha.h"

#include <algorithm>
#include <cmath>

#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Graphic.h"

namespace mz {
namespace {
Color* DrawnColor(GameObject* obj) {
    if (!obj) return nullptr;
    if (auto* sprite = obj->GetComponent<SpriteRenderer>()) return &sprite->color;
    if (auto* graphic = obj->GetComponent<Graphic>()) return &graphic->color;
    return nullptr;
}
} // namespace

void LookAlpha::Capture(GameObject* obj) {
    if (captured) return;
    if (Color* c = DrawnColor(obj)) full = c->a;
    captured = true;
}

void LookAlpha::Apply(GameObject* obj, float fraction) const {
    if (Color* c = DrawnColor(obj)) {
        const float f = std::clamp(fraction, 0.0f, 1.0f);
        const float a = static_cast<float>(full) * f;
        // Rounded half away from zero, as std::lround does, without its call: a is 0 to 255 (or
        // not a number, which draws nothing), and a + 0.5 is exact in double precision.
        c->a = a >= 0.0f ? static_cast<std::uint8_t>(static_cast<int>(static_cast<double>(a) + 0.5)) : std::uint8_t{0};
    }
}

} // namespace mz
