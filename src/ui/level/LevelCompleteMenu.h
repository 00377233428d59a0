#pragma once
// The level-complete panel: next level, replay, or back to the level selection. The first time
// the next level is asked for with every level of the episode scored, it leads to the level
// selection instead, where the episode's completion is celebrated. LevelCompleteUI,
// EP2LevelCompleteUI and EP3LevelCompleteUI differ only in their rules.
#include "platform/core/GameObject.h"
#include "ui/level/EpisodeMenuRules.h"

namespace mz {

class LevelCompleteMenu : public Component {
public:
    Ref<GameObject> LevelMenuUI;
    Ref<GameObject> transitionExitEffect;

    void Start() override;
    void LoadNextLevel();
    void Restart();
    void LevelSelectMenu();

    int LevelIDs() const { return levelIDs; }

protected:
    explicit LevelCompleteMenu(const EpisodeMenuRules& episodeRules) : rules(episodeRules) {}

private:
    // Leaves for this scene: its pictures get ready during the exit overlay.
    void Leave(const std::string& nextScene);
    Sequence WaiLoadNextLevel();
    Sequence WaitRestart();
    Sequence WaitLoadLevelSelection();

    const EpisodeMenuRules& rules;
    int levelIDs = 0;
};

class LevelCompleteUI : public LevelCompleteMenu {
public:
    LevelCompleteUI() : LevelCompleteMenu(EpisodeMenuRules::For(1)) {}
};

class EP2LevelCompleteUI : public LevelCompleteMenu {
public:
    EP2LevelCompleteUI() : LevelCompleteMenu(EpisodeMenuRules::For(2)) {}
};

class EP3LevelCompleteUI : public LevelCompleteMenu {
public:
    EP3LevelCompleteUI() : LevelCompleteMenu(EpisodeMenuRules::For(3)) {}
};

} // namespace mz
