/*
 * Plays a scripted scene from one running clock: Update adds the frame time to `timer` and
 * compares it with fixed windows, so steps can overlap and later ones undo flags of earlier ones.
 * Start finds the two animators, and a missing one merely drops its flags. The last step has no
 * end time; it repeats until the trigger destroys the object.
 */
#include "levels/episode2/SneezeMove.h"

#include "core/AudioManager.h"
#include "core/SoundSwitch.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider2D.h"

namespace mz {
namespace {

// Both ends count. The start is compared in double precision, so t = 2.3f, about 2.29999995, is
// still before a start of 2.3.
bool InWindow(float t, double from, float to) { return t <= to && static_cast<double>(t) >= from; }

void StopWalking() {
    if (!SoundSwitch::SoundOn()) return;
    if (AudioManager* audio = AudioManager::instance) audio->StopPlaying("WalkingSound");
}

} // namespace

void SneezeMove::Start() {
    sneezeAnimator = GetComponent<Animator>();
    if (GameObject* player = GameObject::FindWithTag("Player")) playerAnimator = player->GetComponent<Animator>();
}

void SneezeMove::Update() {
    timer += Time::deltaTime;
    const float t = timer;
    Animator* sneezer = sneezeAnimator.Get();
    Animator* player = playerAnimator.Get();
    auto set = [](Animator* a, const char* flag, bool value) {
        if (a) a->SetBool(flag, value);
    };
    if (InWindow(t, 1.0, 2.2f)) {
        // Walking from 1.0 to 2.2 s at 1.5 units per second covers about 1.8 units.
        transform().Translate(Vec2{-1.5f * Time::deltaTime, 0.0f});
        set(sneezer, "isMove", true);
    }
    if (InWindow(t, 1.0, 1.1f)) SoundSwitch::PlayEffect("WalkingSound");
    if (InWindow(t, 2.3, 4.0f)) {
        set(sneezer, "isMove", false);
        set(sneezer, "isSneeze", true);
    }
    if (InWindow(t, 2.3, 2.4f)) SoundSwitch::PlayEffect("SneezeSound");
    if (InWindow(t, 2.4, 2.5f)) StopWalking();
    if (InWindow(t, 2.8, 4.0f)) set(player, "isAngry", true);
    if (t > 4.0f) {
        set(sneezer, "isSneeze", false);
        if (addVirusEffect) addVirusEffect->SetActive(true);
    }
    if (InWindow(t, 4.2, 4.3f)) SoundSwitch::PlayEffect("VirusAppearSound");
    if (t > 4.3f) {
        transform().Translate(Vec2{-3.5f * Time::deltaTime, 0.0f});
        set(sneezer, "isMove", true);
        set(player, "isPanic", true);
        set(player, "isAngry", false);
    }
    if (InWindow(t, 4.3, 4.4f)) SoundSwitch::PlayEffect("WalkingSound");
}

void SneezeMove::OnTriggerEnter2D(Collider2D* other) {
    if (!other || !other->gameObject || !other->gameObject->CompareTag("Liquid Destroyer")) return;
    // The walking sound is played by the audio manager, not by this object, so destroying the
    // object would not stop it.
    StopWalking();
    GameObject::Destroy(gameObject);
}

} // namespace mz
