/*
 * Copies the inverted pause block to the button on each LateUpdate(); a null pauseBlock counts as
 * unblocked.
 */
#include "ui/level/PauseButtonGate.h"

#include "platform/ui/Selectable.h"

namespace mz {

void PauseButtonGate::LateUpdate() {
    if (Selectable* button = pauseButton.Get()) button->interactable = !(pauseBlock && *pauseBlock);
}

} // namespace mz
