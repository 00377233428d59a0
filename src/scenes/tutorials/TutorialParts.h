#pragma once
// The parts every tutorial scene shares, in the game's look: the canvases of the tutorial's own
// interface, the start panel (a card and a full-screen tap bound to "PlayStart"), the pause panel
// (resume, skip), the skip and pause controls in the top corner, the entry and exit transition
// overlays, hint cards for the steps, speech bubbles and the finger hint. Layouts are reference
// pixels of the 1080 x 1920 portrait canvas, from the top-left, y down.
#include <string>

#include "platform/core/GameObject.h"
#include "platform/ui/UiBuilder.h"

namespace mz {

class Button;
class TutorialFlow;

struct TutorialShellOptions {
    std::string title = "Tutorial";
    // What the tutorial teaches, on the start card.
    std::string goal;
    // The pulsing prompt of the start card (`startHereText`).
    std::string startPrompt = "TAP TO START";
    // Whether the tutorial opens behind the start panel (episode 2 starts from its own button).
    bool startPanel = true;
};

struct TutorialShell {
    // The stage of the hint cards and speech bubbles, below the start panel.
    GameObject* hints = nullptr;
    // The stage of the start panel; its dim and tap layer are `loadStartPlayUI`.
    GameObject* loadStartPlayUI = nullptr;
    GameObject* startPanelBoard = nullptr;
    GameObject* startHereText = nullptr;
    // Bound to "PlayStart"; the tutorial binds its call.
    Button* playButton = nullptr;
    GameObject* pauseTutorialUI = nullptr;
    GameObject* buttonSkip = nullptr;
    Button* pauseButton = nullptr;
    GameObject* transitionEffect = nullptr;
    GameObject* transitionExitEffect = nullptr;
};

class TutorialParts {
public:
    // Reference pixels per world unit on the 9 x 16 stage.
    static constexpr float referencePerUnit = 120.0f;

    // Builds the shell around `flow` and fills its pause panel and overlays in.
    static TutorialShell BuildShell(const TutorialShellOptions& options, TutorialFlow* flow);
    // A hint card of one step, across the screen at `top` (hidden).
    static GameObject* CreateHint(GameObject* stage, const std::string& name, const std::string& text, float top = 790.0f,
                                  float height = 210.0f);
    // A speech bubble on the stage, its tail from its lower left (or right) corner.
    static GameObject* CreateBubble(GameObject* stage, const std::string& name, const std::string& text, const UiLayout& layout,
                                    bool tailRight = false);
    // The congratulation card at the end (hidden).
    static GameObject* CreateCongratulation(GameObject* stage, const std::string& name, const std::string& title,
                                            const std::string& text, float top = 760.0f);
    // The animated hint of a move: an arrow gliding from `at` along `direction` (world units), hidden.
    static GameObject* CreateMoveArrow(const std::string& name, Vec2 at, Vec2 direction, int order, float distance = 0.7f);
    // The finger hint object `FingerDrag` with its body and picture.
    static GameObject* CreateFingerDrag();
    // The screen position in reference pixels of a world point on the 9 x 16 stage.
    static Vec2 ReferenceOf(Vec2 world);
};

} // namespace mz
