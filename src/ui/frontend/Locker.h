#pragma once
// The locker: a screen that shows one protective item per completed episode (an item counts as
// earned when its episode-completion key reads "Display") and dotted outlines where items are
// still missing. The player opens and closes the locker and can open an info panel that explains
// what the locker holds; the first visit points at the locker with a finger hint.
#include <array>
#include <string>

#include "platform/core/GameObject.h"

namespace mz {

class Locker : public Component {
public:
    Ref<GameObject> transitionEffect;
    Ref<GameObject> transitionExitEffect;
    Ref<GameObject> lockerDoor;
    Ref<GameObject> lockerButtonOpen;
    Ref<GameObject> lockerButtonClose;
    Ref<GameObject> handSanitizer;
    Ref<GameObject> dottedHandSanitizer;
    Ref<GameObject> faceMask;
    Ref<GameObject> dottedFaceMask;
    Ref<GameObject> faceShield;
    Ref<GameObject> dottedFaceShield;
    Ref<GameObject> coverAllSuit;
    Ref<GameObject> dottedCoverAllSuit;
    Ref<GameObject> infoUI;
    Ref<GameObject> fingerTap;
    Ref<GameObject> tapText;
    Ref<GameObject> emptyLockerText;
    Ref<GameObject> lockerNotEmptyText;
    Ref<GameObject> completePPEText;

    // The item keys in table order: episode 1, 2, 3, and the suit that no part of the game awards.
    static constexpr std::array<const char*, 4> itemKeys{"HandSanitizer", "FaceMask", "FaceShield", "CoverAllSuit"};

    void Start() override;
    void Update() override;

    void OpenLocker();
    void CloseLocker();
    void InfoButton();
    void closeInfoUI();
    void BackButton();

    // How many of the four item keys read "Display".
    static int ItemsEarned();

private:
    Sequence WaitLoadEpisodeMenu();
};

} // namespace mz
