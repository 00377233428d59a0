/*
 * Plays the game-over scene from a single timer that starts to run once FaceShield::gameOverEP3 is
 * set. Update compares the timer with fixed windows: walk from 1 to 2.5 s, sneeze until 4.2 s,
 * then both characters move apart until OnTriggerEnter2D removes them.
 */
#include "levels/episode3/SneezeMoveEP3.h"

#include "core/AudioManager.h"
#include "core/SoundSwitch.h"
#include "levels/episode3/FaceShield.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/SpriteRenderer.h"

namespace mz {
namespace {
void Stop(const char* name) {
    if (AudioManager* audio = AudioManager::instance) audio->StopPlaying(name);
}
void SetFlag(Animator* animator, const char* flag, bool on) {
    if (animator) animator->SetBool(flag, on);
}
} // namespace

void SneezeMoveEP3::Start() {
    sneezeAnimator = GetComponent<Animator>();
    if (GameObject* p = GameObject::FindWithTag("Player")) playerAnimator = p->GetComponent<Animator>();
}

// The normal head keeps its object active and only its renderer is switched, while the shocked
// head is switched as a whole object.
void SneezeMoveEP3::ShowHead(bool normal) {
    if (p1Head)
        if (auto* sprite = p1Head->GetComponent<SpriteRenderer>()) sprite->SetEnabled(normal);
    if (p1HeadShock) p1HeadShock->SetActive(!normal);
}

void SneezeMoveEP3::Update() {
    if (!FaceShield::gameOverEP3) return;
    timer += Time::deltaTime;
    const float t = timer;
    // Limits such as 4.2 have no exact float value, so they are compared as doubles; the widened
    // timer never equals 4.2 itself.
    const double td = static_cast<double>(timer);
    const float dt = Time::deltaTime;
    if (t >= 1.0f && t <= 2.5f) {
        ShowHead(false);
        transform().Translate(Vec2{-1.5f * dt, 0.0f});
        SetFlag(sneezeAnimator.Get(), "isMove", true);
    }
    // The timer moves in frame steps and may never be exactly 1.0, hence a window; the call runs
    // in each frame inside it.
    if (t >= 1.0f && td <= 1.1) SoundSwitch::PlayEffect("WalkingSound");
    if (t >= 2.5f && td <= 4.2) {
        SetFlag(sneezeAnimator.Get(), "isMove", false);
        SetFlag(sneezeAnimator.Get(), "isSneeze", true);
    }
    if (t >= 2.5f && td <= 2.6) SoundSwitch::PlayEffect("SneezeSound");
    if (td >= 2.6 && td <= 2.7) Stop("WalkingSound");
    if (t >= 3.0f && td <= 4.2) {
        ShowHead(true);
        SetFlag(playerAnimator.Get(), "isAngry", true);
    }
    if (td > 4.2) {
        transform().Translate(Vec2{-2.0f * dt, 0.0f});
        SetFlag(sneezeAnimator.Get(), "isSneeze", false);
        SetFlag(sneezeAnimator.Get(), "isMove", true);
        SetFlag(playerAnimator.Get(), "isAngry", false);
        SetFlag(playerAnimator.Get(), "isPanic", true);
        SetFlag(playerAnimator.Get(), "isPanicExit", true);
        if (player1) player1->transform.Translate(Vec2{1.2f * dt, 0.0f});
    }
    if (td >= 4.2 && td <= 4.3) {
        SoundSwitch::PlayEffect("WalkingSound");
        SoundSwitch::PlayEffect("OhNoSound");
    }
}

void SneezeMoveEP3::OnTriggerEnter2D(Collider2D* other) {
    if (!other || !other->gameObject || !other->gameObject->CompareTag("Liquid Destroyer")) return;
    // The walking sound begun again at 4.2 s has no timed stop in Update, so it is stopped before
    // this object goes.
    Stop("WalkingSound");
    if (player1) GameObject::Destroy(player1);
    GameObject::Destroy(gameObject);
}

} // namespace mz
