#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "levels/format/ep1/Board.h"
#include "levels/format/ep1/BoardReading.h"

namespace ep1 {

// One episode-1 level as its file holds it: the map properties and the grid model of its board.
struct Level {
    int levelID = 0;
    int timeBudget = 0;  // seconds
    int minMoves = 0;
    std::string solution;  // automation lines, '\n'-separated
    Board board;
    BoardPlacement placement;
};

// A point in world units: origin at the map centre, y up, 1 unit = 1 cell.
struct WorldPoint {
    float x = 0.0f;
    float y = 0.0f;
};

// Reads and writes episode-1 level files (Tiled JSON maps, .tmj) and turns move lists into the
// automation lines of their solutions and back.
class LevelFile {
public:
    static constexpr int cellPixels = 64;

    // The portrait layout every generated level uses: the board centred across the map, its
    // bottom wall half a cell above the map's bottom edge, the tank scene above it.
    static BoardPlacement StandardPlacement(const Board& board);

    static nlohmann::json ToJson(const Level& level);
    // Reads the map through the game's own level reader and episode-1 rules; throws
    // mz::LevelFileError (a std::runtime_error) when it is not a well-formed episode-1 level.
    static Level FromJson(const nlohmann::json& map, const std::string& path = "map");

    static void Save(const Level& level, const std::string& path);
    static Level Load(const std::string& path);

    // Centre of a tile in world units.
    static WorldPoint TileCentre(const BoardPlacement& placement, const Tile& tile);

    // The automation lines that play `moves` from the level's board position.
    static std::string SolutionText(const Level& level, const std::vector<Move>& moves);

    // Reads the level's solution back into moves, replaying them on a copy of its board; throws
    // std::runtime_error on a malformed line or an illegal move.
    static std::vector<Move> ParseSolution(const Level& level);
};

}  // namespace ep1
