#pragma once
// The gray tile of the episode-1 tutorial that slides up to make room; its move ends when it
// enters the area tagged "TileV" and hands over to the gray tile that slides sideways.
#include "platform/core/ProcessFlags.h"
#include "tutorials/TutorialTile.h"

namespace mz {

class TutorialDragV2 : public TutorialTile {
public:
    // This tile follows the finger only while true.
    MZ_PROCESS_FLAG(TutorialDragV2, holderGrayV, false);

    Ref<GameObject> TileGrayTop;
    Ref<GameObject> TileGrayLeft;
    Ref<GameObject> TileGrayLeftAnim;
    Ref<GameObject> TileGrayToptAnim;
    Ref<GameObject> TileHSort;

    TutorialDragV2() : TutorialTile(holderGrayV, "TileV", true) {}

protected:
    void EndMove() override;
};

} // namespace mz
