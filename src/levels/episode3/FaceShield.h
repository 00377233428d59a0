#pragma once
// The episode-3 level controller, carried by the face shield: it runs the start countdown and the
// level countdown with its low-time warning, and ends the level in a win when the shield reaches
// the player character, or in a game over at a floor or saw contact or when time runs out.
#include "levels/LevelScoreView.h"
#include "platform/core/ProcessFlags.h"
#include "core/LevelScoring.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"

namespace mz {

class Text;

class FaceShield : public Component {
public:
    int levelID = 1;
    // The level is lost; the sneezing character's game-over walk runs.
    MZ_LEVEL_FLAG(FaceShield, gameOverEP3, false);
    Ref<GameObject> levelCompleteMenuUI;
    Ref<GameObject> gameOverMenuUI;
    Ref<Text> startTimerText;
    Ref<Text> countDownTimerText;
    Ref<GameObject> dangerEffect;
    Ref<GameObject> loadStartUI;
    Ref<GameObject> levelTextStart;
    Ref<GameObject> transitionEffect;
    Ref<GameObject> playerChat;
    // Made where a saw breaks the shield; may be empty.
    Prefab wreckEffect;
    // The level has ended: the episode-3 pause menu neither opens nor closes.
    MZ_LEVEL_FLAG(FaceShield, disablePausing, false);
    float counDTimer = 30.0f; // seconds left; the scene gives the time budget
    // The score labels and star images of the level-complete panel.
    LevelScoreView scoreView;

    void Start() override;
    void Update() override;
    void OnCollisionEnter2D(const Collision2D& collision) override;

    void PassScore();
    int ScoreHolder() const { return scoring.scoreHolder; }
    int YourStar() const { return scoring.yourStar; }
    bool GoStart() const { return goStart; }
    bool IsCountingTimer() const { return isCountingTimer; }
    // Won, lost, or still running.
    bool Won() const { return won; }
    bool Lost() const { return lost; }

private:
    void ShowCountdown(float seconds);
    void SwitchOffShield(bool hidePicture);
    void GameOverSteps();
    Sequence WaitStartGame();
    Sequence WaitGameOverUI();
    Sequence WaitLevelCompleteUI();
    Sequence camShakeExit();

    Ref<Animator> playerAnimator;
    Ref<Animator> camAnim;
    bool goStart = false;
    bool isCountingTimer = false;
    float startTimer = 3.0f; // seconds
    bool won = false;
    bool lost = false;
    LevelScoring scoring{3};
};

} // namespace mz
