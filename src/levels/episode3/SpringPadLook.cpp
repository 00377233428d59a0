/*
 * Chooses between two sprite names in each LateUpdate from the animator's flag; without an
 * animator the pad shows as unpressed.
 */
#include "levels/episode3/SpringPadLook.h"

#include <cmath>

#include "platform/core/Time.h"

namespace mz {

void SpringPadLook::Start() { animator = GetComponent<Animator>(); }

void SpringPadLook::LateUpdate() {
    if (!art) return;
    const bool pressed = animator && animator->GetBool("isSpring");
    art->sprite = pressed ? "spring_pad_pressed" : "spring_pad";
}

} // namespace mz
