/*
 * Converts levels to and from Tiled JSON maps, and move lists to and from drag commands. ToJson
 * lays board, walls, button, tiles and scenery out as pixel rectangles; FromJson takes the same
 * data back through the shared level reader. TileRect gives a tile's pixels and TileCentre turns
 * them into a world point, which SolutionText and ParseSolution both rely on, so a change there
 * affects writing and reading alike. Both replay the moves on a copy of the board, since each
 * press must hit its tile where earlier moves left it. The level's board and placement must
 * therefore be set before either runs.
 */
#include "ep1/LevelFile.h"

#include "levels/format/LevelSchema.h"
#include "levels/format/ep1/Scenery.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace ep1 {

namespace {

using nlohmann::json;

constexpr float cell = LevelFile::cellPixels;

// An axis-aligned rectangle in map pixels, as Tiled stores it.
using Rect = mz::PixelRect;

// A pixel value as Tiled writes it: a whole number when it is one.
json Pixels(float value) {
    // The integer type matters for the output: the JSON library prints a float 96 as 96.0, but an
    // integer as 96.
    if (value == std::round(value)) return static_cast<long long>(value);
    return value;
}

// These rectangles are fixed map pixels and do not move with the board's size or placement.
constexpr Rect tankRect = Scenery::tank;
constexpr Rect tubeOpenerRect = Scenery::tubeOpener;
constexpr Rect liquidRect = Scenery::liquid;
constexpr Rect virusRect = Scenery::virus;
constexpr Rect playerRect = Scenery::player;
constexpr int bumpDepth = Scenery::bumpDepth;

// The objects of the "pieces" layer, numbered as Tiled numbers them.
class ObjectList {
public:
    // The returned reference points into the array and may dangle after the next Add, which can
    // reallocate it, so finish with it first.
    json& Add(const std::string& name, const std::string& type, const Rect& rect) {
        objects.push_back({{"id", nextId++},
                           {"name", name},
                           {"type", type},
                           {"x", Pixels(rect.x)},
                           {"y", Pixels(rect.y)},
                           {"width", Pixels(rect.width)},
                           {"height", Pixels(rect.height)},
                           {"rotation", 0},
                           {"visible", true}});
        return objects.back();
    }

    json objects = json::array();
    // Always one above the last id given out, which is what the map stores as nextobjectid.
    int nextId = 1;
};

json Property(const std::string& name, const std::string& type, const json& value) {
    return {{"name", name}, {"type", type}, {"value", value}};
}

Rect TileRect(const BoardPlacement& placement, const Tile& tile) {
    const bool horizontal = tile.axis == Axis::Horizontal;
    return {placement.left + tile.x * cell, placement.top + tile.y * cell,
            (horizontal ? tile.length : 1) * cell, (horizontal ? 1 : tile.length) * cell};
}

// The one cell of the wall that holds the button, in board cells (it lies just off the board).
void ButtonCell(const Board& board, int& x, int& y) {
    // The solved red tile supplies the row or column of the opening, and the switch then replaces
    // the other coordinate with one just outside the board. On a board 6 cells wide with a right
    // exit and the red tile in row 2, the button is at (6, 2).
    const Tile solved = board.SolvedRedTile();
    x = solved.x;
    y = solved.y;
    switch (board.exit) {
        case ExitSide::Left:
            x = -1;
            break;
        case ExitSide::Right:
            x = board.width;
            break;
        case ExitSide::Top:
            y = -1;
            break;
        case ExitSide::Bottom:
            y = board.height;
            break;
    }
}

// The outer walls, one cell thick, leaving the button's cell open.
std::vector<Rect> WallRects(const Board& board, const BoardPlacement& placement) {
    // The top and bottom walls run the full outer width including the corners, while the side
    // walls cover only the board's own height, so the four do not overlap.
    const float left = placement.left - cell;
    const float top = placement.top - cell;
    const float outerWidth = (board.width + 2) * cell;
    const float outerHeight = (board.height + 2) * cell;
    int gapX = 0;
    int gapY = 0;
    ButtonCell(board, gapX, gapY);
    const float gapLeft = placement.left + gapX * cell;
    const float gapTop = placement.top + gapY * cell;

    std::vector<Rect> walls;
    auto horizontalWall = [&](float y, bool hasGap) {
        if (!hasGap) {
            walls.push_back({left, y, outerWidth, cell});
            return;
        }
        walls.push_back({left, y, gapLeft - left, cell});
        walls.push_back({gapLeft + cell, y, left + outerWidth - gapLeft - cell, cell});
    };
    auto verticalWall = [&](float x, bool hasGap) {
        const float innerHeight = board.height * cell;
        if (!hasGap) {
            walls.push_back({x, placement.top, cell, innerHeight});
            return;
        }
        // A side wall with the button splits into the parts above and below it. For 6 rows with
        // the gap in row 2, that gives pieces 128 and 192 pixels high, with 64 left open between
        // them.
        walls.push_back({x, placement.top, cell, gapTop - placement.top});
        walls.push_back({x, gapTop + cell, cell, placement.top + innerHeight - gapTop - cell});
    };
    horizontalWall(top, board.exit == ExitSide::Top);
    horizontalWall(top + outerHeight - cell, board.exit == ExitSide::Bottom);
    verticalWall(left, board.exit == ExitSide::Left);
    verticalWall(left + outerWidth - cell, board.exit == ExitSide::Right);
    // A gap in the first or last row leaves a side-wall piece of zero height, which must not
    // become an object. Pieces of the top and bottom walls still hold their corner cell.
    std::erase_if(walls, [](const Rect& wall) { return wall.width <= 0 || wall.height <= 0; });
    return walls;
}

// Writes at most three decimals and strips what is not needed: 2.000 becomes 2, and -1.500 becomes
// -1.5. A tiny negative value prints as -0.000, shrinks to -0 and is then written as 0.
std::string Number(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", static_cast<double>(value));
    std::string out = text;
    out.erase(out.find_last_not_of('0') + 1);
    if (out.back() == '.') out.pop_back();
    if (out == "-0") out = "0";
    return out;
}

}  // namespace

