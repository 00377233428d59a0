/*
 * Runs the start of the rope tutorial. The tap on the start panel reaches PlayStart, which allows
 * cutting, swaps the panel for the backdrop and hint, and raises the taught pieces.
 */
#include "tutorials/EP3TutorialStart.h"

#include "tutorials/TutorialDrawing.h"
#include "tutorials/TutorialRopeCutter.h"
#include "ui/level/MenuActions.h"

namespace mz {

EP3TutorialStart::EP3TutorialStart() : TutorialFlow("LevelSelectionEP3", {"TutorialRopeCutter.tutorialDisableCutting"}) {}

void EP3TutorialStart::PlayStart() {
    MenuActions::Click();
    // This flag is static, so the rope cutter sees the change without a reference to this flow.
    TutorialRopeCutter::tutorialDisableCutting = false;
    MenuActions::Show(tutorialBackground);
    MenuActions::Hide(transitionEffect);
    if (loadStartPlayUI) GameObject::Destroy(loadStartPlayUI);
    if (startHereText) GameObject::Destroy(startHereText);
    MenuActions::Show(tapRopeText);
    TutorialDrawing::SetGroupOrder(rope, taughtOrder);
    TutorialDrawing::SetGroupOrder(faceShield, shieldOrder);
    TutorialDrawing::SetGroupOrder(player, taughtOrder);
}

} // namespace mz
