/*
 * Plays the tutorial's ending once the red tile hits the button. OnCollisionEnter2D changes the
 * board and interface at once, then starts three timers that run side by side. Update turns the
 * valve while startRotation is set, from the hit until the 4 s timer clears it.
 */
#include "tutorials/TuotiralRedButton.h"

#include "core/AudioManager.h"
#include "core/SoundSwitch.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "tutorials/TutorialVerticalDrag.h"
#include "ui/level/MenuActions.h"

namespace mz {

void TuotiralRedButton::Start() {
    if (GameObject* c = GameObject::FindWithTag("MainCamera")) camAnim = c->GetComponent<Animator>();
}

void TuotiralRedButton::Update() {
    // Scaling by the frame time keeps the speed even: 50 degrees a second for 4 s turns the valve
    // by about 200 degrees.
    if (startRotation && tubeOpener) tubeOpener->transform.Rotate(-valveSpeed * Time::deltaTime);
}

void TuotiralRedButton::OnCollisionEnter2D(const Collision2D& collision) {
    if (!collision.gameObject || !collision.gameObject->CompareTag("Red Tile")) return;
    // Stops the vertical drag from moving the red tile after it has arrived.
    TutorialVerticalDrag::holderRedV = false;
    if (tileRed) {
        // The static body holds the tile where it touched, and as a trigger its box no longer
        // gives solid contacts.
        if (auto* body = tileRed->GetComponent<Rigidbody2D>()) body->SetBodyType(BodyType::Static);
        if (auto* box = tileRed->GetComponent<BoxCollider2D>()) box->SetTrigger(true);
    }
    SoundSwitch::PlayEffect("SwitchCollideSound");
    SoundSwitch::PlayEffect("SuccessSound");
    if (AudioManager* audio = AudioManager::instance) audio->StopPlaying("LevelMusic1");
    GameObject::Instantiate(sparkEffect, transform().Position());
    if (camAnim) camAnim->SetBool("isShake", true);
    startRotation = true;
    MenuActions::Hide(TileRed2Anim);
    MenuActions::Hide(playerChat);
    MenuActions::Show(playerChatThanks);
    MenuActions::Show(openTank);
    MenuActions::Hide(dragRedText);
    MenuActions::Hide(buttonSkip);
    MenuActions::Show(completeTutorialPanel);
    // Each delay counts from the hit, not from the end of the one before, so the steps come at 2,
    // 4 and 5 s.
    StartCoroutine(Wait2SecSwitch());
    StartCoroutine(Wait4SecTutorialComplete());
    StartCoroutine(Wait5SecTutorialComplete());
    if (closeTank) GameObject::Destroy(closeTank);
    if (bubbleEffect) GameObject::Destroy(bubbleEffect);
    MenuActions::Hide(tutorialBackground);
}

Sequence TuotiralRedButton::Wait2SecSwitch() {
    co_await WaitForSeconds{2.0f};
    if (auto* body = GetComponent<Rigidbody2D>()) body->SetBodyType(BodyType::Static);
}

Sequence TuotiralRedButton::Wait4SecTutorialComplete() {
    co_await WaitForSeconds{4.0f};
    // The scene change is announced and the exit overlay shown one second before the load, giving
    // the transition time to play.
    MenuActions::BeginSceneChange("LevelSelectionEP1");
    MenuActions::Show(transitionExitEffect);
    // The camera keeps shaking until the scene goes.
    startRotation = false;
}

Sequence TuotiralRedButton::Wait5SecTutorialComplete() {
    co_await WaitForSeconds{5.0f};
    MenuActions::StopAllSounds();
    Engine::Get().LoadScene("LevelSelectionEP1");
}

} // namespace mz
