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
        float f = std::clamp(fraction, 0.0f, 1.0f);
        c->a = static_cast<std::uint8_t>(std::lround(static_cast<float>(full) * f));
    }
}

} // namespace mz
