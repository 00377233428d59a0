/*
 * Checks after each frame's updates whether a scene change is underway and, if so, switches the
 * target off; it never switches it back on.
 */
#include "ui/frontend/HiddenWhileLeaving.h"

#include "ui/level/MenuActions.h"

namespace mz {

void HiddenWhileLeaving::LateUpdate() {
    if (target && MenuActions::SceneChangeUnderway() && target->ActiveSelf()) target->SetActive(false);
}

} // namespace mz
