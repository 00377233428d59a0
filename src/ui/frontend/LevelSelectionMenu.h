#pragma once
// The level selection of an episode: its 18 level buttons (all open), the stars earned on each
// level, and buttons for the tutorial, the locker and the way back. When it opens with every level
// of the episode scored it celebrates once per device with a congratulation panel and opens the
// next episode in the progress record. LevelManager, EP2LevelManager and EP3LevelManager differ
// only in their rules.
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "ui/frontend/LevelSelectionRules.h"

namespace mz {

class Button;
class Text;
class Image;

class LevelSelectionMenu : public Component {
public:
    Ref<GameObject> transitionEffect;
    Ref<GameObject> transitionExitEffect;
    Ref<GameObject> CongratsLevelCompleteUI;
    // Entry k is level k + 1; the three lists are indexed together.
    std::vector<Ref<Button>> buttons;
    std::vector<Ref<Text>> levelTexts;
    std::vector<Ref<Image>> stars;
    // Sprite names of the one-, two- and three-star pictures.
    std::string star1;
    std::string star2;
    std::string star3;

    void Start() override;
    void Update() override;

    void LoadLevel(int levelIndex);
    void Tutorial();
    void LockerDirect();
    void BackButton();

    int LevelIDs() const { return levelIDs; }
    const LevelSelectionRules& Rules() const { return rules; }

protected:
    explicit LevelSelectionMenu(const LevelSelectionRules& episodeRules) : rules(episodeRules) {}

private:
    void OpenLevelButtons();
    void ShowStars();
    void CountFinishedLevels();
    void CompleteEpisodeOnce();
    // Leaves for this scene: its pictures get ready during the exit overlay.
    void Leave(const std::string& nextScene);

    Sequence WaitLoadLevelScene(int levelIndexHold);
    Sequence WaitLoadTutorial();
    Sequence WaitLoadLocker();
    Sequence WaitLoadEpisodeSelection();
    Sequence WaitLoad(std::string scene);

    const LevelSelectionRules& rules;
    int levelIDs = 0;
};

class LevelManager : public LevelSelectionMenu {
public:
    LevelManager() : LevelSelectionMenu(LevelSelectionRules::For(1)) {}
};

class EP2LevelManager : public LevelSelectionMenu {
public:
    EP2LevelManager() : LevelSelectionMenu(LevelSelectionRules::For(2)) {}
};

class EP3LevelManager : public LevelSelectionMenu {
public:
    EP3LevelManager() : LevelSelectionMenu(LevelSelectionRules::For(3)) {}
};

} // namespace mz
