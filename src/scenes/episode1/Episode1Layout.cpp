/*
 * Turns a parsed Tiled map into the typed pieces of one sliding-tile level and rejects a map that
 * breaks the rules checked here. Load reads the map from disk and hands it to FromMap, which does
 * all the work in order: map properties, object types, the pieces themselves, their areas, and
 * last the exit side worked out from where the button lies. Each failed check throws
 * LevelFileError, so a caller never receives a half-filled layout. The pieces are copied by value,
 * and ExitDirection relies on the exitSide that FromMap stored.
 */
#include "scenes/episode1/Episode1Layout.h"

#include <algorithm>
#include <array>
#include <sstream>

namespace mz {
namespace {

// Every type FromMap fetches must also be listed here, or a map that uses it is refused before the
// fetch.
constexpr std::array<const char*, 14> kKnownTypes{"Board",     "Wall",        "RedButton", "RedTile",         "TileH",
                                                  "TileV",     "CollisionEffect", "TankClosed", "TankOpen", "TubeOpener",
                                                  "Liquid",    "VirusE",      "LiquidDestroyer", "Player"};

// An unnamed object is shown by its id, so one with id 12 reads as '#12'.
std::string Where(const TiledMap& map, const MapObject& obj) {
    return map.path + ": object '" + (obj.name.empty() ? "#" + std::to_string(obj.id) : obj.name) + "'";
}

void NeedArea(const TiledMap& map, const MapObject& obj) {
    if (obj.size.x <= 0.0f || obj.size.y <= 0.0f) throw LevelFileError(Where(map, obj) + " has no area");
}

} // namespace

// Blank lines inside the text are kept and a final newline adds no extra line: "a\n\nb\n" gives
// "a", "" and "b". Empty text gives no lines.
std::vector<std::string> Episode1Layout::SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        // getline cuts only at '\n', so text with Windows line ends would otherwise keep a '\r' on
        // each line.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

Vec2 Episode1Layout::ExitDirection() const {
    switch (exitSide) {
    case ExitSide::Left: return {-1.0f, 0.0f};
    case ExitSide::Right: return {1.0f, 0.0f};
    case ExitSide::Top: return {0.0f, 1.0f};
    case ExitSide::Bottom: break;
    }
    return {0.0f, -1.0f};
}

Episode1Layout Episode1Layout::Load(const std::string& path) { return FromMap(TiledMap::Load(path)); }

Episode1Layout Episode1Layout::FromMap(const TiledMap& map) {
    Episode1Layout level;
    level.path = map.path;
    level.levelID = map.IntProperty("levelID");
    level.timeBudget = map.IntProperty("timeBudget");
    level.minMoves = map.IntProperty("minMoves");
    level.solution = SplitLines(map.StringProperty("solution"));
    if (level.levelID < 1 || level.levelID > 18) throw LevelFileError(map.path + ": levelID " + std::to_string(level.levelID) + " is not 1 to 18");
    if (level.timeBudget <= 0) throw LevelFileError(map.path + ": timeBudget must be a positive number of seconds");

    // Without this pass a misspelt "Wall" or "TileH" would simply be left out of its list.
    for (const MapObject& o : map.objects) {
        bool known = std::any_of(kKnownTypes.begin(), kKnownTypes.end(), [&](const char* t) { return o.type == t; });
        if (!known) throw LevelFileError(Where(map, o) + " has the unknown type '" + o.type + "'");
    }

    level.board = map.One("Board");
    level.redTile = map.One("RedTile");
    level.redButton = map.One("RedButton");
    level.tankClosed = map.One("TankClosed");
    level.tankOpen = map.One("TankOpen");
    level.tubeOpener = map.One("TubeOpener");
    level.liquid = map.One("Liquid");
    level.virus = map.One("VirusE");
    level.liquidDestroyer = map.One("LiquidDestroyer");
    level.player = map.One("Player");
    for (const MapObject* o : map.OfType("Wall")) level.walls.push_back(*o);
    for (const MapObject* o : map.OfType("TileH")) level.tilesH.push_back(*o);
    for (const MapObject* o : map.OfType("TileV")) level.tilesV.push_back(*o);
    for (const MapObject* o : map.OfType("CollisionEffect")) level.collisionEffects.push_back(*o);
    if (level.walls.empty()) throw LevelFileError(map.path + ": the board has no walls");

    for (const MapObject& o : map.objects) NeedArea(map, o);

    const std::string axis = level.redTile.StringProperty("axis");
    if (axis.empty()) throw LevelFileError(Where(map, level.redTile) + " has no string property 'axis'");
    if (axis != "h" && axis != "v") throw LevelFileError(Where(map, level.redTile) + " has the axis '" + axis + "', not \"h\" or \"v\"");
    level.redTileHorizontal = axis == "h";

    // The button lies beyond one edge of the board; that edge is the exit.
    const Vec2 b = level.redButton.centre;
    const Vec2 c = level.board.centre;
    const Vec2 half = level.board.size * 0.5f;
    // Only the button's centre counts. With a 6 x 6 board centred on (0, 0), a button at (3.5, 1)
    // gives Right. A centre exactly on the edge, x = 3, is not beyond it. Off a corner, the
    // sideways test wins because it comes first.
    if (b.x > c.x + half.x)
        level.exitSide = ExitSide::Right;
    else if (b.x < c.x - half.x)
        level.exitSide = ExitSide::Left;
    else if (b.y > c.y + half.y)
        level.exitSide = ExitSide::Top;
    else if (b.y < c.y - half.y)
        level.exitSide = ExitSide::Bottom;
    else
        throw LevelFileError(Where(map, level.redButton) + " lies on the board, not in its wall");
    // The red tile moves along one axis only, so a horizontal tile needs a left or right exit and
    // a vertical one a top or bottom exit.
    const bool sideways = level.exitSide == ExitSide::Left || level.exitSide == ExitSide::Right;
    if (sideways != level.redTileHorizontal)
        throw LevelFileError(Where(map, level.redTile) + " slides along the other axis than the way to the button");
    return level;
}

} // namespace mz
