/*
 * Switches the picture components instead of the object, so its own LateUpdate keeps running; with
 * no other object set, the picture is drawn.
 */
#include "ui/frontend/ShownWhileHidden.h"

#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Graphic.h"

namespace mz {

void ShownWhileHidden::LateUpdate() {
    const bool draw = !other || !other->ActiveInHierarchy();
    if (auto* graphic = GetComponent<Graphic>()) graphic->SetEnabled(draw);
    if (auto* sprite = GetComponent<SpriteRenderer>()) sprite->SetEnabled(draw);
}

} // namespace mz
