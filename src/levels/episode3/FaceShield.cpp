/*
 * Runs a level from its start countdown to its end. Start begins the scoring and a short wait,
 * after which Update counts down to "GO!", unlocks the rope cutter and lets the level clock run.
 * The level ends in the clock branch of Update or in OnCollisionEnter2D; each ending switches off
 * the box collider, the cutter and the clock, and starts a coroutine that opens the matching panel
 * later. Class-wide flags on RopeCutter and FaceShield hold the state that other classes can read.
 */
#include "levels/episode3/FaceShield.h"

#include "core/AudioManager.h"
#include "core/DataManager.h"
#include "core/SoundSwitch.h"
#include "levels/episode3/RopeCutter.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Text.h"

namespace mz {
namespace {
void Stop(const char* name) {
    if (AudioManager* audio = AudioManager::instance) audio->StopPlaying(name);
}
void StopAll() {
    if (AudioManager* audio = AudioManager::instance) audio->StopPlayingAll();
}
} // namespace

void FaceShield::ShowCountdown(float seconds) {
    if (countDownTimerText) countDownTimerText->text = LevelScoring::ScoreText(WholeSeconds(seconds));
}

void FaceShield::Start() {
    if (SoundSwitch::MusicOn()) {
        Stop("GameMusic");
        SoundSwitch::PlayMusic("LevelMusic1");
    }
    if (GameObject* c = GameObject::FindWithTag("MainCamera")) camAnim = c->GetComponent<Animator>();
    if (GameObject* p = GameObject::FindWithTag("Player")) playerAnimator = p->GetComponent<Animator>();
    if (DataManager* data = DataManager::instance) data->LoadGameData();
    ShowCountdown(scoring.Begin(levelID, counDTimer, &scoreView));
    StartCoroutine(WaitStartGame());
    // Update lifts this lock when the start countdown ends.
    RopeCutter::disableCutting = true;
}

void FaceShield::Update() {
    if (goStart) {
        startTimer -= Time::deltaTime;
        if (startTimerText) startTimerText->text = LevelScoring::ScoreText(WholeSeconds(startTimer));
        if (startTimer < 1.0f && startTimerText) startTimerText->text = "GO!";
        if (startTimer < 0.0f) {
            if (startTimerText) GameObject::Destroy(startTimerText->gameObject);
            if (playerChat) GameObject::Destroy(playerChat);
            if (loadStartUI) GameObject::Destroy(loadStartUI);
            if (levelTextStart) GameObject::Destroy(levelTextStart);
            if (transitionEffect) GameObject::Destroy(transitionEffect);
            // Ends this block for good, so its objects are destroyed once. After the wait of 1.5 s
            // and the count of 3 s, that is about 4.5 s after Start.
            goStart = false;
            // A saw may drop the shield before "GO!": a level that has already ended stays over.
            if (!won && !lost) {
                RopeCutter::disableCutting = false;
                isCountingTimer = true;
            }
        }
    }

    if (isCountingTimer) {
        counDTimer -= Time::deltaTime;
        ShowCountdown(counDTimer);
        // The upper bound in single precision, the lower with the countdown widened to double.
        const bool shortBudget = scoring.scoreHolder == 15;
        const float upper = shortBudget ? 5.0f : 10.0f;
        const double lower = shortBudget ? 4.9 : 9.9;
        // The window is a tenth of a second wide, 5.0 to 4.9 or 10.0 to 9.9, so the siren is asked
        // for as the clock passes through it and not on every later frame.
        if (counDTimer <= upper && static_cast<double>(counDTimer) >= lower) {
            if (countDownTimerText) countDownTimerText->color = Color{255, 18, 0, 255};
            if (dangerEffect) dangerEffect->SetActive(true);
            SoundSwitch::PlayEffect("SirenSound");
        }
        // The clock ends below 1, not at 0: a budget of 30 s gives a little over 29 s of play.
        if (counDTimer < 1.0f) {
            // Taking the box out keeps a shield that is still falling from touching the player
            // with it and winning a lost level.
            if (auto* box = GetComponent<BoxCollider2D>()) box->SetEnabled(false);
            RopeCutter::disableCutting = true;
            FaceShield::gameOverEP3 = true;
            lost = true;
            if (SoundSwitch::SoundOn()) {
                SoundSwitch::PlayEffect("GameOverSound");
                Stop("LevelMusic1");
                Stop("SirenSound");
            }
            StartCoroutine(WaitGameOverUI());
            if (countDownTimerText) countDownTimerText->text = "0";
            isCountingTimer = false;
        }
    }
}

// Ends the box's part in collisions, so that one ending is not followed by another. The body
// itself goes on moving until a coroutine makes it static.
void FaceShield::SwitchOffShield(bool hidePicture) {
    if (auto* box = GetComponent<BoxCollider2D>()) box->SetEnabled(false);
    if (hidePicture)
        for (SpriteRenderer* sprite : gameObject->GetComponents<SpriteRenderer>()) sprite->SetEnabled(false);
}

void FaceShield::OnCollisionEnter2D(const Collision2D& collision) {
    GameObject* other = collision.gameObject;
    if (!other) return;
    if (other->CompareTag("Liquid Destroyer")) {
        Log::Info("Collided on Floor");
        SwitchOffShield(false);
        GameOverSteps();
    }
    if (other->CompareTag("Saw")) {
        Log::Info("Saw");
        SoundSwitch::PlayEffect("BoxWreckSound");
        if (camAnim) camAnim->SetBool("isShake", true);
        StartCoroutine(camShakeExit());
        if (wreckEffect) GameObject::Instantiate(wreckEffect, transform().Position());
        SwitchOffShield(true);
        GameOverSteps();
    }
    if (other->CompareTag("Player")) {
        SwitchOffShield(true);
        if (playerAnimator) playerAnimator->SetBool("isGettingFS", true);
        // The clock stops here, so PassScore below scores the seconds left at the moment of
        // contact.
        isCountingTimer = false;
        RopeCutter::disableCutting = true;
        FaceShield::disablePausing = true;
        won = true;
        if (dangerEffect) GameObject::Destroy(dangerEffect);
        // Silence comes before the success sound, which it would otherwise cut off.
        StopAll();
        SoundSwitch::PlayEffect("SuccessSound");
        PassScore();
        StartCoroutine(WaitLevelCompleteUI());
    }
}

// Shared by the floor and the saw. The time-out has its own steps in Update, which leave pausing
// on and play no hit sound.
void FaceShield::GameOverSteps() {
    isCountingTimer = false;
    RopeCutter::disableCutting = true;
    FaceShield::disablePausing = true;
    FaceShield::gameOverEP3 = true;
    lost = true;
    if (SoundSwitch::SoundOn()) {
        SoundSwitch::PlayEffect("BoxHitSound");
        SoundSwitch::PlayEffect("GameOverSound");
        Stop("LevelMusic1");
        Stop("SirenSound");
    }
    StartCoroutine(WaitGameOverUI());
}

void FaceShield::PassScore() { scoring.PassScore(levelID, counDTimer, &scoreView); }

Sequence FaceShield::WaitStartGame() {
    co_await WaitForSeconds{1.5f};
    goStart = true;
}

Sequence FaceShield::WaitGameOverUI() {
    co_await WaitForSeconds{1.0f};
    if (gameOverMenuUI) gameOverMenuUI->SetActive(true);
    // After a time-out pausing stays possible up to here; the pause menu never opens over the panel.
    FaceShield::disablePausing = true;
    co_await WaitForSeconds{1.0f};
    // The body is fixed two seconds after the loss, so a falling shield can keep falling for a
    // second after the panel opens.
    if (auto* body = GetComponent<Rigidbody2D>()) body->SetBodyType(BodyType::Static);
}

// The body is fixed after 1 s, and the panel opens after 3 s. StopAll has to come before the new
// music, or it would stop that too.
Sequence FaceShield::WaitLevelCompleteUI() {
    co_await WaitForSeconds{1.0f};
    if (auto* body = GetComponent<Rigidbody2D>()) body->SetBodyType(BodyType::Static);
    co_await WaitForSeconds{2.0f};
    if (playerAnimator) playerAnimator->SetBool("isThumbsUp", true);
    if (levelCompleteMenuUI) levelCompleteMenuUI->SetActive(true);
    StopAll();
    SoundSwitch::PlayMusic("LevelMusic2");
}

// Clears the flag set by the saw contact, or it would stay on.
Sequence FaceShield::camShakeExit() {
    co_await WaitForSeconds{0.3f};
    if (camAnim) camAnim->SetBool("isShake", false);
}

} // namespace mz
