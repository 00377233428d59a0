#include "levels/format/LevelSchema.h"

namespace mz {

// The piece types of episode 3's level files; each type here has its builder in
// src/scenes/episode3/.
const LevelSchema& Episode3Schema() {
    static const LevelSchema schema = [] {
        LevelSchema s;
        s.episode = 3;
        s.mapProperties = CommonMapProperties();
        s.checks.push_back(CheckCommonMapProperties);
        return s;
    }();
    return schema;
}

} // namespace mz
