#pragma once
// The parts every level scene of every episode shares, built from code in the game's look: the
// two single instances, the camera with its shake and its fit to the lab background, the frame-rate
// holder, the background, and the shell of user interface around the play: the HUD (countdown,
// pause button), the start panel, the pause, game-over and level-complete panels with their stars,
// the low-time danger effect and the entry and exit transition overlays. An episode builds its
// stage, then its own pieces, then the shell with its own menu classes, and finally wires its
// controller to the shell's objects:
//
//     LevelStage stage = LevelSceneParts::BuildStage();
//     ... the episode's pieces ...
//     LevelShellOptions options;
//     options.levelNumber = 4;
//     options.pauseBlock = &FaceMaskBox::disablePausing;
//     LevelShell shell = LevelSceneParts::BuildShell<EP2PauseMenuUI, EP2GameOverUI, EP2LevelCompleteUI>(options);
//     shell.start.tapButton->Bind("PlayStart", ...);
//
// Every object a component field refers to is named after that field, and every button and switch
// carries the name of its handler. All panels are built hidden.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"

namespace mz {

class Animator;
class Button;
class Camera;
class CameraScript;
class GameOverMenu;
class Image;
class LevelCompleteMenu;
class PauseMenu;
class SpriteRenderer;
class Text;
class Toggle;

struct LevelStage {
    GameObject* dataManager = nullptr;
    GameObject* audioManager = nullptr;
    // Tagged "MainCamera"; its Animator has the flag "isShake".
    GameObject* camera = nullptr;
    Camera* cameraComponent = nullptr;
    Animator* cameraAnimator = nullptr;
    CameraScript* cameraScript = nullptr;
    // The 9 x 16 lab wall the camera is fitted to.
    SpriteRenderer* background = nullptr;
};

struct LevelHud {
    GameObject* root = nullptr;
    // The element the HUD's controls stand in: the whole screen, or a wide screen's portrait column.
    GameObject* playArea = nullptr;
    // The level countdown, large on the timer badge (`countDTDisplay`).
    Text* countdown = nullptr;
    // Bound to "Pause".
    Button* pauseButton = nullptr;
    Text* levelLabel = nullptr;
};

struct LevelStartPanel {
    // The canvas that holds the panel; it stays for the whole scene.
    GameObject* root = nullptr;
    GameObject* blackCover = nullptr;
    GameObject* startPanelBoard = nullptr;
    GameObject* levelText = nullptr;
    Text* tapStartText = nullptr;
    // Hidden until the tap.
    Text* countDownTimerText = nullptr;
    // `loadStartPlayUI`: a full-screen button carrying the handler name "PlayStart"; the episode
    // binds its call.
    GameObject* loadStartPlayUI = nullptr;
    Button* tapButton = nullptr;
};

struct LevelPausePanel {
    GameObject* pauseMenuUI = nullptr;
    Toggle* toggleMusic = nullptr;
    Toggle* toggleSound = nullptr;
};

struct LevelGameOverPanel {
    GameObject* gameOverUI = nullptr;
    GameObject* exitUI = nullptr;
};

struct LevelCompletePanel {
    GameObject* levelCompleteUI = nullptr;
    // The card inside the panel (`LevelMenuUI`).
    GameObject* levelMenuUI = nullptr;
    Text* scoreTxt = nullptr;
    Text* bestScoreTxt = nullptr;
    std::vector<Image*> stars;
};

struct LevelShellOptions {
    int levelNumber = 1;
    // The episode's pause-block flag; the pause button greys out while it is set.
    const bool* pauseBlock = nullptr;
    // The line under the level number on the start panel.
    std::string goalText;
    // Where the game-over card sits: away from the characters, so that the end of the level (the
    // worker walking off, the sneeze) stays in sight above or below it.
    enum class CardPlace { Top, Bottom };
    CardPlace gameOverCard = CardPlace::Top;
    // The game-over card's title and line: what went wrong, in the episode's words.
    std::string gameOverTitle = "TIME'S UP!";
    std::string gameOverMessage = "The virus got too close. Be a little quicker next time!";
};

struct LevelShell {
    LevelHud hud;
    LevelStartPanel start;
    LevelPausePanel pause;
    LevelGameOverPanel gameOver;
    LevelCompletePanel complete;
    // The red vignette of the low-time warning, hidden.
    GameObject* dangerEffect = nullptr;
    // Entry overlay, shown and clearing away as the scene opens.
    GameObject* transitionEffect = nullptr;
    // Exit overlay, hidden until a scene change begins.
    GameObject* transitionExitEffect = nullptr;
    // The episode's menus, on the HUD, the game-over panel and the level-complete panel.
    PauseMenu* pauseMenu = nullptr;
    GameOverMenu* gameOverMenu = nullptr;
    LevelCompleteMenu* levelCompleteMenu = nullptr;
};

class LevelSceneParts {
public:
    // Width and height of the lab background in world units (a 9:16 portrait screen).
    static constexpr float stageWidth = 9.0f;
    static constexpr float stageHeight = 16.0f;

    // The DataManager and AudioManager objects (first, so the single instances exist before
    // anything else wakes), the camera, the frame-rate holder and the background: the lab wall
    // `backdrop` (a 1080 x 1920 picture of the stage, its lower wall from y 1120).
    static LevelStage BuildStage(const std::string& backdrop = "bg_lab");

    // The shell with the episode's own menu classes (derived from PauseMenu, GameOverMenu and
    // LevelCompleteMenu), wired to its panels and buttons.
    template <class PauseMenuT, class GameOverMenuT, class LevelCompleteMenuT>
    static LevelShell BuildShell(const LevelShellOptions& options) {
        return BuildShell(options, [](GameObject* o) -> PauseMenu* { return o->AddComponent<PauseMenuT>(); },
                          [](GameObject* o) -> GameOverMenu* { return o->AddComponent<GameOverMenuT>(); },
                          [](GameObject* o) -> LevelCompleteMenu* { return o->AddComponent<LevelCompleteMenuT>(); });
    }

    using PauseMenuFactory = std::function<PauseMenu*(GameObject*)>;
    using GameOverMenuFactory = std::function<GameOverMenu*(GameObject*)>;
    using LevelCompleteMenuFactory = std::function<LevelCompleteMenu*(GameObject*)>;
    static LevelShell BuildShell(const LevelShellOptions& options, const PauseMenuFactory& pauseMenu,
                                 const GameOverMenuFactory& gameOverMenu, const LevelCompleteMenuFactory& levelCompleteMenu);

    // A level that cannot be built: the stage and a plain panel with the message and one button
    // (handler "LevelSelectMenu") back to the episode's level selection.
    static void BuildErrorScene(const std::string& message, const std::string& levelSelectionScene);

    // A world sprite on a new object: the picture stretched over `size` world units (a 0 side
    // follows the picture's aspect), drawn at `order`.
    static SpriteRenderer* CreateSprite(GameObject* parent, const std::string& name, const std::string& sprite, Vec2 position,
                                        Vec2 size, int order);
};

} // namespace mz