BoardPlacement LevelFile::StandardPlacement(const Board& board) {
    BoardPlacement placement;
    placement.left = (placement.mapWidth - board.width) * cell / 2.0f;
    // Counted up from the map's bottom edge: half a cell of margin, one cell of wall, then the
    // board. With 6 rows the board's top is 32 + 64 + 384 = 480 pixels above that edge.
    placement.top = placement.mapHeight * cell - cell / 2.0f - cell - board.height * cell;
    return placement;
}

// Divides pixels by the cell size, moves the origin to the map's centre and flips y. With the
// standard placement on a board 6 cells wide, a horizontal tile of length 2 in column 0 has its
// centre at x = -2.
WorldPoint LevelFile::TileCentre(const BoardPlacement& placement, const Tile& tile) {
    const Rect rect = TileRect(placement, tile);
    return {(rect.x + rect.width / 2.0f) / cell - placement.mapWidth / 2.0f,
            placement.mapHeight / 2.0f - (rect.y + rect.height / 2.0f) / cell};
}

json LevelFile::ToJson(const Level& level) {
    const Board& board = level.board;
    const BoardPlacement& place = level.placement;
    // A board that reports a problem is refused before any object is built, so the code below can
    // rely on tiles[0] being there as the red tile.
    if (const std::string problem = board.Problem(); !problem.empty()) throw std::invalid_argument(problem);

    ObjectList list;
    list.Add("Board", "Board", {place.left, place.top, board.width * cell, board.height * cell});
    int wallNumber = 0;
    for (const Rect& wall : WallRects(board, place))
        list.Add("Wall" + std::to_string(++wallNumber), "Wall", wall);
    int buttonX = 0;
    int buttonY = 0;
    ButtonCell(board, buttonX, buttonY);
    list.Add("RedButton", "RedButton", {place.left + buttonX * cell, place.top + buttonY * cell, cell, cell});
    json& red = list.Add("RedTile", "RedTile", TileRect(place, board.tiles[0]));
    // The red tile has one type for both directions, so its axis needs a property; the other tiles
    // carry theirs in the type, TileH or TileV.
    red["properties"] =
        json::array({Property("axis", "string", board.tiles[0].axis == Axis::Horizontal ? "h" : "v")});
    // Numbering starts at 1 because index 0 is the red tile, so the name Tile3 matches tiles[3].
    for (std::size_t i = 1; i < board.tiles.size(); ++i) {
        const bool horizontal = board.tiles[i].axis == Axis::Horizontal;
        list.Add("Tile" + std::to_string(i), horizontal ? "TileH" : "TileV", TileRect(place, board.tiles[i]));
    }
    const float innerWidth = board.width * cell;
    const float innerHeight = board.height * cell;
    // The four strips lie inside the board along its edges and overlap in the corners.
    list.Add("CollisionEffectTop", "CollisionEffect", {place.left, place.top, innerWidth, bumpDepth});
    list.Add("CollisionEffectBottom", "CollisionEffect",
             {place.left, place.top + innerHeight - bumpDepth, innerWidth, bumpDepth});
    list.Add("CollisionEffectLeft", "CollisionEffect", {place.left, place.top, bumpDepth, innerHeight});
    list.Add("CollisionEffectRight", "CollisionEffect",
             {place.left + innerWidth - bumpDepth, place.top, bumpDepth, innerHeight});
    // Both states of the tank share one rectangle, as VirusE and LiquidDestroyer do below, so each
    // pair stays aligned.
    list.Add("TankClosed", "TankClosed", tankRect);
    list.Add("TankOpen", "TankOpen", tankRect);
    list.Add("TubeOpener", "TubeOpener", tubeOpenerRect);
    list.Add("Liquid", "Liquid", liquidRect);
    list.Add("VirusE", "VirusE", virusRect);
    list.Add("LiquidDestroyer", "LiquidDestroyer", virusRect);
    list.Add("Player", "Player", playerRect);

    // The layer takes a copy of the objects, so every Add has to come before this point.
    json layer = {{"id", 1},
                  {"name", "pieces"},
                  {"type", "objectgroup"},
                  {"draworder", "index"},
                  {"objects", list.objects},
                  {"opacity", 1},
                  {"visible", true},
                  {"x", 0},
                  {"y", 0}};
    return {{"type", "map"},
            {"version", "1.10"},
            {"tiledversion", "1.10.2"},
            {"orientation", "orthogonal"},
            {"renderorder", "right-down"},
            {"infinite", false},
            {"compressionlevel", -1},
            {"width", place.mapWidth},
            {"height", place.mapHeight},
            {"tilewidth", cellPixels},
            {"tileheight", cellPixels},
            {"nextlayerid", 2},
            {"nextobjectid", list.nextId},
            {"properties", json::array({Property("levelID", "int", level.levelID),
                                        Property("minMoves", "int", level.minMoves),
                                        Property("solution", "string", level.solution),
                                        Property("timeBudget", "int", level.timeBudget)})},
            {"layers", json::array({layer})},
            {"tilesets", json::array()}};
}

