#pragma once
// Where the game's data files are read from: the build's assets folder, or the folder named by
// the environment variable MIZZARA_ASSETS when it is set (a packaged game, a test's own files).
// The same rule finds the recordings of the sound backend.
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
