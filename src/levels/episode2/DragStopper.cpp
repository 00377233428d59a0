/*
 * Copies the inverse of the shared flag onto the listed edge colliders every frame, passing over
 * objects that are gone.
 */
#include "levels/episode2/DragStopper.h"

#include "platform/physics/EdgeCollider2D.h"

namespace mz {

void DragStopper::Update() {
    for (const Ref<GameObject>& o : dragColliders)
        if (GameObject* obj = o.Get())
            if (auto* edge = obj->GetComponent<EdgeCollider2D>()) edge->SetEnabled(!DragStopper::stopAllDragColliders);
}

} // namespace mz
