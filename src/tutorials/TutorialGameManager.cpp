/*
 * Moves the instruction on at the press: the drag hint and cover go, the release hint appears.
 */
#include "tutorials/TutorialGameManager.h"

#include "ui/level/MenuActions.h"

namespace mz {

void TutorialGameManager::OnPress() {
    MenuActions::Hide(blackCoverBackground);
    MenuActions::Hide(dragDownThrowText);
    MenuActions::Show(pointReleaseText);
}

} // namespace mz
