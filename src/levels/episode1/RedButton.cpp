/*
 * Runs the level from its countdown to one of two endings. Each frame takes time off the countdown
 * while isCounting is true; reaching the end of it starts the worker's walk, while a touch by the
 * red tile scores the time left and starts two delayed steps. Both endings switch off the tile
 * flags and the countdown and lock the pause menu, so play stops the same way whichever comes
 * first.
 */
#include "levels/episode1/RedButton.h"

#include "core/AudioManager.h"
#include "core/DataManager.h"
#include "core/SoundSwitch.h"
#include "levels/episode1/Drag.h"
#include "levels/episode1/DragVertical.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/ui/Text.h"

namespace mz {
namespace {
void Stop(const char* name) {
    if (AudioManager* audio = AudioManager::instance) audio->StopPlaying(name);
}
} // namespace

void RedButton::ShowCountdown(float seconds) {
    if (countDTDisplay) countDTDisplay->text = LevelScoring::ScoreText(WholeSeconds(seconds));
}

void RedButton::Start() {
    if (GameObject* p = GameObject::FindWithTag("Player")) playerAnimator = p->GetComponent<Animator>();
    if (GameObject* c = GameObject::FindWithTag("MainCamera")) cameraAnimator = c->GetComponent<Animator>();
    if (DataManager* data = DataManager::instance) data->LoadGameData();
    ShowCountdown(scoring.Begin(levelID, countDownTimer, &scoreView));
}

void RedButton::Update() {
    // Stands outside the countdown branch because the tube turns after the win, when isCounting is
    // already false. At 50 degrees a second for 4 s it turns about 200 degrees.
    if (startRotation && tubeOpener) tubeOpener->transform.Rotate(-50.0f * Time::deltaTime);

    if (RedButton::isCounting) {
        countDownTimer -= Time::deltaTime;
        ShowCountdown(countDownTimer);
        // The upper bound in single precision, the lower with the countdown widened to double.
        const bool shortBudget = scoring.scoreHolder == 15;
        // The warning fires inside a band 0.1 s wide: 5.0 to 4.9 s when scoreHolder is 15,
        // otherwise 10.0 to 9.9 s. At 60 frames a second about six frames fall in it, and each
        // asks for the siren.
        const float upper = shortBudget ? 5.0f : 10.0f;
        const double lower = shortBudget ? 4.9 : 9.9;
        if (countDownTimer <= upper && static_cast<double>(countDownTimer) >= lower) {
            if (countDTDisplay) countDTDisplay->color = Color{255, 18, 0, 255};
            if (dangerEffect) dangerEffect->SetActive(true);
            SoundSwitch::PlayEffect("SirenSound");
        }
        // Time is up below 1 s, not at 0, so the display is set to "0" by hand further down, over
        // the text written earlier in this frame.
        if (countDownTimer < 1.0f) {
            Drag::disableHTiles = false;
            DragVertical::disableVTiles = false;
            RedButton::disablePausing = true;
            if (gameOverUI) gameOverUI->SetActive(true);
            playerIsMoving = true;
            if (SoundSwitch::SoundOn()) {
                SoundSwitch::PlayEffect("GameOverSound");
                Stop("LevelMusic1");
                Stop("SirenSound");
            }
            if (countDTDisplay) countDTDisplay->text = "0";
            // Keeps the game over from running again on the next frame.
            RedButton::isCounting = false;
        }
    }

    // The worker walks for 4 s at 1.2 units a second, about 4.8 units in all. The walk begins in
    // the same frame as the game over, since this block follows it.
    if (playerIsMoving) {
        playerMoveTime += Time::deltaTime;
        if (playerMoveTime >= 0.0f && playerMoveTime <= 4.0f) {
            if (virusEffectDestroy) virusEffectDestroy->SetActive(false);
            if (playerAnimator) playerAnimator->SetBool("isPanicExit", true);
            if (player) player->transform.Translate(Vec2{1.2f * Time::deltaTime, 0.0f});
        }
        // Covers only the first tenth of a second of the walk; the sounds are stopped once it
        // passes 4 s.
        if (static_cast<double>(playerMoveTime) >= 0.0 && static_cast<double>(playerMoveTime) <= 0.1) {
            SoundSwitch::PlayEffect("WalkingSound");
            SoundSwitch::PlayEffect("OhNoSound");
        }
        if (playerMoveTime > 4.0f) {
            Stop("WalkingSound");
            Stop("OhNoSound");
            playerIsMoving = false;
        }
    }
}

void RedButton::OnCollisionEnter2D(const Collision2D& collision) {
    if (!collision.gameObject || !collision.gameObject->CompareTag("Red Tile")) return;
    startRotation = true;
    RedButton::disablePausing = true;
    SoundSwitch::PlayEffect("SwitchCollideSound");
    SoundSwitch::PlayEffect("SuccessSound");
    Stop("LevelMusic1");
    Stop("SirenSound");
    if (redTile) {
        // A gliding tile that finds its body no longer dynamic stops and rests on its nearest
        // cell, so this also ends the glide.
        if (auto* body = redTile->GetComponent<Rigidbody2D>()) body->SetBodyType(BodyType::Static);
        if (auto* box = redTile->GetComponent<BoxCollider2D>()) box->SetTrigger(true);
    }
    if (dangerEffect) GameObject::Destroy(dangerEffect);
    GameObject::Instantiate(sparkEffect, transform().Position());
    if (cameraAnimator) cameraAnimator->SetBool("isShake", true);
    if (openTank) openTank->SetActive(true);
    if (closeTank) GameObject::Destroy(closeTank);
    if (bubbleEffect) GameObject::Destroy(bubbleEffect);
    Drag::disableHTiles = false;
    DragVertical::disableVTiles = false;
    // Besides stopping the clock, this makes hints and taking back moves refuse from now on.
    RedButton::isCounting = false;
    PassScore();
    // Both waits run side by side from this moment, so the button's body is fixed at 2 s and the
    // panel opens at 4 s, whatever the order of these two lines.
    StartCoroutine(Wait4SecLevelComplete());
    StartCoroutine(Wait2SecSwitch());
}

void RedButton::PassScore() { scoring.PassScore(levelID, countDownTimer, &scoreView); }

Sequence RedButton::Wait4SecLevelComplete() {
    co_await WaitForSeconds{4.0f};
    if (levelCompleteUI) levelCompleteUI->SetActive(true);
    if (cameraAnimator) cameraAnimator->SetBool("isShake", false);
    startRotation = false;
    SoundSwitch::PlayMusic("LevelMusic2");
}

Sequence RedButton::Wait2SecSwitch() {
    co_await WaitForSeconds{2.0f};
    if (auto* body = GetComponent<Rigidbody2D>()) body->SetBodyType(BodyType::Static);
}

} // namespace mz
