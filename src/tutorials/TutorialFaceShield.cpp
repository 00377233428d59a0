/*
 * Ends the episode-3 tutorial at the shield's first touch of the object tagged "Player". The
 * collision handler hides the shield, switches the worker's animation, closes the rope cutter
 * through its shared flag and starts WaitTutorialComplete, which makes the scene change.
 */
#include "tutorials/TutorialFaceShield.h"

#include "core/SoundSwitch.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Collision2D.h"
#include "platform/render/SpriteRenderer.h"
#include "tutorials/TutorialRopeCutter.h"
#include "ui/level/MenuActions.h"

namespace mz {

void TutorialFaceShield::Start() {
    if (GameObject* p = GameObject::FindWithTag("Player")) playerAnimator = p->GetComponent<Animator>();
}

void TutorialFaceShield::OnCollisionEnter2D(const Collision2D& collision) {
    if (!collision.gameObject || !collision.gameObject->CompareTag("Player")) return;
    // Switched off at once so that further contacts do not start the ending again; the object
    // itself stays, because the wait runs on it.
    if (auto* box = GetComponent<BoxCollider2D>()) box->SetEnabled(false);
    for (SpriteRenderer* picture : gameObject->GetComponents<SpriteRenderer>()) picture->SetEnabled(false);
    if (playerAnimator) playerAnimator->SetBool("isGettingFS", true);
    TutorialRopeCutter::tutorialDisableCutting = true;
    MenuActions::StopAllSounds();
    SoundSwitch::PlayEffect("SuccessSound");
    MenuActions::Show(congratsText);
    MenuActions::Hide(playerChat);
    delivered = true;
    StartCoroutine(WaitTutorialComplete());
}

Sequence TutorialFaceShield::WaitTutorialComplete() {
    co_await WaitForSeconds{4.0f};
    // Marks the change 4 s in, before the overlay, so TutorialFlow::Pause cannot stop the
    // remaining second.
    MenuActions::BeginSceneChange("LevelSelectionEP3");
    MenuActions::Show(exitTransitionEffect);
    co_await WaitForSeconds{1.0f};
    MenuActions::StopAllSounds();
    Engine::Get().LoadScene("LevelSelectionEP3");
}

} // namespace mz
