/*
 * Opens the first step of the episode-1 tutorial. The constructor names the three tile gates that
 * TutorialFlow::Awake resets, and PlayStart then opens the red tile's gate alone; the later gates
 * are opened by the tiles as their moves end.
 */
#include "tutorials/TutorialStart.h"

#include "tutorials/TutorialDrawing.h"
#include "tutorials/TutorialVerticalDrag.h"
#include "ui/level/MenuActions.h"

namespace mz {

TutorialStart::TutorialStart()
    : TutorialFlow("LevelSelectionEP1", {"TutorialVerticalDrag.holderRedV", "TutorialDragV2.holderGrayV", "TutorialDragH.holderH"}) {}

void TutorialStart::PlayStart() {
    MenuActions::Click();
    MenuActions::Show(tutprialBackground);
    MenuActions::Show(TileRedText);
    MenuActions::Show(TileRedAnim);
    TutorialVerticalDrag::holderRedV = true;
    TutorialDrawing::SetOrder(TileRed, TutorialDrawing::raised);
    MenuActions::Hide(transitionEffect);
    if (loadStartPlayUI) GameObject::Destroy(loadStartPlayUI);
    if (startPanelBoard) GameObject::Destroy(startPanelBoard);
}

} // namespace mz
