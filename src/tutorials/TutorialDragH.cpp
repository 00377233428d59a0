/*
 * Ends the gray tile's turn in the drag sequence by swapping hints, drawing orders and the flags
 * that decide which tile may move.
 */
#include "tutorials/TutorialDragH.h"

#include "core/SoundSwitch.h"
#include "tutorials/TutorialDrawing.h"
#include "tutorials/TutorialVerticalDrag.h"
#include "ui/level/MenuActions.h"

namespace mz {

void TutorialDragH::EndMove() {
    SoundSwitch::PlayEffect("TileCollideSound");
    MenuActions::Hide(TileGrayLeft);
    MenuActions::Show(TileRedtoSwitch);
    MenuActions::Show(TileRedtoSwitchAnim);
    MenuActions::Hide(TileGrayLeftAnim);
    // Cleared before holderRedV is set below, so the two tiles are never both free.
    holderH = false;
    TutorialDrawing::SetGroupOrder(switchSort, TutorialDrawing::raised);
    TutorialDrawing::SetOrder(TileRed, TutorialDrawing::raised);
    TutorialDrawing::SetOrder(gameObject, TutorialDrawing::lowered);
    TutorialVerticalDrag::holderRedV = true;
}

} // namespace mz
