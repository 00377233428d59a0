/*
 * Keeps one count across all panels and sets the blur from it.
 */
#include "core/display/BlurBehindPanel.h"

#include "core/display/BlurController.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"

namespace mz {

BlurBehindPanel::~BlurBehindPanel() {
    if (counted) --shown;
}

// `counted` records whether this panel is in the total, so a repeated enable, or destruction after
// a disable, cannot count it twice.
void BlurBehindPanel::OnEnable() {
    if (!counted) ++shown;
    counted = true;
    Apply();
}

void BlurBehindPanel::OnDisable() {
    if (counted) --shown;
    counted = false;
    Apply();
}

void BlurBehindPanel::Apply() {
    if (Camera* cam = Camera::Main())
        if (auto* blur = cam->gameObject->GetComponent<BlurController>()) blur->SetEnabled(shown > 0);
}

} // namespace mz
