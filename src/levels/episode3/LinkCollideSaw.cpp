/*
 * Destroys each rope link that enters the trigger and spawns the wreck effect at the saw.
 */
#include "levels/episode3/LinkCollideSaw.h"

#include "platform/physics/Collider2D.h"

namespace mz {

void LinkCollideSaw::OnTriggerEnter2D(Collider2D* other) {
    if (!other || !other->gameObject || !other->gameObject->CompareTag("Link")) return;
    // A link already marked for destruction gives no second effect.
    if (other->gameObject->destroyRequested) return;
    if (RopeWreckEffect) GameObject::Instantiate(RopeWreckEffect, transform().Position());
    GameObject::Destroy(other->gameObject);
}

} // namespace mz
