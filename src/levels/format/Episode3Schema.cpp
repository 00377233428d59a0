/*
 * Describes what an episode 3 level file may hold, built once on the first call and shared as a
 * constant after that.
 */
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
        using K = PropertyKind;
        // Rope is the one type whose fourth value is false. Its "weight" and the "force" of
        // SpringPad and Fan leave their last flag at the default.
        s.pieces = {
            {"FaceShield", 1, 1, true, {}},
            {"Weight", 0, 8, true, {{"mass", K::Number, false}}},
            {"Rope", 1, 12, false, {{"weight", K::String}}},
            {"Block", 0, 24, true, {}},
            {"Floor", 1, 8, true, {}},
            {"Saw", 0, 4, true, {{"below", K::Bool, false}, {"sawX", K::Number, false}, {"speed", K::Number, false}}},
            {"SpringPad", 0, 4, true, {{"force", K::Number}}},
            {"Fan", 0, 4, true, {{"force", K::Number}}},
            {"Player", 1, 1, true, {}},
            {"Sneezer", 1, 1, true, {}},
        };
        return s;
    }();
    return schema;
}

} // namespace mz
