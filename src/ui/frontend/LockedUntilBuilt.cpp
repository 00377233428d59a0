/*
 * Asks once at start whether the scene can be loaded, then enforces that answer every frame. An
 * open control is left untouched; only its locked look is kept hidden.
 */
#include "ui/frontend/LockedUntilBuilt.h"

#include "platform/ui/Selectable.h"
#include "ui/frontend/ScreenChange.h"

namespace mz {

void LockedUntilBuilt::Start() {
    locked = !ScreenChange::Available(scene);
    Apply();
}

void LockedUntilBuilt::Update() { Apply(); }

void LockedUntilBuilt::Apply() {
    if (lockedLook && lockedLook->ActiveSelf() != locked) lockedLook->SetActive(locked);
    if (!locked || !control) return;
    control->interactable = false;
    if (control->gameObject->ActiveSelf()) control->gameObject->SetActive(false);
}

} // namespace mz
