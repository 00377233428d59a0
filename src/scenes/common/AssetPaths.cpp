#include "scenes/common/AssetPaths.h"

#include <cstdio>
#include <cstdlib>

namespace mz {

std::string AssetPaths::Root() {
    const char* overridden = std::getenv("MIZZARA_ASSETS");
    if (overridden && *overridden) return overridden;
    return MIZZARA_ASSET_DIR;
}

std::string AssetPaths::LevelFile(int episode, int level) {
    char file[32];
    std::snprintf(file, sizeof file, "level%02d.tmj", level);
    return Root() + "/levels/ep" + std::to_string(episode) + "/" + file;
}

} // namespace mz
