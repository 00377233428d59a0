#include "platform/ui/Button.h"

namespace mz {

void Button::Click() {
    if (!interactable || !IsActiveAndEnabled() || !onClick) return;
    // The call may destroy this button; it stays in memory until the end of the frame.
    auto call = onClick;
    call();
}

} // namespace mz
