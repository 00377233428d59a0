/*
 * Chooses one pose per step, the earliest matching branch winning, so aiming hides anger and anger
 * hides panic.
 */
#include "levels/episode2/ThrowerLook.h"

#include <cmath>

namespace mz {

void ThrowerLook::LateUpdate() {
    if (!Step()) return;
    float lean = 0.0f;
    if (Flag("isThumbsUp")) {
        Show(thumbsUpSprite, 0.0f);
    } else if (Flag("isPanicExit") && Moved()) {
        const bool first = FirstOfTwo(walkFrameSeconds);
        Show(first ? walkSprite1 : walkSprite2, first ? bobHeight : 0.0f);
    } else if (Flag("isAiming")) {
        Show(aimSprite, 0.0f);
    } else if (Flag("isAngry")) {
        Show(angrySprite, 0.0f);
    } else if (Flag("isPanic")) {
        Show(panicSprite, 0.0f);
        lean = panicLean * std::sin(clock * panicSpeed);
    } else {
        Show(standSprite, 0.0f);
    }
    // Applied in every pose, so leaving the panic wobble sets the body upright again.
    body->transform().SetLocalRotation(lean);
}

} // namespace mz
