/*
 * Handles what follows a throw. OnCollisionEnter2D reacts to the tag of what was hit: the switch
 * releases the box, the floor returns the ball. FixedUpdate covers throws that reach neither, by
 * watching the room bounds and how long the ball has been still. Both return paths use
 * BackToLauncher and stop once TutorialFaceMaskBox::collidedWithFMB is true.
 */
#include "tutorials/TutorialBall.h"

#include "core/SoundSwitch.h"
#include "platform/core/Time.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/HingeJoint2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "tutorials/TutorialFaceMaskBox.h"
#include "ui/level/MenuActions.h"

namespace mz {

void TutorialBall::BackToLauncher() {
    MenuActions::Show(throwButton);
    if (rb) {
        rb->SetVelocity({});
        rb->SetAngularVelocity(0.0f);
        // A static body holds the ball at the launcher and also makes FixedUpdate return early
        // until the ball is dynamic again.
        rb->SetBodyType(BodyType::Static);
    }
    if (playerAnimator) playerAnimator->SetBool("isAiming", true);
    transform().SetPosition(currentPosition);
    // Without this reset the next throw would inherit the still time of the last one.
    stillFor = 0.0f;
}

void TutorialBall::FixedUpdate() {
    // A throw that never reaches the floor (caught on a ledge, or out of the room) ends as a fall
    // on the floor would, so the player can always throw again.
    if (!rb || rb->bodyType() != BodyType::Dynamic || !ThrowUnderWay() || TutorialFaceMaskBox::collidedWithFMB) return;
    const Vec2 at = rb->Position();
    const bool outside = at.x < levelBounds.x || at.y < levelBounds.y || at.x > levelBounds.x + levelBounds.w ||
                         at.y > levelBounds.y + levelBounds.h;
    // One step at restSpeed or faster sets the count back to zero, so a short pause at the top of
    // an arc does not end the throw unless it lasts restSeconds.
    stillFor = rb->Velocity().Length() < restSpeed ? stillFor + Time::fixedDeltaTime : 0.0f;
    if (outside || stillFor >= restSeconds) BackToLauncher();
}

void TutorialBall::OnCollisionEnter2D(const Collision2D& collision) {
    GameObject* other = collision.gameObject;
    if (!other) return;
    if (other->CompareTag("Red Tile")) {
        SoundSwitch::PlayEffect("MetalHitSound");
        if (camAnim) camAnim->SetBool("isShake", true);
        StartCoroutine(camShakeExit());
        // The hinge is what holds the box, so disabling it lets the box fall.
        if (GameObject* box = faceMaskBox.Get())
            if (auto* hinge = box->GetComponent<HingeJoint2D>()) hinge->SetEnabled(false);
        MenuActions::Hide(throwButton);
    }
    if (other->CompareTag("Liquid Destroyer") && !TutorialFaceMaskBox::collidedWithFMB) BackToLauncher();
    if (other->CompareTag("Liquid Destroyer")) SoundSwitch::PlayEffect("BallSound");
    if (other->CompareTag("TileH")) SoundSwitch::PlayEffect("BallSound");
    if (other->CompareTag("Board")) SoundSwitch::PlayEffect("BallSound");
}

Sequence TutorialBall::camShakeExit() {
    // The shake flag stays set until cleared, so this ends it after 0.3 s.
    co_await WaitForSeconds{0.3f};
    if (camAnim) camAnim->SetBool("isShake", false);
}

} // namespace mz
