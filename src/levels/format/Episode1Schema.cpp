/*
 * Describes what an episode 1 level file may hold: map properties, piece types and checks. The
 * schema is built on the first call and the same object is returned from then on.
 */
#include "levels/format/LevelSchema.h"
#include "levels/format/ep1/BoardReading.h"
#include "levels/format/ep1/Scenery.h"

namespace mz {

const LevelSchema& Episode1Schema() {
    static const LevelSchema schema = [] {
        LevelSchema s;
        s.episode = 1;
        s.mapProperties = CommonMapProperties();
        // Appended after the common properties are assigned; the other way round the assignment
        // would wipe it out.
        s.mapProperties.push_back({"minMoves", PropertyKind::Int});
        s.pieces = {
            {"Board", 1, 1},
            {"Wall", 1},
            {"RedButton", 1, 1},
            {"RedTile", 1, 1, true, {{"axis", PropertyKind::String}}},
            {"TileH", 0},
            {"TileV", 0},
            {"CollisionEffect", 0},
            {"TankClosed", 1, 1, true, {}, ep1::Scenery::tank},
            {"TankOpen", 1, 1, true, {}, ep1::Scenery::tank},
            {"TubeOpener", 1, 1, true, {}, ep1::Scenery::tubeOpener},
            {"Liquid", 1, 1, true, {}, ep1::Scenery::liquid},
            {"VirusE", 1, 1, true, {}, ep1::Scenery::virus},
            {"LiquidDestroyer", 1, 1, true, {}, ep1::Scenery::virus},
            {"Player", 1, 1, true, {}, ep1::Scenery::player},
        };
        s.checks.push_back(CheckCommonMapProperties);
        // The board that is read is thrown away: this check can refuse a map only by an exception
        // out of ReadBoard.
        s.checks.push_back([](const LevelMap& map) { ep1::ReadBoard(map); });
        return s;
    }();
    return schema;
}

} // namespace mz