// The four property names must match those ToJson writes. Board and placement come from the same
// ReadBoard call, which keeps tile cells and pixel offsets consistent with each other.
Level LevelFile::FromJson(const json& map, const std::string& path) {
    mz::LevelMap read = mz::LevelMap::FromJson(map, path);
    mz::Episode1Schema().Apply(read);
    Level level;
    level.levelID = read.Int("levelID");
    level.timeBudget = read.Int("timeBudget");
    level.minMoves = read.Int("minMoves");
    level.solution = read.String("solution");
    const BoardReading reading = ReadBoard(read);
    level.board = reading.board;
    level.placement = reading.placement;
    return level;
}

void LevelFile::Save(const Level& level, const std::string& path) {
    std::ofstream out(path);
    out << ToJson(level).dump(1) << '\n';
    // A file that could not be opened is caught here too, since the stream stays in its failed
    // state through the write.
    if (!out) throw std::runtime_error("cannot write " + path);
}

Level LevelFile::Load(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read " + path);
    // With exceptions turned off, bad JSON comes back as a discarded value, so the error thrown
    // below can name the file.
    json map = json::parse(in, nullptr, false);
    if (map.is_discarded()) throw mz::LevelFileError(path + ": not a JSON map");
    return FromJson(map, path);
}

std::string LevelFile::SolutionText(const Level& level, const std::vector<Move>& moves) {
    Board board = level.board;
    std::string text;
    for (const Move& move : moves) {
        // Checked before the tile index is used, and against the position reached so far, not the
        // starting one.
        if (!board.CanApply(move)) throw std::invalid_argument("illegal move in a solution");
        const WorldPoint from = TileCentre(level.placement, board.tiles[move.tile]);
        board.Apply(move);
        const WorldPoint to = TileCentre(level.placement, board.tiles[move.tile]);
        // The newline goes in front of every move but the first, so the text has no trailing one
        // and an empty move list gives an empty string.
        if (!text.empty()) text += '\n';
        // The drag runs from the tile's centre before the move to its centre after it: sliding a
        // tile from centre x = -2 by two cells to the right presses at -2 and moves to 0.
        text += "pressw " + Number(from.x) + " " + Number(from.y) + "\n";
        text += "movew " + Number(to.x) + " " + Number(to.y) + "\n";
        text += "wait 0.4\nrelease";
    }
    return text;
}

