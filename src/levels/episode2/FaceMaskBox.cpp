/*
 * Runs a level from the start countdown to its win or loss while also acting as the box that has
 * to be delivered. Update drives three timelines, each behind its own flag: the start countdown
 * (goStart), the level clock (isCountingTimer) and the game-over walk (playerIsMoving). Collision
 * callbacks release the box or mark it lost, the trigger callback wins the level, and a loss by
 * time or by contact ends in GameOver. Coroutines supply the delays, so this object has to stay
 * active, merely hidden, after the box is gone. Shared flags tell the platforms, drag stops,
 * anchors and ball what is allowed.
 */
#include "levels/episode2/FaceMaskBox.h"

#include "core/AudioManager.h"
#include "core/DataManager.h"
#include "core/SoundSwitch.h"
#include "levels/episode2/DragStopper.h"
#include "levels/episode2/EP2DragHorizontal.h"
#include "levels/episode2/GameManager.h"
#include "levels/episode2/MovingAnchor.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/EdgeCollider2D.h"
#include "platform/physics/HingeJoint2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Text.h"

namespace mz {
namespace {

void Stop(const char* name) {
    if (AudioManager* audio = AudioManager::instance) audio->StopPlaying(name);
}

Animator* AnimatorOfTag(const char* tag) {
    GameObject* o = GameObject::FindWithTag(tag);
    return o ? o->GetComponent<Animator>() : nullptr;
}

void SetFlag(Animator* animator, const char* flag, bool value) {
    if (animator) animator->SetBool(flag, value);
}

void ShowSprite(GameObject* o, bool shown) {
    if (!o) return;
    if (auto* sprite = o->GetComponent<SpriteRenderer>()) sprite->SetEnabled(shown);
}

void Show(GameObject* o, bool shown) {
    if (o) o->SetActive(shown);
}

void Remove(GameObject* o) {
    if (o) GameObject::Destroy(o);
}

// Inclusive window test of the game's timelines: the upper bound in single precision, the lower
// with the timer widened to double, as the countdowns of every episode compare.
bool InWindow(float t, double from, float to) { return t <= to && static_cast<double>(t) >= from; }

} // namespace

void FaceMaskBox::ShowCountdown(Text* label, float seconds) {
    if (label) label->text = LevelScoring::ScoreText(WholeSeconds(seconds));
}

void FaceMaskBox::Start() {
    if (SoundSwitch::MusicOn()) {
        Stop("GameMusic");
        SoundSwitch::PlayMusic("LevelMusic1");
    }
    camAnim = AnimatorOfTag("MainCamera");
    sneezePlayerAnimator = AnimatorOfTag("VirusE");
    playerAnimator = AnimatorOfTag("Player");
    Show(throwButton, false);
    if (!gameManager) {
        for (GameObject* o : Engine::Get().Objects())
            if (auto* launcher = o->GetComponent<GameManager>()) {
                gameManager = launcher;
                break;
            }
    }
    if (DataManager* data = DataManager::instance) data->LoadGameData();
    ShowCountdown(countDownTimerText.Get(), scoring.Begin(levelID, counDTimer, &scoreView));
    EP2DragHorizontal::EP2disableHTiles = true;
    StartCoroutine(WaitStartGame());
}

// Play begins about 4.5 s after Start: this 1.5 s wait, then the 3 s of startTimer.
Sequence FaceMaskBox::WaitStartGame() {
    co_await WaitForSeconds{1.5f};
    goStart = true;
    if (startTimerText) startTimerText->gameObject->SetActive(true);
}

Sequence FaceMaskBox::Sneeze() {
    co_await WaitForSeconds{0.1f};
    SetFlag(sneezePlayerAnimator.Get(), "isSneeze", true);
    SoundSwitch::PlayEffect("SneezeSound");
    co_await WaitForSeconds{1.4f};
    SetFlag(sneezePlayerAnimator.Get(), "isSneeze", false);
}

Sequence FaceMaskBox::camShakeExit() {
    co_await WaitForSeconds{0.3f};
    SetFlag(camAnim.Get(), "isShake", false);
}

void FaceMaskBox::CameraShake() {
    SetFlag(camAnim.Get(), "isShake", true);
    StartCoroutine(camShakeExit());
}

void FaceMaskBox::Update() {
    if (goStart) {
        startTimer -= Time::deltaTime;
        ShowCountdown(startTimerText.Get(), startTimer);
        // The timer moves in frame-sized steps, so a cue is tied to a 0.1 s window and not to one
        // exact value; each frame inside the window runs it again.
        if (InWindow(startTimer, 2.9, 3.0f)) StartCoroutine(Sneeze());
        // Has to follow ShowCountdown, which has just written the number this replaces during the
        // last second.
        if (startTimer < 1.0f && startTimerText) startTimerText->text = "GO!";
        if (startTimer < 0.0f) {
            if (startTimerText) Remove(startTimerText->gameObject);
            Remove(sneezeChat.Get());
            Remove(loadStartUI.Get());
            Remove(levelTextStart.Get());
            Remove(transitionEffect.Get());
            // Throwing, dragging and the level clock are all let go in the same frame; the clock
            // check below already takes this frame's time off.
            Show(throwButton, true);
            EP2DragHorizontal::EP2disableHTiles = false;
            goStart = false;
            isCountingTimer = true;
        }
    }

    if (isCountingTimer) {
        counDTimer -= Time::deltaTime;
        ShowCountdown(countDownTimerText.Get(), counDTimer);
        // With a scoreHolder of 15 the warning comes at 5 s left, otherwise at 10.
        const bool shortBudget = scoring.scoreHolder == 15;
        if (InWindow(counDTimer, shortBudget ? 4.9 : 9.9, shortBudget ? 5.0f : 10.0f)) {
            if (countDownTimerText) countDownTimerText->color = Color{255, 18, 0, 255};
            Show(dangerEffect, true);
            SoundSwitch::PlayEffect("SirenSound");
        }
        // Time is up below one second, not at zero: a timer of 30 gives about 29 s of play.
        // GameOver clears isCountingTimer, so the clock calls it once.
        if (counDTimer < 1.0f) GameOver();
    }

    // The walk has a clock of its own: up to 2 s the sneezing character moves in, up to 3.4 s it
    // sneezes and the player is angry, up to 9 s the two move off in opposite directions, then the
    // sounds stop and the flag is cleared. Animator flags are written again in each frame of a
    // window, which changes nothing.
    if (playerIsMoving) {
        Show(throwButton, false);
        playerMoveTime += Time::deltaTime;
        const float t = playerMoveTime;
        // Scaling by the frame time keeps the pace at 1.2 units per second at any frame rate, so
        // the first 2 s cover about 2.4 units.
        const float step = 1.2f * Time::deltaTime;
        Animator* sneezer = sneezePlayerAnimator.Get();
        Animator* player = playerAnimator.Get();
        if (InWindow(t, 0.0, 2.0f)) {
            SetFlag(sneezer, "isMove", true);
            ShowSprite(playerHead.Get(), false);
            ShowSprite(player2Head.Get(), false);
            Show(p1Head, true);
            Show(p2Head, true);
            if (sneezePlayer2) sneezePlayer2->transform.Translate(Vec2{-step, 0.0f});
        }
        if (InWindow(t, 0.0, 0.1f)) SoundSwitch::PlayEffect("WalkingSound");
        if (InWindow(t, 2.0, 3.4f)) {
            Stop("WalkingSound");
            SetFlag(sneezer, "isMove", false);
            ShowSprite(playerHead.Get(), true);
            ShowSprite(player2Head.Get(), true);
            Show(p1Head, false);
            Show(p2Head, false);
            SetFlag(sneezer, "isSneeze", true);
            SetFlag(player, "isAngry", true);
        }
        if (InWindow(t, 2.0, 2.1f)) SoundSwitch::PlayEffect("SneezeSound");
        if (InWindow(t, 3.4, 9.0f)) {
            Stop("SneezeSound");
            SetFlag(sneezer, "isSneeze", false);
            SetFlag(player, "isAngry", false);
            SetFlag(player, "isPanic", true);
            SetFlag(player, "isPanicExit", true);
            if (player) player->transform().Translate(Vec2{step, 0.0f});
            SetFlag(sneezer, "isMove", true);
            ShowSprite(player2Head.Get(), false);
            Show(p2Head, true);
            if (sneezePlayer2) sneezePlayer2->transform.Translate(Vec2{-step, 0.0f});
        }
        // Placed after the block that stops WalkingSound, so a frame exactly on the shared bound
        // of 3.4 still ends with the sound started.
        if (InWindow(t, 3.4, 3.5f)) {
            SoundSwitch::PlayEffect("WalkingSound");
            SoundSwitch::PlayEffect("OhNoSound");
        }
        if (t > 9.0f) {
            Stop("WalkingSound");
            Stop("OhNoSound");
            Show(sneezePlayer2, false);
            playerIsMoving = false;
        }
    }
}

// The drag stops come back whichever value is passed.
void FaceMaskBox::Frozen(bool platformsFrozen) {
    EP2DragHorizontal::EP2disableHTiles = platformsFrozen;
    DragStopper::stopAllDragColliders = false;
}

// Can run more than once, on each hit: every step sets a state that repeating leaves unchanged.
void FaceMaskBox::Release() {
    if (auto* hinge = GetComponent<HingeJoint2D>()) hinge->SetEnabled(false);
    if (auto* body = GetComponent<Rigidbody2D>()) {
        body->SetFreezeRotation(false);
        // A sleeping body would stay hanging in the air with its hinge gone.
        body->WakeUp();
    }
    MovingAnchor::stopMovingAnchor = true;
    released = true;
}

void FaceMaskBox::OnCollisionEnter2D(const Collision2D& collision) {
    GameObject* other = collision.gameObject;
    if (!other) return;
    if (other->CompareTag("Ball")) {
        SoundSwitch::PlayEffect("BoxHitSound");
        CameraShake();
        Release();
    }
    if (other->CompareTag("Liquid Destroyer") && !FaceMaskBox::collideWithFMB) {
        SoundSwitch::PlayEffect("BoxHitSound");
        Frozen(true);
        // As a trigger the box no longer rests on the floor and sinks through it during the 0.6 s
        // before GameOver.
        if (auto* box = GetComponent<BoxCollider2D>()) box->SetTrigger(true);
        lost = true;
        StartCoroutine(WaitGameOver());
    }
    if (other->CompareTag("Liquid")) {
        if (auto* edge = other->GetComponent<EdgeCollider2D>()) edge->SetTrigger(true);
    }
    if (other->CompareTag("TileH")) SoundSwitch::PlayEffect("BoxHitSound");
    if (other->CompareTag("Board")) SoundSwitch::PlayEffect("BoxHitSound");
    if (other->CompareTag("Saw")) {
        SoundSwitch::PlayEffect("BoxWreckSound");
        CameraShake();
        if (wreckEffect) GameObject::Instantiate(wreckEffect, transform().Position());
        Frozen(true);
        if (auto* body = GetComponent<Rigidbody2D>()) body->SetBodyType(BodyType::Static);
        if (auto* box = GetComponent<BoxCollider2D>()) box->SetTrigger(true);
        // Only the sprite goes: destroying the object would end the coroutine started below and
        // the game-over walk in Update.
        ShowSprite(gameObject, false);
        lost = true;
        StartCoroutine(WaitGameOver());
    }
}

// Repeated during the contact because OnCollisionExit2D makes the edge solid again.
void FaceMaskBox::OnCollisionStay2D(const Collision2D& collision) {
    if (collision.gameObject && collision.gameObject->CompareTag("Liquid"))
        if (auto* edge = collision.gameObject->GetComponent<EdgeCollider2D>()) edge->SetTrigger(true);
}

void FaceMaskBox::OnCollisionExit2D(const Collision2D& collision) {
    if (collision.gameObject && collision.gameObject->CompareTag("Liquid"))
        if (auto* edge = collision.gameObject->GetComponent<EdgeCollider2D>()) edge->SetTrigger(false);
}

void FaceMaskBox::OnTriggerEnter2D(Collider2D* other) {
    if (!other || !other->gameObject || !other->gameObject->CompareTag("VirusE")) return;
    if (FaceMaskBox::collideWithFMB) return;
    // Set before the rest: it lets the win run once and keeps a later touch of the floor from
    // counting as a loss.
    FaceMaskBox::collideWithFMB = true;
    isCountingTimer = false;
    FaceMaskBox::disablePausing = true;
    Frozen(true);
    MovingAnchor::stopMovingAnchor = true;
    SetFlag(sneezePlayerAnimator.Get(), "isSneeze", false);
    SetFlag(sneezePlayerAnimator.Get(), "isGettingFM", true);
    PassScore();
    StartCoroutine(ShowLevelCompleteUI());
    Show(throwButton, false);
    Show(dangerEffect, false);
    // Everything is silenced before SuccessSound starts, or that would be cut off too.
    if (AudioManager* audio = AudioManager::instance) audio->StopPlayingAll();
    SoundSwitch::PlayEffect("SuccessSound");
}

// Counted from the delivery, the box vanishes at 0.5 s, the thumbs-up comes at 1.6 s and the panel
// at 3.6 s.
Sequence FaceMaskBox::ShowLevelCompleteUI() {
    co_await WaitForSeconds{0.5f};
    if (auto* body = GetComponent<Rigidbody2D>()) body->SetBodyType(BodyType::Static);
    ShowSprite(gameObject, false);
    if (auto* box = GetComponent<BoxCollider2D>()) box->SetTrigger(true);
    co_await WaitForSeconds{1.1f};
    SetFlag(playerAnimator.Get(), "isThumbsUp", true);
    co_await WaitForSeconds{2.0f};
    Show(levelCompleteUI, true);
    if (AudioManager* audio = AudioManager::instance) audio->StopPlayingAll();
    SoundSwitch::PlayMusic("LevelMusic2");
}

Sequence FaceMaskBox::WaitGameOver() {
    co_await WaitForSeconds{0.6f};
    GameOver();
}

// gameIsOver is set on the first call and not cleared again, so whichever of the clock and
// WaitGameOver comes second returns at once.
void FaceMaskBox::GameOver() {
    // A box lost while time runs out would end the level twice.
    if (gameIsOver) return;
    gameIsOver = true;
    if (GameManager* launcher = gameManager.Get()) {
        launcher->GameIsOver();
        launcher->SetEnabled(false);
    }
    SetFlag(playerAnimator.Get(), "isAiming", false);
    EP2DragHorizontal::EP2disableHTiles = true;
    DragStopper::stopAllDragColliders = false;
    MovingAnchor::stopMovingAnchor = true;
    Show(throwButton, false);
    // With its box collider off and its body static, the box makes no further contacts that could
    // change the result.
    if (auto* box = GetComponent<BoxCollider2D>()) box->SetEnabled(false);
    if (auto* body = GetComponent<Rigidbody2D>()) body->SetBodyType(BodyType::Static);
    FaceMaskBox::disablePausing = true;
    Show(gameOverUI, true);
    // Hands over to Update, which plays the walk from a playerMoveTime of 0.
    playerIsMoving = true;
    if (SoundSwitch::SoundOn()) {
        SoundSwitch::PlayEffect("GameOverSound");
        Stop("LevelMusic1");
        Stop("SirenSound");
    }
    // Written directly, as the clock stops with up to a second left, or with more when the box was
    // lost.
    if (countDownTimerText) countDownTimerText->text = "0";
    isCountingTimer = false;
}

void FaceMaskBox::PassScore() { scoring.PassScore(levelID, counDTimer, &scoreView); }

void FaceMaskBox::StarScore() { scoring.StarScore(levelID, &scoreView); }

} // namespace mz
