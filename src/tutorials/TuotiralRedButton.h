#pragma once
// The red button of the episode-1 tutorial: when the red tile touches it, the board plays the
// level's success (sparks, shake, the tank opening, the valve turning), the staff member thanks
// the player, the hints and the skip control go, and 5 s later the episode-1 level selection
// opens. No countdown, no score, nothing saved.
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"

namespace mz {

class TuotiralRedButton : public Component {
public:
    // Turning speed of the valve after the success, degrees per second (clockwise).
    static constexpr float valveSpeed = 50.0f;

    Ref<GameObject> openTank;
    Ref<GameObject> closeTank;
    Ref<GameObject> bubbleEffect;
    Ref<GameObject> tutorialBackground;
    Ref<GameObject> dragRedText;
    Ref<GameObject> TileRed2Anim;
    Ref<GameObject> buttonSkip;
    Ref<GameObject> completeTutorialPanel;
    Ref<GameObject> playerChat;
    Ref<GameObject> playerChatThanks;
    Prefab sparkEffect;
    Ref<GameObject> transitionExitEffect;
    Ref<GameObject> tubeOpener;
    Ref<GameObject> tileRed;

    void Start() override;
    void Update() override;
    void OnCollisionEnter2D(const Collision2D& collision) override;

    bool Rotating() const { return startRotation; }

private:
    Sequence Wait2SecSwitch();
    Sequence Wait4SecTutorialComplete();
    Sequence Wait5SecTutorialComplete();

    Ref<Animator> camAnim;
    bool startRotation = false;
};

} // namespace mz
