#pragma once
// The rules a level file of one episode must keep: its map properties, the piece types it may
// hold with how many of each, which need an area and which properties each must carry, and any
// further checks of the whole map (episode 1's board). The same schema serves the game, the level
// tools and `mizzara --check-level`. One rule for an object of an unknown type everywhere: a
// warning naming the file and the object, and the object is left out.
#include <climits>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "levels/format/LevelMap.h"

namespace mz {

enum class PropertyKind { Int, Number, Bool, String };

struct PropertyRule {
    std::string name;
    PropertyKind kind = PropertyKind::String;
    bool required = true;
};

// A rectangle of the file, in pixels (top-left corner, width, height).
struct PixelRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
};

struct PieceRule {
    std::string type;
    int minCount = 0;
    int maxCount = INT_MAX;
    // A rectangle or ellipse with a width and a height (not a point or a line).
    bool needsArea = true;
    std::vector<PropertyRule> properties;
    // Scenery that may be left out of the file: the reader puts a stand-in of this rectangle in,
    // named after the type, so every reader sees the same level.
    std::optional<PixelRect> standIn;
};

class LevelSchema {
public:
    int episode = 0;
    std::vector<PropertyRule> mapProperties;
    std::vector<PieceRule> pieces;
    // Checks of the whole map after the rules above; each throws LevelFileError.
    std::vector<std::function<void(const LevelMap&)>> checks;

    const PieceRule* Rule(const std::string& type) const;
    // Checks the map and leaves out (with a warning) the objects of unknown types; throws
    // LevelFileError naming the file and the object on anything that cannot make a level.
    void Apply(LevelMap& map) const;

    // Reads a file and applies the schema.
    LevelMap Load(const std::string& path) const;
    LevelMap Parse(const std::string& text, const std::string& path) const;
};

// The schema of each episode's level files (1 to 3); null for any other number.
const LevelSchema* EpisodeSchema(int episode);
// The episode a level file belongs to: its folder ("ep2/level04.tmj"), else its map property
// "episode"; 0 when neither tells.
int EpisodeOfLevelFile(const std::string& path, const LevelMap* map = nullptr);

// The rules every episode shares: the map properties "levelID" (1 to 18), "timeBudget" (whole
// seconds, more than 0) and "solution" (automation lines).
std::vector<PropertyRule> CommonMapProperties();
void CheckCommonMapProperties(const LevelMap& map);

const LevelSchema& Episode1Schema();
const LevelSchema& Episode2Schema();
const LevelSchema& Episode3Schema();

} // namespace mz
