/*
 * Slides the two doors from openOffset to 0 on an eased curve, restarting whenever the component
 * is enabled.
 */
#include "ui/frontend/ElevatorDoorLook.h"

#include <algorithm>

#include "platform/core/Time.h"
#include "platform/ui/RectTransform.h"

namespace mz {

void ElevatorDoorLook::OnEnable() {
    elapsed = 0.0f;
    // Places the doors at their open position at once, without waiting for the first LateUpdate.
    Apply();
}

void ElevatorDoorLook::LateUpdate() {
    elapsed += Time::deltaTime;
    Apply();
}

void ElevatorDoorLook::Apply() {
    // A duration of zero or less counts as finished, which avoids the division and leaves the
    // doors shut.
    float u = seconds > 0.0f ? std::clamp(elapsed / seconds, 0.0f, 1.0f) : 1.0f;
    // Slow at both ends: with an offset of 300, u = 0.25 leaves 253 open and u = 0.5 leaves 150.
    float open = (1.0f - u * u * (3.0f - 2.0f * u)) * openOffset;
    if (GameObject* left = gameObject->FindChild("DoorLeft"))
        if (auto* r = left->GetComponent<RectTransform>()) r->anchoredPosition.x = -open;
    if (GameObject* right = gameObject->FindChild("DoorRight"))
        if (auto* r = right->GetComponent<RectTransform>()) r->anchoredPosition.x = open;
}

} // namespace mz