std::vector<Move> LevelFile::ParseSolution(const Level& level) {
    // Number rounds to three decimals, an error of at most about 0.0005, so this margin accepts
    // its output while staying far below the one-cell step of a move.
    constexpr float tolerance = 1e-3f;
    std::vector<std::vector<std::string>> lines;
    std::istringstream stream(level.solution);
    for (std::string line; std::getline(stream, line);) {
        std::vector<std::string> words;
        std::istringstream lineStream(line);
        for (std::string word; lineStream >> word;) words.push_back(word);
        // Blank lines are dropped, so the line numbers in the errors below count only lines with
        // words. It also means words[0] exists for each line kept.
        if (!words.empty()) lines.push_back(words);
    }
    // Zero lines pass this check, so an empty solution yields an empty move list.
    if (lines.size() % 4 != 0) throw std::runtime_error("the solution is not made of whole moves of 4 lines");

    // Each move is "pressw X Y", "movew X Y", "wait SECONDS", "release".
    auto expect = [&](std::size_t index, const char* command, std::size_t numbers) {
        const std::vector<std::string>& words = lines[index];
        if (words[0] != command || words.size() != numbers + 1)
            throw std::runtime_error("solution line " + std::to_string(index + 1) + ": expected \"" +
                                     command + "\"");
        std::vector<float> values;
        for (std::size_t k = 1; k < words.size(); ++k) {
            float value = 0.0f;
            const char* end = words[k].data() + words[k].size();
            // The number must use up the whole word, so 1.5x is refused instead of being read as
            // 1.5.
            if (std::from_chars(words[k].data(), end, value).ptr != end)
                throw std::runtime_error("solution line " + std::to_string(index + 1) + ": \"" + words[k] +
                                         "\" is no number");
            values.push_back(value);
        }
        return values;
    };

    Board board = level.board;
    std::vector<Move> moves;
    for (std::size_t i = 0; i < lines.size(); i += 4) {
        const std::vector<float> from = expect(i, "pressw", 2);
        const std::vector<float> to = expect(i + 1, "movew", 2);
        if (expect(i + 2, "wait", 1)[0] <= 0.0f)
            throw std::runtime_error("solution line " + std::to_string(i + 3) + ": no wait");
        // Called only for its check; a release carries no numbers.
        expect(i + 3, "release", 0);

        const std::string where = "solution line " + std::to_string(i + 1);
        int tile = -1;
        for (std::size_t t = 0; t < board.tiles.size(); ++t) {
            const WorldPoint centre = TileCentre(level.placement, board.tiles[t]);
            if (std::abs(centre.x - from[0]) < tolerance && std::abs(centre.y - from[1]) < tolerance)
                tile = static_cast<int>(t);
        }
        if (tile < 0) throw std::runtime_error(where + ": no tile is centred at the pressed point");
        const bool horizontal = board.tiles[tile].axis == Axis::Horizontal;
        // A positive result means right or down, as in the board's cells. World y points up, so a
        // vertical drag from y = 1 to y = -1 gives 1 - (-1) = 2, two rows down.
        const float along = horizontal ? to[0] - from[0] : from[1] - to[1];  // cells; rows grow downwards
        const float across = horizontal ? to[1] - from[1] : to[0] - from[0];
        // The drag must stay on the tile's line and cover whole cells, so the rounding below only
        // removes float noise: 1.9995 counts as 2, while 1.5 is refused.
        if (std::abs(across) > tolerance || std::abs(along - std::round(along)) > tolerance)
            throw std::runtime_error(where + ": the drag does not end on a cell along the tile's axis");
        const Move move{tile, static_cast<int>(std::lround(along))};
        if (!board.CanApply(move)) throw std::runtime_error(where + ": the tile cannot slide there");
        // The next press is matched against the tile centres after this move.
        board.Apply(move);
        moves.push_back(move);
    }
    return moves;
}

}  // namespace ep1
