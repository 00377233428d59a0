#pragma once
// The game-over panel of a level: replay, back to the level selection, or leave the game through
// an exit confirmation. GameOverMenuUI, EP2GameOverUI and EP3GameOverUI differ only in their rules.
#include "platform/core/GameObject.h"
#include "ui/level/EpisodeMenuRules.h"

namespace mz {

class GameOverMenu : public Component {
public:
    Ref<GameObject> exitUI;
    Ref<GameObject> transitionExitEffect;

    // Opens and closes the exit confirmation.
    void Pause();
    void Resume();
    void Restart();
    void LevelSelectMenu();
    void Exit();

protected:
    explicit GameOverMenu(const EpisodeMenuRules& episodeRules) : rules(episodeRules) {}

private:
    Sequence WaitRestart();
    Sequence WaitLoadLevelSelection();
    Sequence WaitExit();

    const EpisodeMenuRules& rules;
};

class GameOverMenuUI : public GameOverMenu {
public:
    GameOverMenuUI() : GameOverMenu(EpisodeMenuRules::For(1)) {}
};

class EP2GameOverUI : public GameOverMenu {
public:
    EP2GameOverUI() : GameOverMenu(EpisodeMenuRules::For(2)) {}
};

class EP3GameOverUI : public GameOverMenu {
public:
    EP3GameOverUI() : GameOverMenu(EpisodeMenuRules::For(3)) {}
};

} // namespace mz
