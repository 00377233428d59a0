/*
 * Drives the box through physics callbacks and timed sequences. Start finds the two animators and
 * the ball, stores the hanging position and sets off a single sneeze. From then on a floor contact
 * puts the box back on its hinge, while entering the trigger tagged "VirusE" sets collidedWithFMB,
 * which switches that reset off and starts the ending. The ending runs two sequences side by side:
 * one hides the box after 0.3 s, the other changes the scene after 4 s and 1 s more.
 */
#include "tutorials/TutorialFaceMaskBox.h"

#include "core/AudioManager.h"
#include "core/SoundSwitch.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/HingeJoint2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"
#include "tutorials/TutorialBall.h"
#include "ui/level/MenuActions.h"

namespace mz {
namespace {

void SetFlag(Animator* animator, const char* flag, bool value) {
    if (animator) animator->SetBool(flag, value);
}

bool IsOneOf(const GameObject* o, std::initializer_list<const char*> tags) {
    for (const char* tag : tags)
        if (o->CompareTag(tag)) return true;
    return false;
}

} // namespace

void TutorialFaceMaskBox::Start() {
    if (GameObject* s = GameObject::FindWithTag("VirusE")) sneezePlayerAnimator = s->GetComponent<Animator>();
    if (GameObject* p = GameObject::FindWithTag("Player")) playerAnimator = p->GetComponent<Animator>();
    StartCoroutine(Sneeze());
    // The first object with a TutorialBall is taken; if there is none, ball stays null and the
    // ending goes on without ActivateRb.
    for (GameObject* o : Engine::Get().Objects())
        if (auto* b = o->GetComponent<TutorialBall>()) {
            ball = b;
            break;
        }
    // Has to be read while the box still hangs, because OnCollisionStay2D puts a fallen box back
    // at exactly this point.
    FMBcurrentPosition = transform().Position();
}

Sequence TutorialFaceMaskBox::Sneeze() {
    co_await WaitForSeconds{1.0f};
    SetFlag(sneezePlayerAnimator.Get(), "isSneeze", true);
    SoundSwitch::PlayEffect("SneezeSound");
    co_await WaitForSeconds{1.4f};
    SetFlag(sneezePlayerAnimator.Get(), "isSneeze", false);
    if (AudioManager* audio = AudioManager::instance) audio->StopPlaying("SneezeSound");
}

void TutorialFaceMaskBox::OnCollisionEnter2D(const Collision2D& collision) {
    // A direct hit of the ball only knocks: in the tutorial the switch frees the box.
    if (collision.gameObject && IsOneOf(collision.gameObject, {"Ball", "TileH", "Board", "Liquid Destroyer"}))
        SoundSwitch::PlayEffect("BoxHitSound");
}

void TutorialFaceMaskBox::OnCollisionStay2D(const Collision2D& collision) {
    if (!collision.gameObject || !collision.gameObject->CompareTag("Liquid Destroyer") || collidedWithFMB) return;
    // Fallen past the colleague: it hangs again for another try.
    if (auto* body = GetComponent<Rigidbody2D>()) {
        // Both speeds are cleared before the hinge is switched on again; otherwise the box would
        // bring the motion of its fall into the new try.
        body->SetVelocity({});
        body->SetAngularVelocity(0.0f);
    }
    transform().SetPosition(FMBcurrentPosition);
    if (auto* hinge = GetComponent<HingeJoint2D>()) hinge->SetEnabled(true);
}

void TutorialFaceMaskBox::OnTriggerEnter2D(Collider2D* other) {
    if (!other || !other->gameObject || !other->gameObject->CompareTag("VirusE")) return;
    collidedWithFMB = true;
    StartCoroutine(HideFaceMaskBox());
    SetFlag(playerAnimator.Get(), "isAiming", false);
    SetFlag(playerAnimator.Get(), "isThumbsUp", true);
    if (TutorialBall* b = ball.Get()) b->ActivateRb();
    SetFlag(sneezePlayerAnimator.Get(), "isSneeze", false);
    SetFlag(sneezePlayerAnimator.Get(), "isGettingFM", true);
    // Comes before the success sound, which would be silenced too if it were started first.
    MenuActions::StopAllSounds();
    SoundSwitch::PlayEffect("SuccessSound");
    MenuActions::Show(congratsText);
    MenuActions::Hide(FMBText);
    MenuActions::Hide(pointReleaseText);
    MenuActions::Hide(throwButton);
    StartCoroutine(WaitLoadLevelSelectEP2());
}

// Switches the parts off instead of destroying the object, since WaitLoadLevelSelectEP2 is still
// waiting on this component.
Sequence TutorialFaceMaskBox::HideFaceMaskBox() {
    co_await WaitForSeconds{0.3f};
    if (auto* body = GetComponent<Rigidbody2D>()) body->SetBodyType(BodyType::Static);
    for (SpriteRenderer* picture : gameObject->GetComponents<SpriteRenderer>()) picture->SetEnabled(false);
    if (auto* box = GetComponent<BoxCollider2D>()) box->SetEnabled(false);
}

Sequence TutorialFaceMaskBox::WaitLoadLevelSelectEP2() {
    co_await WaitForSeconds{4.0f};
    // From here TutorialFlow::Pause refuses to pause, so the last second before the load cannot be
    // frozen.
    MenuActions::BeginSceneChange("LevelSelectionEP2");
    MenuActions::Show(transitionExitEffect);
    co_await WaitForSeconds{1.0f};
    MenuActions::StopAllSounds();
    // The flag is shared by the class and is not among the gates TutorialFlow::Awake resets; left
    // true, it would keep the box of the next run from being hung up again.
    collidedWithFMB = false;
    Engine::Get().LoadScene("LevelSelectionEP2");
}

} // namespace mz
