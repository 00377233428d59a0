/*
 * Picks one pose per frame from the flags, the earlier branch winning, so the shield hides anger
 * and panic. An exit without movement falls through to the later flags.
 */
#include "levels/episode3/ShieldWorkerLook.h"

#include <cmath>

namespace mz {

void ShieldWorkerLook::LateUpdate() {
    if (!Step()) return;
    float lean = 0.0f;
    if (Flag("isGettingFS")) {
        Show(Flag("isThumbsUp") ? "worker_shield_thumbs_up" : "worker_shield", 0.0f);
    } else if (Flag("isPanicExit") && Moved()) {
        const bool first = FirstOfTwo(0.15f);
        Show(first ? "worker_walk_1" : "worker_walk_2", first ? 0.025f : 0.0f);
    } else if (Flag("isAngry")) {
        Show("worker_angry", 0.0f);
    } else if (Flag("isPanic")) {
        Show("worker_panic", 0.0f);
        lean = 4.0f * std::sin(clock * 9.0f);
    } else {
        Show("worker", 0.0f);
    }
    if (head) head->color.a = pose == "worker" ? 255 : 0;
    // Written in every pose, so the sway of up to 4 degrees ends with the panic.
    body->transform().SetLocalRotation(lean);
}

} // namespace mz
