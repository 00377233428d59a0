#pragma once
// The red tile of the episode-1 tutorial. Its first move (down, until it enters the area tagged
// "TileH") hands over to the gray tile that slides up; its last move takes it onto the red button.
#include "platform/core/ProcessFlags.h"
#include "tutorials/TutorialTile.h"

namespace mz {

class TutorialVerticalDrag : public TutorialTile {
public:
    // The red tile follows the finger only while true.
    MZ_PROCESS_FLAG(TutorialVerticalDrag, holderRedV, false);

    Ref<GameObject> TileRedDown;
    Ref<GameObject> TileGrayTop;
    Ref<GameObject> TileGrayTopAnim;
    Ref<GameObject> RedTileAnim;
    Ref<GameObject> TileVSort;
    Ref<GameObject> DestroyColliderH;

    TutorialVerticalDrag() : TutorialTile(holderRedV, "TileH", true) {}

protected:
    void EndMove() override;
};

} // namespace mz
