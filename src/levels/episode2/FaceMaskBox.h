#pragma once
// The episode-2 level controller, carried by the face-mask box itself: the box hangs from its
// anchor on a hinge with its rotation frozen until the ball (or a switch hit) knocks it loose. The
// level is won when the box enters the sneezing character's area ("VirusE"), and lost when the
// countdown runs out or the box touches the floor ("Liquid Destroyer") or a saw. It runs the start
// countdown with the sneeze, the level countdown with its low-time warning, the success sequence
// (level-complete panel 3.6 s after the delivery) and the game-over walk of the two characters.
#include <vector>

#include "core/LevelScoring.h"
#include "levels/LevelScoreView.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/ProcessFlags.h"

namespace mz {

class GameManager;
class Text;

class FaceMaskBox : public Component {
public:
    int levelID = 1;
    // The box has reached the sneezing character (the level is won).
    MZ_LEVEL_FLAG(FaceMaskBox, collideWithFMB, false);
    Ref<GameObject> sneezeChat;
    Ref<GameObject> sneezePlayer2;
    Ref<GameObject> playerHead;
    Ref<GameObject> player2Head;
    Ref<GameObject> p1Head;
    Ref<GameObject> p2Head;
    Ref<GameObject> levelCompleteUI;
    Ref<GameObject> gameOverUI;
    Ref<GameObject> dangerEffect;
    Ref<GameObject> throwButton;
    Ref<GameObject> loadStartUI;
    Ref<GameObject> levelTextStart;
    Ref<GameObject> transitionEffect;
    // Put where the box breaks on a saw; may be empty.
    Prefab wreckEffect;
    Ref<Text> startTimerText;
    Ref<Text> countDownTimerText;
    // The score labels and star images of the level-complete panel.
    LevelScoreView scoreView;
    Ref<GameManager> gameManager;
    Ref<Animator> sneezePlayerAnimator;
    Ref<Animator> playerAnimator;
    Ref<Animator> camAnim;
    // The level has ended: the episode-2 pause menu neither opens nor closes.
    MZ_LEVEL_FLAG(FaceMaskBox, disablePausing, false);
    bool goStart = false;
    bool isCountingTimer = false;
    bool playerIsMoving = false;
    float startTimer = 3.0f;      // seconds left in the start countdown
    float counDTimer = 30.0f;     // seconds left; the scene gives the time budget
    float playerMoveTime = 0.0f;  // seconds since the game-over walk began

    void Start() override;
    void Update() override;
    void OnCollisionEnter2D(const Collision2D& collision) override;
    void OnCollisionStay2D(const Collision2D& collision) override;
    void OnCollisionExit2D(const Collision2D& collision) override;
    void OnTriggerEnter2D(Collider2D* other) override;

    void GameOver();
    void PassScore();
    void StarScore();
    // Frees the box from its hinge so it falls and tumbles, and stops every moving anchor: a hit of
    // the ball on the box or on a switch.
    void Release();

    int ScoreHolder() const { return scoring.scoreHolder; }
    int YourStar() const { return scoring.yourStar; }
    bool Released() const { return released; }
    // The box was lost to the floor or a saw (the game over follows 0.6 s later).
    bool Lost() const { return lost; }
    bool IsGameOver() const { return gameIsOver; }

private:
    void ShowCountdown(Text* label, float seconds);
    void CameraShake();
    void Frozen(bool platformsFrozen);
    Sequence WaitStartGame();
    Sequence Sneeze();
    Sequence ShowLevelCompleteUI();
    Sequence WaitGameOver();
    Sequence camShakeExit();

    bool released = false;
    bool lost = false;
    bool gameIsOver = false;
    LevelScoring scoring{2};
};

} // namespace mz
