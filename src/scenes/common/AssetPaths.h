#pragma once
// The paths of the game's data files: the assets folder and each level file in it. The folder is
// found by AssetFolder's rule (the MIZZARA_ASSETS variable, an installed game's share/mizzara, the
// source tree), which the art and the sound recordings follow too.
#include <string>

namespace mz {

class AssetPaths {
public:
    // The assets folder, without a trailing slash.
    static std::string Root();
    // The level file of a level scene: Root()/levels/epE/levelNN.tmj.
    static std::string LevelFile(int episode, int level);
};

} // namespace mz
