/*
 * Answers physics contacts by spawning effects, playing sounds and setting the worker's animation
 * flags. Tile bumps go through a one-shot latch: the first touch makes the burst and sets it, and
 * a delayed coroutine after the touch ends clears it. The liquid's contact instead finds its
 * objects by tag.
 */
#include "levels/episode1/ContactEffects.h"

#include "core/SoundSwitch.h"
#include "platform/physics/Collider2D.h"

namespace mz {
namespace {
bool IsTileOrBoard(const GameObject* obj) {
    return obj && (obj->CompareTag("Board") || obj->CompareTag("TileV") || obj->CompareTag("TileH"));
}
} // namespace

void CollisionEffect::OnTriggerEnter2D(Collider2D* other) {
    if (!other || !IsTileOrBoard(other->gameObject)) return;
    if (!collided) {
        SoundSwitch::PlayEffect("TileCollideSound");
        GameObject::Instantiate(cEffect, transform().Position());
    }
    collided = true;
}

// The latch is still set during the wait, so a touch that begins before it runs out makes no
// second burst.
void CollisionEffect::OnTriggerExit2D(Collider2D* other) {
    if (other && IsTileOrBoard(other->gameObject) && collided) StartCoroutine(Wait1Sec());
}

Sequence CollisionEffect::Wait1Sec() {
    co_await WaitForSeconds{0.5f}; // half a second re-arms the burst
    collided = false;
}

void SparkEffect::OnCollisionEnter2D(const Collision2D&) { GameObject::Instantiate(sparkEffect, transform().Position()); }

void DestroyEffect::Start() { GameObject::Destroy(gameObject, 1.0f); }

void DestroyLiquid::Start() {
    // Looked up once; without a player the liquid still removes the virus, only the animation is
    // skipped.
    if (GameObject* p = GameObject::FindWithTag("Player")) playerAnimator = p->GetComponent<Animator>();
}

void DestroyLiquid::OnCollisionStay2D(const Collision2D& collision) {
    if (!collision.gameObject || !collision.gameObject->CompareTag("Liquid")) return;
    if (playerAnimator) playerAnimator->SetBool("isPanic", false);
    if (GameObject* virus = GameObject::FindWithTag("VirusE")) GameObject::Destroy(virus);
    if (playerAnimator) playerAnimator->SetBool("isThumbsUp", true);
    if (GameObject* liquid = GameObject::FindWithTag("Liquid")) GameObject::Destroy(liquid);
}

} // namespace mz
