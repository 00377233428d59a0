#pragma once
// An episode-1 level file read into the pieces its scene is built from, and checked before
// anything is built: the map properties (level number, time budget, fewest moves, solution), the
// board, walls, tiles, red tile with its axis, red button with the side it sits on, the contact
// effect strips and the tank scene. A file that cannot make a level throws LevelFileError naming
// the file and the object.
#include <string>
#include <vector>

#include "scenes/levels/TiledMap.h"

namespace mz {

enum class ExitSide { Left, Right, Top, Bottom };

class Episode1Layout {
public:
    std::string path;
    int levelID = 0;
    int timeBudget = 0; // seconds
    int minMoves = 0;
    // One automation line each, run once play is released.
    std::vector<std::string> solution;

    MapObject board;
    std::vector<MapObject> walls;
    std::vector<MapObject> tilesH;
    std::vector<MapObject> tilesV;
    MapObject redTile;
    // True when the red tile slides sideways ("axis" "h").
    bool redTileHorizontal = true;
    MapObject redButton;
    // The wall the button sits in, seen from the board.
    ExitSide exitSide = ExitSide::Right;
    std::vector<MapObject> collisionEffects;
    MapObject tankClosed;
    MapObject tankOpen;
    MapObject tubeOpener;
    MapObject liquid;
    MapObject virus;
    MapObject liquidDestroyer;
    MapObject player;

    static Episode1Layout FromMap(const TiledMap& map);
    static Episode1Layout Load(const std::string& path);

    // The solution property split into its lines.
    static std::vector<std::string> SplitLines(const std::string& text);
    // Unit vector from the board towards the button.
    Vec2 ExitDirection() const;
};

} // namespace mz
