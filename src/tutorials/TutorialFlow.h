#pragma once
// What every tutorial's starter shares: the level music at the scene start, the pause panel on the
// back key (and the pause control), the skip control that leaves for the episode's level selection
// a second later, and the tutorial's gate flags, which take their start value as the scene starts
// so a tutorial left half-way is played from its beginning next time. Like a level, a tutorial
// pauses when the window loses the focus or the app goes to the background.
#include <string>
#include <vector>

#include "platform/core/GameObject.h"

namespace mz {

class TutorialFlow : public Component {
public:
    Ref<GameObject> pauseTutorialUI;
    Ref<GameObject> transitionEffect;
    Ref<GameObject> transitionExitEffect;

    ~TutorialFlow() override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

    void Pause();
    void Resume();
    void Skip();

    bool IsPaused() const { return GameIsPaused; }
    const std::string& LevelSelection() const { return levelSelection; }

protected:
    // The scene the tutorial ends in, and the "Class.field" names of its gate flags.
    TutorialFlow(std::string levelSelectionScene, std::vector<std::string> gates)
        : levelSelection(std::move(levelSelectionScene)), gateFlags(std::move(gates)) {}
    // What a tutorial does besides the shared skip steps, before the wait (episode 2 clears its
    // delivery flag).
    virtual void OnSkip() {}

private:
    Sequence WaitLoadLevelSelection();
    void StopListening();

    std::string levelSelection;
    std::vector<std::string> gateFlags;
    bool GameIsPaused = false;
    int focusListener = 0;
};

} // namespace mz
