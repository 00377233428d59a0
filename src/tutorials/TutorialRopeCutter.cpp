/*
 * Clears the dark cover and both hint texts once a cut is made.
 */
#include "tutorials/TutorialRopeCutter.h"

#include "ui/level/MenuActions.h"

namespace mz {

void TutorialRopeCutter::AfterCut() {
    MenuActions::Hide(backgroundBlackCover);
    MenuActions::Hide(tapRopeText);
    MenuActions::Hide(faceShieldText);
}

} // namespace mz
