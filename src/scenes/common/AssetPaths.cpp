/*
 * Makes the data files' paths from the assets folder.
 */
#include "scenes/common/AssetPaths.h"

#include <cstdio>

#include "platform/storage/AssetFolder.h"

namespace mz {

std::string AssetPaths::Root() { return AssetFolder::Root(); }

std::string AssetPaths::LevelFile(int episode, int level) {
    char file[32];
    // Pads to two digits: level 7 gives level07.tmj, level 12 level12.tmj.
    std::snprintf(file, sizeof file, "level%02d.tmj", level);
    return Root() + "/levels/ep" + std::to_string(episode) + "/" + file;
}

} // namespace mz
