#pragma once
// The episode selection: an elevator with four floors, one per episode. Each trip closes the doors
// for 1.2 s; when they open, the panel of the reached floor shows its episode button, which leads
// to the episode's tutorial the first time and to its level selection afterwards. Further buttons
// lead back to the main menu, to the story and to the locker, and open an info panel that also
// opens by itself on the first visit.
#include <vector>

#include "platform/core/GameObject.h"

namespace mz {

class Button;
class Text;

class EpisodeManager : public Component {
public:
    Ref<GameObject> transitionEffect;
    Ref<GameObject> transitionExitEffect;
    Ref<GameObject> elevatorDoor;
    Ref<GameObject> infoUI;
    // Up goes towards floor 1, down towards floor 4.
    Ref<Button> elevatorButtonUp;
    Ref<Button> elevatorButtonDown;
    // Element 0 belongs to episode 1.
    std::vector<Ref<Button>> EPButtons;
    std::vector<Ref<Text>> EPTexts;
    Ref<GameObject> episode1;
    Ref<GameObject> episode2;
    Ref<GameObject> episode3;
    Ref<GameObject> episode4;
    Ref<Text> elevatorText;

    // Episodes whose buttons open (the fourth exists only as a disabled button).
    static constexpr int playableEpisodes = 3;
    static constexpr int floors = 4;
    // Seconds of scaled time the doors stay closed on a trip.
    static constexpr float tripSeconds = 1.2f;

    void Start() override;
    void Update() override;

    void ButtonClickDown();
    void ButtonClickUp();
    void LoadTutorialEpisode1() { LoadTutorialEpisode(1); }
    void LoadTutorialEpisode2() { LoadTutorialEpisode(2); }
    void LoadTutorialEpisode3() { LoadTutorialEpisode(3); }
    void LoadTutorialEpisode4() { LoadTutorialEpisode(4); }
    void Story();
    void Locker();
    void BackButton();
    void InfoButton();
    void CloseInfoUI();

    int ElevatorNum() const { return elevatorNum; }

private:
    void LoadTutorialEpisode(int episode);
    void DisableAllButtons();
    void DisableAllSwitch();
    void EnableAllSwitch();
    void ElevatorTextandNumber();
    void ShowFloorNumber();
    // Leaves for this scene: its pictures get ready during the exit overlay.
    void Leave(const std::string& nextScene);

    Sequence WaitElevatorUp();
    Sequence WaitElevatorDown();
    Sequence WaitElevator();
    Sequence WaitLoadMainMenu();
    Sequence WaitLoadStory();
    Sequence WaitLoadLocker();
    Sequence WaitLoadTutorialEpisode(int episode);
    Sequence WaitLoad(const char* scene);

    int elevatorNum = 0;
};

} // namespace mz
