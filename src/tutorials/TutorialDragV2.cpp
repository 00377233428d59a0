/*
 * Passes the turn on once this gray tile arrives: the hints are swapped, the next tile is raised
 * and this one lowered, holderGrayV closes and TutorialDragH::holderH opens, so the finished tile
 * stops following the finger.
 */
#include "tutorials/TutorialDragV2.h"

#include "core/SoundSwitch.h"
#include "tutorials/TutorialDragH.h"
#include "tutorials/TutorialDrawing.h"
#include "ui/level/MenuActions.h"

namespace mz {

void TutorialDragV2::EndMove() {
    SoundSwitch::PlayEffect("TileCollideSound");
    MenuActions::Hide(TileGrayTop);
    MenuActions::Show(TileGrayLeft);
    MenuActions::Show(TileGrayLeftAnim);
    MenuActions::Hide(TileGrayToptAnim);
    holderGrayV = false;
    TutorialDrawing::SetOrder(TileHSort, TutorialDrawing::raised);
    TutorialDrawing::SetOrder(gameObject, TutorialDrawing::lowered);
    TutorialDragH::holderH = true;
}

} // namespace mz
