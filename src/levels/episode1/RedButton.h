#pragma once
// The level controller of an episode-1 level, sitting on the red button: it runs the level
// countdown with its low-time warning, ends the level in a game over when time runs out, and in a
// win when the red tile touches the button (score, stars, save, the success sequence, and the
// level-complete panel 4 s later).
#include <vector>
#include "platform/core/ProcessFlags.h"

#include "core/LevelScoring.h"
#include "levels/LevelScoreView.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"

namespace mz {

class Text;

class RedButton : public Component {
public:
    int levelID = 1;
    // The pause menu neither opens nor closes while true (the level has ended).
    MZ_LEVEL_FLAG(RedButton, disablePausing, false);
    Ref<GameObject> openTank;
    Ref<GameObject> closeTank;
    Ref<GameObject> tubeOpener;
    Ref<GameObject> bubbleEffect;
    Ref<GameObject> pauseMenuUI;
    Ref<GameObject> levelCompleteUI;
    Ref<GameObject> gameOverUI;
    Ref<GameObject> dangerEffect;
    Ref<GameObject> redTile;
    // The level countdown runs while true.
    MZ_LEVEL_FLAG(RedButton, isCounting, false);
    float countDownTimer = 30.0f; // seconds left; the scene gives the time budget
    Ref<Text> countDTDisplay;
    Ref<GameObject> player;
    Ref<GameObject> virusEffectDestroy;
    Prefab sparkEffect;
    // The score labels and star images of the level-complete panel.
    LevelScoreView scoreView;

    void Start() override;
    void Update() override;
    void OnCollisionEnter2D(const Collision2D& collision) override;

    void PassScore();
    int ScoreHolder() const { return scoring.scoreHolder; }
    int YourStar() const { return scoring.yourStar; }
    bool PlayerIsMoving() const { return playerIsMoving; }

private:
    void ShowCountdown(float seconds);
    Sequence Wait4SecLevelComplete();
    Sequence Wait2SecSwitch();

    bool startRotation = false;
    float playerMoveTime = 0.0f; // seconds since the worker began to walk away
    bool playerIsMoving = false;
    Ref<Animator> playerAnimator;
    Ref<Animator> cameraAnimator;
    LevelScoring scoring{1};
};

} // namespace mz
