/*
 * Describes what an episode 2 level file may hold, with the common map properties and their check
 * as its only map-wide rules. The lambda fills the schema on the first call, and callers then
 * share that one constant object.
 */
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
        using K = PropertyKind;
        // Two properties, "speed" of MovingAnchor and "anchor" of FaceMaskBox, leave out the last
        // flag and take its default; the others set it to false.
        s.pieces = {
            {"Wall", 3, 64, true, {}},
            {"Floor", 1, 4, true, {}},
            {"Beam", 0, 16, true, {}},
            {"Liquid", 0, 4, true, {}},
            {"Platform", 0, 8, true, {{"axis", K::String, false}, {"mass", K::Number, false}}},
            {"DragStop", 0, 16, true, {}},
            {"RedTile", 0, 4, true, {}},
            {"Crate", 0, 8, true, {{"mass", K::Number, false}}},
            {"Saw", 0, 8, true, {{"rail", K::Bool, false}}},
            {"Anchor", 0, 1, true, {}},
            {"MovingAnchor", 0, 1, true, {{"speed", K::Number}, {"probeLength", K::Number, false}, {"startRight", K::Bool, false}}},
            {"Player", 1, 1, true, {}},
            {"Launcher", 1, 1, true, {{"pushForce", K::Number, false}, {"bounce", K::Number, false}}},
            {"Sneezer", 1, 1, true, {}},
            {"SneezeIntro", 0, 1, true, {}},
            {"FaceMaskBox", 1, 1, true, {{"anchor", K::String}, {"mass", K::Number, false}, {"friction", K::Number, false}}},
        };
        return s;
    }();
    return schema;
}

} // namespace mz
