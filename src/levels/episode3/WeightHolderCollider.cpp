/*
 * A collision with an object tagged "Ball" sets the camera's "isShake" flag, and a coroutine
 * clears it after 0.3 s.
 */
#include "levels/episode3/WeightHolderCollider.h"

#include "core/SoundSwitch.h"
#include "platform/physics/Collision2D.h"

namespace mz {

void WeightHolderCollider::Start() {
    if (GameObject* c = GameObject::FindWithTag("MainCamera")) camAnim = c->GetComponent<Animator>();
}

void WeightHolderCollider::OnCollisionEnter2D(const Collision2D& collision) {
    if (!collision.gameObject || !collision.gameObject->CompareTag("Ball")) return;
    if (camAnim) camAnim->SetBool("isShake", true);
    StartCoroutine(camShakeExit());
    SoundSwitch::PlayEffect("MetalHitSound");
}

Sequence WeightHolderCollider::camShakeExit() {
    co_await WaitForSeconds{0.3f};
    // Tested again because the camera's animator may have gone during the wait.
    if (camAnim) camAnim->SetBool("isShake", false);
}

} // namespace mz
