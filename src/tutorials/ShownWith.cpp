/*
 * Switches the sprite renderers rather than the object, so LateUpdate keeps running; a null leader
 * hides them.
 */
#include "tutorials/ShownWith.h"

#include "platform/render/SpriteRenderer.h"

namespace mz {

void ShownWith::LateUpdate() {
    const bool shown = leader && leader->ActiveInHierarchy();
    for (SpriteRenderer* picture : gameObject->GetComponents<SpriteRenderer>()) picture->SetEnabled(shown);
}

} // namespace mz
