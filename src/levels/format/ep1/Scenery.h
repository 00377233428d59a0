#pragma once
// The tank, worker and virus scene above an episode-1 board, where every generated level puts it
// (pixels of a 9 x 16 map). A file may leave these objects out; they then stand here.
#include "levels/format/LevelSchema.h"

namespace ep1 {

struct Scenery {
    static constexpr mz::PixelRect tank{48, 32, 192, 192};
    static constexpr mz::PixelRect tubeOpener{160, 64, 64, 64};
    static constexpr mz::PixelRect liquid{112, 224, 64, 48};
    static constexpr mz::PixelRect virus{96, 320, 96, 96};
    static constexpr mz::PixelRect player{256, 224, 96, 192};
    // Pixels of the board along each wall that mark a tile bumping into it.
    static constexpr int bumpDepth = 8;
};

}  // namespace ep1
