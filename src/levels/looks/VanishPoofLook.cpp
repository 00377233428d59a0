/*
 * Copies the watched position until its object is gone or marked for destruction, then activates
 * the effect once, at the last copy.
 */
#include "levels/looks/VanishPoofLook.h"

namespace mz {

void VanishPoofLook::LateUpdate() {
    if (shown || !poof) return;
    if (GameObject* w = watched.Get(); w && !w->destroyRequested) {
        poof->transform.SetPosition(w->transform.Position());
        return;
    }
    shown = true;
    poof->SetActive(true);
}

} // namespace mz
