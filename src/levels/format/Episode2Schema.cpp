#include "levels/format/LevelSchema.h"

namespace mz {

// The piece types of episode 2's level files; each type here has its builder in
// src/scenes/episode2/.
const LevelSchema& Episode2Schema() {
    static const LevelSchema schema = [] {
        LevelSchema s;
        s.episode = 2;
        s.mapProperties = CommonMapProperties();
        s.checks.push_back(CheckCommonMapProperties);
        return s;
    }();
    return schema;
}

} // namespace mz
