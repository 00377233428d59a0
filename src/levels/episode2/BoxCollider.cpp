/*
 * Answers a breakable box's contacts by tag with a sound, a camera shake or its own removal. The
 * shake goes to a small component on the camera's object. A liquid surface is made a trigger,
 * which doesn't block, while the box is on it, and solid again once the contact ends.
 */
#include "levels/episode2/BoxCollider.h"

#include "core/SoundSwitch.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/EdgeCollider2D.h"

namespace mz {
namespace {

// The camera's shake ends 0.3 s after it began even when the box that shook it is gone by then,
// so the wait runs on the camera, not on the box.
class CameraShakeEnd : public Component {
public:
    void Shake() {
        if (auto* animator = GetComponent<Animator>()) animator->SetBool("isShake", true);
        StartCoroutine(camShakeExit());
    }

private:
    Sequence camShakeExit() {
        co_await WaitForSeconds{0.3f};
        if (auto* animator = GetComponent<Animator>()) animator->SetBool("isShake", false);
    }
};

void SetLiquidTrigger(GameObject* other, bool trigger) {
    if (other && other->CompareTag("Liquid"))
        if (auto* edge = other->GetComponent<EdgeCollider2D>()) edge->SetTrigger(trigger);
}

} // namespace

void BoxCollider::Start() {
    if (GameObject* camera = GameObject::FindWithTag("MainCamera")) camAnim = camera->GetComponent<Animator>();
}

void BoxCollider::CameraShake() {
    Animator* animator = camAnim.Get();
    if (!animator) return;
    // Added on the first hit and found again by later ones, so all boxes share one per camera.
    auto* ender = animator->gameObject->GetComponent<CameraShakeEnd>();
    if (!ender) ender = animator->gameObject->AddComponent<CameraShakeEnd>();
    ender->Shake();
}

void BoxCollider::OnCollisionEnter2D(const Collision2D& collision) {
    GameObject* other = collision.gameObject;
    if (!other) return;
    if (other->CompareTag("Liquid Destroyer")) {
        SoundSwitch::PlayEffect("BoxHitSound2");
        // With its collider off the box drops through the floor, and the 1 s delay lets the fall
        // be seen before it is removed.
        if (auto* box = GetComponent<BoxCollider2D>()) box->SetEnabled(false);
        GameObject::Destroy(gameObject, 1.0f);
    }
    if (other->CompareTag("TileH")) SoundSwitch::PlayEffect("BoxHitSound2");
    if (other->CompareTag("Ball")) {
        CameraShake();
        SoundSwitch::PlayEffect("BoxHitSound2");
    }
    if (other->CompareTag("Saw")) {
        CameraShake();
        SoundSwitch::PlayEffect("BoxWreckSound");
        if (boxWreckEffect) GameObject::Instantiate(boxWreckEffect, transform().Position());
        // Gone 0.1 s after the hit, 0.2 s before the shake it started ends.
        GameObject::Destroy(gameObject, 0.1f);
    }
}

void BoxCollider::OnCollisionStay2D(const Collision2D& collision) { SetLiquidTrigger(collision.gameObject, true); }

void BoxCollider::OnCollisionExit2D(const Collision2D& collision) { SetLiquidTrigger(collision.gameObject, false); }

} // namespace mz
