#pragma once
// The pause menu of a level: the pause button and the back key open a panel that freezes the
// level, with resume, restart, back to the level selection, and the music and sound switches.
// One implementation; PauseMenuUI, EP2PauseMenuUI and EP3PauseMenuUI differ only in their rules.
#include "platform/core/GameObject.h"
#include "platform/core/ProcessFlags.h"
#include "ui/level/EpisodeMenuRules.h"

namespace mz {

class Toggle;

class PauseMenu : public Component {
public:
    Ref<GameObject> pauseMenuUI;
    Ref<GameObject> transitionEffect;
    Ref<GameObject> transitionExitEffect;
    Ref<Toggle> toggleMusic;
    Ref<Toggle> toggleSound;

    void Start() override;
    void Update() override;

    void Pause();
    void Resume();
    void Restart();
    void LevelSelectMenu();
    void Toggle_Music();
    void Toggle_Sound();

    bool IsPaused() const { return gameIsPaused; }
    const EpisodeMenuRules& Rules() const { return rules; }

protected:
    PauseMenu(const EpisodeMenuRules& episodeRules, bool& pausedFlag) : rules(episodeRules), gameIsPaused(pausedFlag) {}

private:
    // Leaves for this scene: its pictures get ready during the exit overlay.
    void Leave(const std::string& nextScene);
    Sequence WaitRestart();
    Sequence WaitLoadLevelSelection();

    const EpisodeMenuRules& rules;
    bool& gameIsPaused;
};

class PauseMenuUI : public PauseMenu {
public:
    MZ_PAUSE_FLAG(PauseMenuUI, GameIsPaused, false);
    PauseMenuUI() : PauseMenu(EpisodeMenuRules::For(1), GameIsPaused) {}
};

class EP2PauseMenuUI : public PauseMenu {
public:
    MZ_PAUSE_FLAG(EP2PauseMenuUI, GameIsPaused, false);
    EP2PauseMenuUI() : PauseMenu(EpisodeMenuRules::For(2), GameIsPaused) {}
};

class EP3PauseMenuUI : public PauseMenu {
public:
    MZ_PAUSE_FLAG(EP3PauseMenuUI, GameIsPaused, false);
    EP3PauseMenuUI() : PauseMenu(EpisodeMenuRules::For(3), GameIsPaused) {}
};

} // namespace mz
