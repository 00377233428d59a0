#pragma once
// The start of an episode-1 level: switches from the menu music to the level music, waits for the
// player's tap, counts 3, 2, 1, "GO!" and then releases play (tiles follow the finger, the level
// countdown runs).
#include "platform/core/GameObject.h"

namespace mz {

class Text;

class LoadStartGame : public Component {
public:
    Ref<GameObject> loadStartPlayUI;
    Ref<GameObject> startPanelBoard;
    Ref<GameObject> levelText;
    Ref<GameObject> blackCover;
    Ref<Text> countDownTimerText;
    Ref<Text> tapStartText;
    Ref<GameObject> transitionEffect;

    void Start() override;
    void Update() override;
    // Bound to the start panel's tap control.
    void PlayStart();

    bool Counting() const { return letsGo; }

private:
    bool letsGo = false;
    float countDownTimer = 3.0f; // seconds
};

} // namespace mz
