#pragma once
// The gray tile of the episode-1 tutorial that slides sideways out of the red tile's way; its move
// ends when it enters the area tagged "VirusE" and hands the board back to the red tile, raised
// with the red button for the last move.
#include "platform/core/ProcessFlags.h"
#include "tutorials/TutorialTile.h"

namespace mz {

class TutorialDragH : public TutorialTile {
public:
    // This tile follows the finger only while true.
    MZ_PROCESS_FLAG(TutorialDragH, holderH, false);

    Ref<GameObject> TileGrayLeft;
    Ref<GameObject> TileRedtoSwitch;
    Ref<GameObject> TileRedtoSwitchAnim;
    Ref<GameObject> TileGrayLeftAnim;
    Ref<GameObject> TileRed;
    Ref<GameObject> switchSort;

    TutorialDragH() : TutorialTile(holderH, "VirusE", false) {}

protected:
    void EndMove() override;
};

} // namespace mz
