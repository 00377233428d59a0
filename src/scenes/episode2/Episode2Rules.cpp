/*
 * Builds, on the first call, the table of piece types an episode-2 level may hold with their least
 * and greatest counts, and returns that same table afterwards.
 */
#include "scenes/episode2/Episode2Rules.h"

namespace mz {

const LevelSchema& Episode2Rules() {
    static const LevelSchema schema = [] {
        LevelSchema s;
        s.episode = 2;
        s.mapProperties = CommonMapProperties();
        s.checks.push_back(CheckCommonMapProperties);
        auto piece = [&s](const char* type, int minCount, int maxCount, std::vector<PropertyRule> properties = {}) {
            PieceRule rule;
            rule.type = type;
            rule.minCount = minCount;
            rule.maxCount = maxCount;
            rule.properties = std::move(properties);
            s.pieces.push_back(std::move(rule));
        };
        // Still a ceiling: a 65th wall exceeds the count.
        const int any = 64;
        piece("Wall", 3, any);
        piece("Floor", 1, 4);
        piece("Beam", 0, any);
        piece("Liquid", 0, 4);
        piece("Platform", 0, 8);
        piece("DragStop", 0, 16);
        piece("RedTile", 0, 4);
        piece("Crate", 0, 8);
        piece("Saw", 0, 8);
        // The counts alone allow a level with neither anchor kind; ShapeFaceMaskBox then throws
        // when its lookup finds nothing.
        piece("Anchor", 0, 1);
        piece("MovingAnchor", 0, 1, {{"speed", PropertyKind::Number, true}});
        piece("Player", 1, 1);
        // Exactly one, because BuildAfter uses the launcher's ball without a null check.
        piece("Launcher", 1, 1);
        piece("Sneezer", 1, 1);
        piece("SneezeIntro", 0, 1);
        piece("FaceMaskBox", 1, 1, {{"anchor", PropertyKind::String, true}});
        return s;
    }();
    return schema;
}

} // namespace mz
