/*
 * Tracks a press as two flags, pressed and over, from which tint and scale are derived on demand,
 * so sliding off restores the normal look while the press itself is kept.
 */
#include "platform/ui/Selectable.h"

#include <nlohmann/json.hpp>

namespace mz {

Color Selectable::StateTint() const {
    if (!interactable) return Color{200, 200, 200, 150};
    if (IsPressed()) return Color{215, 215, 215, 255};
    return Color{};
}

float Selectable::StateScale() const { return IsPressed() ? 0.95f : 1.0f; }

void Selectable::OnPointerDown(const PointerEventData&) {
    pressed = true;
    over = true;
}

void Selectable::OnPointerUp(const PointerEventData&) {
    pressed = false;
    over = false;
}

// Forgets the press, which would otherwise still show as held once the control is enabled again.
void Selectable::OnDisable() {
    pressed = false;
    over = false;
}

void Selectable::AddToDump(nlohmann::json& out) const {
    out["interactable"] = interactable;
    out["handler"] = handler;
}

} // namespace mz
