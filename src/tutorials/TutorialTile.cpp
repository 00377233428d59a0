/*
 * Lets a trigger entry end the move only while the tile's gate is open and the area carries its
 * tag.
 */
#include "tutorials/TutorialTile.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Collider2D.h"

namespace mz {

void TutorialTile::OnTriggerEnter2D(Collider2D* other) {
    if (!gate || !other || !other->gameObject || !other->gameObject->CompareTag(moveEndTag)) return;
    EndMove();
}

} // namespace mz
