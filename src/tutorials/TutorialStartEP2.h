#pragma once
// The flow of the episode-2 tutorial: the sneeze intro, then the start button; the platform step
// under a dark cover with only the platform raised above it; the throw button and the throw step
// with the anchor, the box, the thrower and his ball raised; the pause panel and skip control
// shared by every tutorial. It ends in "LevelSelectionEP2".
#include "platform/anim/Animator.h"
#include "tutorials/TutorialFlow.h"

namespace mz {

class TutorialStartEP2 : public TutorialFlow {
public:
    // Drawing orders of the raised pieces: the platform and its hint, then the throw step's groups.
    static constexpr int platformOrder = 11;
    static constexpr int platformHintOrder = 10;
    static constexpr int throwOrder = 11;

    Ref<GameObject> sneezeChat;
    Ref<GameObject> tapHeretoStartText;
    Ref<GameObject> blackCoverBackground;
    Ref<GameObject> dragPlatformLeft;
    Ref<GameObject> platform;
    Ref<GameObject> platformHorizontal;
    Ref<GameObject> anchor;
    Ref<GameObject> ball;
    Ref<GameObject> ballandPlayer;
    Ref<GameObject> dragDownThrowText;
    Ref<GameObject> tapThrowButtonText;
    Ref<GameObject> throwButton;
    Ref<GameObject> tutorialGameManager;
    // The start button itself, which goes once it is pressed, so the platform step cannot be
    // opened again later.
    Ref<GameObject> startButton;

    TutorialStartEP2();

    void Start() override;
    // Bound to the start button that the sneeze intro reveals.
    void TutorialStart();
    // Bound to the throw button.
    void ThrowButton();

protected:
    void OnSkip() override;

private:
    Ref<Animator> playerAnimator;
};

} // namespace mz
