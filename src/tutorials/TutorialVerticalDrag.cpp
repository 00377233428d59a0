/*
 * Ends the red tile's first move and gives the turn to the gray tile: the hints and drawing orders
 * change, holderRedV closes before TutorialDragV2::holderGrayV opens, and the object in
 * DestroyColliderH is removed if it is set.
 */
#include "tutorials/TutorialVerticalDrag.h"

#include "core/SoundSwitch.h"
#include "tutorials/TutorialDragV2.h"
#include "tutorials/TutorialDrawing.h"
#include "ui/level/MenuActions.h"

namespace mz {

void TutorialVerticalDrag::EndMove() {
    SoundSwitch::PlayEffect("TileCollideSound");
    MenuActions::Hide(TileRedDown);
    MenuActions::Show(TileGrayTop);
    MenuActions::Show(TileGrayTopAnim);
    MenuActions::Hide(RedTileAnim);
    holderRedV = false;
    TutorialDrawing::SetOrder(TileVSort, TutorialDrawing::raised);
    TutorialDrawing::SetOrder(gameObject, TutorialDrawing::lowered);
    TutorialDragV2::holderGrayV = true;
    if (DestroyColliderH) GameObject::Destroy(DestroyColliderH);
}

} // namespace mz
