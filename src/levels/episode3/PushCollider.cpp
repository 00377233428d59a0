/*
 * Gives a tagged object one sideways push on entry and answers with animation, shake and sound.
 * Each animation flag is set at contact and cleared by its own coroutine.
 */
#include "levels/episode3/PushCollider.h"

#include "core/SoundSwitch.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace mz {

void PushCollider::Start() {
    if (GameObject* c = GameObject::FindWithTag("MainCamera")) camAnim = c->GetComponent<Animator>();
    springAnim = GetComponent<Animator>();
}

void PushCollider::OnTriggerEnter2D(Collider2D* other) {
    if (!other || !other->gameObject || !other->gameObject->CompareTag("Red Tile")) return;
    Log::Info("Collided with Trampoline!");
    Rigidbody2D* body = other->AttachedRigidbody();
    if (!body) body = other->gameObject->GetComponent<Rigidbody2D>();
    // The velocity is not cleared, so the push adds to the motion the object arrives with.
    if (body) body->AddForce({springforce, 0.0f}, ForceMode::Force);
    // The pad and the camera react even when no body was found to push.
    if (springAnim) springAnim->SetBool("isSpring", true);
    StartCoroutine(SpringPlatformFalse());
    if (camAnim) camAnim->SetBool("isShake", true);
    StartCoroutine(camShakeExit());
    if (SoundSwitch::SoundOn()) {
        SoundSwitch::PlayEffect("BoxHitSound");
        SoundSwitch::PlayEffect("SpringSound");
    }
}

Sequence PushCollider::SpringPlatformFalse() {
    co_await WaitForSeconds{0.25f};
    if (springAnim) springAnim->SetBool("isSpring", false);
}

Sequence PushCollider::camShakeExit() {
    // Runs side by side with the pad's wait of 0.25 s, so the shake ends slightly after the
    // bounce.
    co_await WaitForSeconds{0.3f};
    if (camAnim) camAnim->SetBool("isShake", false);
}

} // namespace mz
