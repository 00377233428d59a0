#pragma once
// The main menu, the screen the game opens with: it makes sure a progress record exists (first
// run) or loads it, gives the music and sound switches their stored states and starts the menu
// music; from here the player starts the game (the first time through the story), opens the
// settings with the switches and the progress reset, or leaves through an exit confirmation.
#include "platform/core/GameObject.h"

namespace mz {

class Toggle;

class MainMenu : public Component {
public:
    Ref<GameObject> pauseExitUI;
    Ref<GameObject> deleteAllUI;
    Ref<GameObject> transitionEffect;
    Ref<GameObject> transitionExitEffect;
    Ref<GameObject> circleTubeOpener;
    Ref<GameObject> SettingsUI;
    Ref<Toggle> toggleMusic;
    Ref<Toggle> toggleSound;
    // Turning speed of the tube opener, degrees per second (clockwise as the player sees it).
    float rotationSpeed = 50.0f;

    void Start() override;
    void Update() override;

    void StartGame();
    void SettingsGame();
    void SettingsClose();
    void Toggle_Music();
    void Toggle_Sound();
    void DeleteUIPause();
    void DeleteUIPResume();
    void ResetScore();
    void Pause();
    void Resume();
    void ExitGame();

    bool IsPaused() const { return GameIsPaused; }

private:
    Sequence WaitLoadEpisodeSelection();
    Sequence WaitLoadStory();
    Sequence WaitLoadExit();
    Sequence WaitLoadThisScene();

    bool GameIsPaused = false;
    bool startRotation = true;
};

} // namespace mz
