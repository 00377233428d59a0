/*
 * Takes the ball through a throw: parked at its start position while the player aims, moved by
 * physics in flight, and judged over by contact or by the rest check. Awake records the start
 * position, BallDragEnable brings the ball back to it and arms the launcher, and Push marks the
 * flight that FixedUpdate then watches. Landed gives the controls back, called from the collision
 * callbacks or from FixedUpdate. Once FaceMaskBox::collideWithFMB is set, the floor and rest
 * checks no longer call it.
 */
#include "levels/episode2/Ball.h"

#include "core/SoundSwitch.h"
#include "levels/episode2/DragStopper.h"
#include "levels/episode2/EP2DragHorizontal.h"
#include "levels/episode2/FaceMaskBox.h"
#include "levels/episode2/GameManager.h"
#include "levels/episode2/MovingAnchor.h"
#include "platform/core/Time.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/EdgeCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"

namespace mz {
namespace {

// Hides only the picture: the object stays active, so its component and running coroutines go on.
void ShowSprite(GameObject* o, bool shown) {
    if (auto* sprite = o ? o->GetComponent<SpriteRenderer>() : nullptr) sprite->SetEnabled(shown);
}

} // namespace

void Ball::Awake() {
    rb = GetComponent<Rigidbody2D>();
    col = GetComponent<CircleCollider2D>();
    // Taken in Awake, before the ball can be thrown, because BallDragEnable returns it to this
    // point.
    currentPosition = transform().Position();
}

void Ball::Start() {
    if (GameObject* player = GameObject::FindWithTag("Player")) playerAnimator = player->GetComponent<Animator>();
    if (GameObject* camera = GameObject::FindWithTag("MainCamera")) camAnim = camera->GetComponent<Animator>();
}

Vec2 Ball::pos() const { return transform().Position(); }

void Ball::Push(Vec2 force) {
    if (rb) rb->AddForce(force, ForceMode::Impulse);
    throwUnderWay = true;
    // Starts from zero so that slow time left from an earlier flight can't end this one.
    restTimer = 0.0f;
}

void Ball::ActivateRb() {
    if (rb) {
        rb->SetBodyType(BodyType::Dynamic);
        rb->WakeUp();
    }
    if (col) col->SetEnabled(true);
}

void Ball::DesactivateRb() {
    if (rb) {
        // Motion is cleared before the type changes, so none is left over for the next throw.
        rb->SetVelocity({});
        rb->SetAngularVelocity(0.0f);
        rb->SetBodyType(BodyType::Kinematic);
    }
    if (col) col->SetEnabled(false);
    throwUnderWay = false;
}

void Ball::BallDragEnable() {
    SoundSwitch::PlayEffect("SwitchCollideSound");
    // Platforms freeze and drag stops go off for the throw; Landed or BallDragDisable frees the
    // platforms again.
    EP2DragHorizontal::EP2disableHTiles = true;
    DragStopper::stopAllDragColliders = true;
    ShowSprite(gameObject, true);
    gameObject->sortingOrder = 0;
    if (GameObject* launcher = gameManager.Get()) {
        launcher->SetActive(true);
        if (auto* component = launcher->GetComponent<GameManager>()) component->SetEnabled(true);
    }
    DesactivateRb();
    transform().SetPosition(currentPosition);
    if (playerAnimator) playerAnimator->SetBool("isAiming", true);
    if (throwButton) throwButton->SetActive(false);
}

void Ball::BallDragDisable() {
    EP2DragHorizontal::EP2disableHTiles = false;
    DragStopper::stopAllDragColliders = false;
    if (GameObject* launcher = gameManager.Get())
        if (auto* component = launcher->GetComponent<GameManager>()) component->SetEnabled(false);
}

Sequence Ball::camShakeExit() {
    co_await WaitForSeconds{0.3f};
    if (camAnim) camAnim->SetBool("isShake", false);
}

void Ball::CameraShake() {
    if (camAnim) camAnim->SetBool("isShake", true);
    StartCoroutine(camShakeExit());
}

// Leaves stopAllDragColliders as it is: callers that want the stops back at once clear it
// themselves.
void Ball::Landed() {
    if (throwButton) throwButton->SetActive(true);
    EP2DragHorizontal::EP2disableHTiles = false;
    throwUnderWay = false;
    restTimer = 0.0f;
}

void Ball::FixedUpdate() {
    if (!throwUnderWay || !rb || rb->bodyType() != BodyType::Dynamic) return;
    const Vec2 at = rb->Position();
    const bool outside = at.x < levelBounds.x || at.y < levelBounds.y || at.x > levelBounds.x + levelBounds.w ||
                         at.y > levelBounds.y + levelBounds.h;
    // One step at or above restSpeed sets the count back to zero, so with a step of 0.02 s the
    // ball needs about 50 slow steps in a row to reach a restSeconds of 1.
    restTimer = rb->Velocity().Length() < restSpeed ? restTimer + Time::fixedDeltaTime : 0.0f;
    if (!outside && restTimer < restSeconds) return;
    // Over as a landing on the floor would be.
    if (!FaceMaskBox::collideWithFMB) {
        Landed();
        DragStopper::stopAllDragColliders = false;
    }
    // Needed after a win, when Landed is skipped; otherwise this check would go on every step.
    throwUnderWay = false;
    if (outside) {
        DesactivateRb();
        ShowSprite(gameObject, false);
    }
}

void Ball::OnCollisionEnter2D(const Collision2D& collision) {
    GameObject* other = collision.gameObject;
    if (!other) return;
    if (other->CompareTag("Red Tile")) {
        SoundSwitch::PlayEffect("MetalHitSound");
        CameraShake();
        if (GameObject* box = faceMaskBox.Get())
            if (auto* controller = box->GetComponent<FaceMaskBox>()) controller->Release();
        // Set here too, so the anchors stop even when faceMaskBox is empty.
        MovingAnchor::stopMovingAnchor = true;
    }
    if (other->CompareTag("Liquid Destroyer") && !FaceMaskBox::collideWithFMB) {
        Landed();
        DragStopper::stopAllDragColliders = false;
        SoundSwitch::PlayEffect("BallSound");
    }
    if (other->CompareTag("Liquid Destroyer")) gameObject->sortingOrder = 3;
    if (other->CompareTag("Liquid"))
        if (auto* edge = other->GetComponent<EdgeCollider2D>()) edge->SetEnabled(false);
    if (other->CompareTag("TileH")) SoundSwitch::PlayEffect("BallSound");
    if (other->CompareTag("Board")) SoundSwitch::PlayEffect("BallSound");
    if (other->CompareTag("Saw")) {
        SoundSwitch::PlayEffect("BallSound");
        CameraShake();
        if (ballWreckEffect) GameObject::Instantiate(ballWreckEffect, transform().Position());
        Landed();
        DesactivateRb();
        ShowSprite(gameObject, false);
    }
}

// A contact that lasts is enough, whatever the ball's speed, so a ball still rolling on a platform
// already ends the throw.
void Ball::OnCollisionStay2D(const Collision2D& collision) {
    GameObject* other = collision.gameObject;
    if (!other) return;
    if (other->CompareTag("TileH") || (other->CompareTag("Box") && !FaceMaskBox::collideWithFMB)) Landed();
}

} // namespace mz
