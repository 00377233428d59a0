/*
 * Checks how LevelFile turns a Tiled map into an ep1 level, writes it back, and translates
 * solutions between automation lines and moves. Reading is tested on designerMap, parsed afresh or
 * copied and then broken in one place per case; writing is tested on SampleLevel, built for an
 * exit side. Two coordinate systems meet here: cells and pixels count downwards from the top left,
 * while the solution lines use world units with y upwards from the map's centre.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "levels/format/ep1/Board.h"
#include "ep1/LevelFile.h"

namespace {

using ep1::Axis;
using ep1::Board;
using ep1::ExitSide;
using ep1::Level;
using ep1::LevelFile;
using ep1::Move;
using ep1::Tile;
using nlohmann::json;

// A level as a designer might save it from Tiled: a 4 x 3 board whose floor starts at pixel
// (128, 640) of a 9 x 16 map, the red tile upright in column 1 with its button above the board,
// a horizontal tile over the button's column and an upright one in column 3.
//   aa..
//   .R.b
//   .R.b
const char* const designerMap = R"({
  "type": "map", "orientation": "orthogonal", "width": 9, "height": 16, "tilewidth": 64, "tileheight": 64,
  "properties": [
    {"name": "levelID", "type": "int", "value": 7},
    {"name": "timeBudget", "type": "int", "value": 20},
    {"name": "minMoves", "type": "int", "value": 2},
    {"name": "solution", "type": "string",
     "value": "pressw -1.5 -2.5\nmovew 0.5 -2.5\nwait 0.4\nrelease\npressw -1 -4\nmovew -1 -3\nwait 0.4\nrelease"},
    {"name": "designer", "type": "string", "value": "extra properties are fine"}
  ],
  "layers": [
    {"type": "tilelayer", "name": "art", "data": []},
    {"type": "objectgroup", "name": "pieces", "objects": [
      {"id": 1, "name": "Wall1", "type": "Wall", "x": 64, "y": 576, "width": 128, "height": 64},
      {"id": 2, "name": "b", "type": "TileV", "x": 320, "y": 704, "width": 64, "height": 128},
      {"id": 3, "name": "Red", "type": "RedTile", "x": 192, "y": 704, "width": 64, "height": 128,
       "properties": [{"name": "axis", "type": "string", "value": "v"}]},
      {"id": 4, "name": "a", "type": "TileH", "x": 128, "y": 640, "width": 128, "height": 64},
      {"id": 5, "name": "Floor", "type": "Board", "x": 128, "y": 640, "width": 256, "height": 192},
      {"id": 6, "name": "Button", "type": "RedButton", "x": 192, "y": 576, "width": 64, "height": 64},
      {"id": 7, "name": "Worker", "type": "Player", "x": 256, "y": 224, "width": 96, "height": 192}
    ]}
  ]
})";

// The same text as in designerMap: there the \n is a JSON escape that the parser resolves, here
// the C++ compiler does it.
const std::string designerSolution =
    "pressw -1.5 -2.5\nmovew 0.5 -2.5\nwait 0.4\nrelease\npressw -1 -4\nmovew -1 -3\nwait 0.4\nrelease";

// Looks in layers[1], where designerMap keeps its pieces; maps from ToJson have them in layers[0].
// The reference points into the map, so assigning through it changes the map itself, and a
// mistyped name throws instead of adding an object.
json& Object(json& map, const std::string& name) {
    for (json& object : map["layers"][1]["objects"])
        if (object["name"] == name) return object;
    throw std::runtime_error("no object " + name);
}

// The red tile lies along the exit's axis and covers cell (2, 2) either way, clear of the three
// other tiles, so one layout serves all four exits.
Level SampleLevel(ExitSide exit) {
    Level level;
    level.levelID = 12;
    level.timeBudget = 45;
    level.minMoves = 3;
    // Only carried along as text: the floor's top edge is at world y = 8 - 608 / 64 = -1.5, so (0,
    // 0) lies above the board and there is no tile to press. Reading a level therefore must not
    // replay its solution.
    level.solution = "pressw 0 0\nmovew 1 0\nwait 0.4\nrelease";
    level.board.width = 6;
    level.board.height = 5;
    level.board.exit = exit;
    const Axis redAxis = ep1::ExitAxis(exit);
    level.board.tiles = {redAxis == Axis::Horizontal ? Tile{1, 2, 2, redAxis} : Tile{2, 1, 2, redAxis},
                         {0, 0, 3, Axis::Horizontal},
                         {5, 2, 3, Axis::Vertical},
                         {3, 0, 2, Axis::Vertical}};
    // The placement is worked out from the board, so the board has to be complete first.
    level.placement = LevelFile::StandardPlacement(level.board);
    return level;
}

// Contains leaves out the edges. The tests probe cell centres, so a point belongs to one cell and
// rectangles that merely touch are not both counted.
struct PixelRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    bool Contains(float px, float py) const { return px > x && px < x + width && py > y && py < y + height; }
};

// The object needs all four keys: operator[] on a const json does not check for a missing one.
PixelRect RectOf(const json& object) {
    return {object["x"].get<float>(), object["y"].get<float>(), object["width"].get<float>(),
            object["height"].get<float>()};
}

TEST(LevelFile, ReadsADesignersMap) {
    const Level level = LevelFile::FromJson(json::parse(designerMap));
    EXPECT_EQ(level.levelID, 7);
    EXPECT_EQ(level.timeBudget, 20);
    EXPECT_EQ(level.minMoves, 2);
    EXPECT_EQ(level.solution, designerSolution);
    // The 9 x 16 map size and the floor's top-left pixel, taken from the Board object; its 256 x
    // 192 pixels give the 4 x 3 cells.
    EXPECT_EQ(level.placement, (ep1::BoardPlacement{9, 16, 128.0f, 640.0f}));
    EXPECT_EQ(level.board.width, 4);
    EXPECT_EQ(level.board.height, 3);
    // The exit is stored nowhere in the map; it follows from the button, which lies in the row
    // just above the floor.
    EXPECT_EQ(level.board.exit, ExitSide::Top);
    // The red tile comes first, the others keep their file order.
    EXPECT_EQ(level.board.tiles,
              (std::vector<Tile>{
                  {1, 1, 2, Axis::Vertical}, {3, 1, 2, Axis::Vertical}, {0, 0, 2, Axis::Horizontal}}));
}

TEST(LevelFile, SolutionLinesAndMovesTranslateBothWays) {
    const Level level = LevelFile::FromJson(json::parse(designerMap));
    // A move is a tile index and a signed number of cells, right or down being positive. Tile 2 is
    // "a", because the red tile was moved to the front: its centre goes from world x -1.5 to 0.5.
    // Then the red tile goes up one cell, from world y -4 to -3.
    const std::vector<Move> moves{{2, 2}, {0, -1}};
    EXPECT_EQ(LevelFile::ParseSolution(level), moves);
    EXPECT_EQ(LevelFile::SolutionText(level, moves), designerSolution);
}

TEST(LevelFile, RejectsBrokenSolutions) {
    const std::pair<const char*, std::string> cases[] = {
        {"nothing centred there", "pressw -1 -3.5\nmovew -1 -2.5\nwait 0.4\nrelease"},
        {"red tile through tile a", "pressw -1 -4\nmovew -1 -3\nwait 0.4\nrelease"},
        {"drag across the tile's axis", "pressw -1.5 -2.5\nmovew -1.5 -3.5\nwait 0.4\nrelease"},
        {"drag between cells", "pressw -1.5 -2.5\nmovew 0 -2.5\nwait 0.4\nrelease"},
        {"off the board", "pressw -1.5 -2.5\nmovew -2.5 -2.5\nwait 0.4\nrelease"},
        {"missing wait", "pressw -1.5 -2.5\nmovew 0.5 -2.5\nrelease"},
        {"commands out of order", "movew 0.5 -2.5\npressw -1.5 -2.5\nwait 0.4\nrelease"},
        {"no number", "pressw -1.5 left\nmovew 0.5 -2.5\nwait 0.4\nrelease"},
    };
    // Read once and reused: only the solution text changes, and ParseSolution works on the level's
    // starting board. That is why the second case fails, as tile "a" still covers the cell above
    // the red tile.
    Level level = LevelFile::FromJson(json::parse(designerMap));
    for (const auto& [what, text] : cases) {
        level.solution = text;
        EXPECT_THROW(LevelFile::ParseSolution(level), std::runtime_error) << what;
    }
}

// The changes go by position: properties[1] is the time budget, properties[2] is minMoves and
// layers[1] holds the pieces. The button cases shift it by whole cells: x = 256 is column 2, y =
// 640 is row 0, and x = 64 is column -1, diagonal to the floor.
TEST(LevelFile, RejectsMapsThatAreNoLevel) {
    const std::pair<const char*, std::function<void(json&)>> cases[] = {
        {"missing time budget", [](json& m) { m["properties"].erase(1); }},
        {"minMoves as text", [](json& m) { m["properties"][2]["value"] = "2"; }},
        {"cells of 32 pixels", [](json& m) { m["tilewidth"] = 32; }},
        {"no pieces layer", [](json& m) { m["layers"][1]["name"] = "stuff"; }},
        {"tile off the grid", [](json& m) { Object(m, "a")["x"] = 138; }},
        {"tile two cells thick", [](json& m) { Object(m, "b")["width"] = 128; }},
        {"tiles overlap", [](json& m) { Object(m, "a")["y"] = 704; }},
        {"red tile without axis", [](json& m) { Object(m, "Red").erase("properties"); }},
        {"red axis across its shape", [](json& m) { Object(m, "Red")["properties"][0]["value"] = "h"; }},
        {"button beside the red column", [](json& m) { Object(m, "Button")["x"] = 256; }},
        {"button inside the board", [](json& m) { Object(m, "Button")["y"] = 640; }},
        {"button at a corner", [](json& m) { Object(m, "Button")["x"] = 64; }},
        {"two red tiles",
         [](json& m) {
             // Pixel x = 128 is column 0, whose rows 1 and 2 are free, so the second red tile
             // overlaps nothing.
             json copy = Object(m, "Red");
             copy["name"] = "Red2";
             copy["x"] = 128;
             m["layers"][1]["objects"].push_back(copy);
         }},
        {"no button",
         [](json& m) {
             // Retyped and not erased, so the object stays as an ordinary wall and only the exit
             // is lost.
             for (json& o : m["layers"][1]["objects"])
                 if (o["type"] == "RedButton") o["type"] = "Wall";
         }},
    };
    // Each case starts from a fresh parse, so changes do not add up. The JSON library's exceptions
    // do not derive from std::runtime_error, so one that escaped from the reader would fail the
    // test.
    for (const auto& [what, change] : cases) {
        json map = json::parse(designerMap);
        change(map);
        EXPECT_THROW(LevelFile::FromJson(map), std::runtime_error) << what;
    }
}

TEST(LevelFile, WriteThenReadGivesTheSameLevel) {
    for (const ExitSide exit : {ExitSide::Left, ExitSide::Right, ExitSide::Top, ExitSide::Bottom}) {
        SCOPED_TRACE(ep1::ExitSideName(exit));
        const Level level = SampleLevel(exit);
        // Makes sure the sample itself is a valid board, so a later failure points at the reading
        // or writing.
        ASSERT_EQ(level.board.Problem(), "");
        // Goes through text and not just the json value, so that the printed form of the numbers
        // is tested too.
        const Level back = LevelFile::FromJson(json::parse(LevelFile::ToJson(level).dump()));
        EXPECT_EQ(back.board, level.board);
        EXPECT_EQ(back.placement, level.placement);
        EXPECT_EQ(back.levelID, level.levelID);
        EXPECT_EQ(back.timeBudget, level.timeBudget);
        EXPECT_EQ(back.minMoves, level.minMoves);
        EXPECT_EQ(back.solution, level.solution);
    }

    // The same round trip through a real file, for Save and Load.
    const std::string path = (std::filesystem::path(::testing::TempDir()) / "ep1_round_trip.tmj").string();
    const Level level = SampleLevel(ExitSide::Top);
    LevelFile::Save(level, path);
    EXPECT_EQ(LevelFile::Load(path).board, level.board);
    std::filesystem::remove(path);
}

TEST(LevelFile, WrittenMapIsAWalledBoardUnderTheTankScene) {
    for (const ExitSide exit : {ExitSide::Left, ExitSide::Right, ExitSide::Top, ExitSide::Bottom}) {
        SCOPED_TRACE(ep1::ExitSideName(exit));
        const Level level = SampleLevel(exit);
        const json map = LevelFile::ToJson(level);
        EXPECT_EQ(map["width"], 9);
        EXPECT_EQ(map["height"], 16);
        const json& objects = map["layers"][0]["objects"];

        // Sets drop duplicates, so a set as large as the object list proves that ids and names are
        // unique.
        std::set<int> ids;
        std::set<std::string> names;
        std::map<std::string, std::vector<PixelRect>> byType;
        for (const json& object : objects) {
            ids.insert(object["id"].get<int>());
            names.insert(object["name"].get<std::string>());
            const PixelRect rect = RectOf(object);
            EXPECT_GE(rect.x, 0.0f);
            EXPECT_GE(rect.y, 0.0f);
            EXPECT_LE(rect.x + rect.width, 9 * 64.0f);
            EXPECT_LE(rect.y + rect.height, 16 * 64.0f);
            byType[object["type"].get<std::string>()].push_back(rect);
        }
        EXPECT_EQ(ids.size(), objects.size());
        EXPECT_EQ(names.size(), objects.size());
        // Tiled gives this number to the next object it adds, so it must be above the ids in use.
        // The set is sorted, and rbegin is the largest.
        EXPECT_GT(map["nextobjectid"].get<int>(), *ids.rbegin());
        for (const char* single : {"Board", "RedButton", "RedTile", "TankClosed", "TankOpen", "TubeOpener",
                                   "Player", "VirusE", "Liquid", "LiquidDestroyer"})
            EXPECT_EQ(byType[single].size(), 1u) << single;
        EXPECT_GE(byType["CollisionEffect"].size(), 2u);
        // One less, because the red tile has a type of its own and is counted above as RedTile.
        EXPECT_EQ(byType["TileH"].size() + byType["TileV"].size(), level.board.tiles.size() - 1);

        // Every cell of the ring around the board is wall, exactly once, except the button's cell,
        // which lies just beyond the red tile's solved end.
        const Board& board = level.board;
        // With the exit on the right, the red tile is in row 2 of a board 6 wide, so the button
        // belongs in cell (6, 2). With the exit at the top it is in column 2, so the button is in
        // cell (2, -1).
        const Tile solved = board.SolvedRedTile();
        int buttonX = exit == ExitSide::Left ? -1 : exit == ExitSide::Right ? board.width : solved.x;
        int buttonY = exit == ExitSide::Top ? -1 : exit == ExitSide::Bottom ? board.height : solved.y;
        // Runs one cell past the floor on every side: 8 x 7 = 56 cells for the 6 x 5 board, of
        // which 26 form the ring and 25 must be wall.
        for (int y = -1; y <= board.height; ++y) {
            for (int x = -1; x <= board.width; ++x) {
                const float px = level.placement.left + (x + 0.5f) * 64.0f;
                const float py = level.placement.top + (y + 0.5f) * 64.0f;
                int walls = 0;
                // Counted and not just looked up, so that walls lying on one another show as 2.
                for (const PixelRect& wall : byType["Wall"]) walls += wall.Contains(px, py) ? 1 : 0;
                const bool ring = x < 0 || y < 0 || x == board.width || y == board.height;
                const bool button = x == buttonX && y == buttonY;
                EXPECT_EQ(walls, ring && !button ? 1 : 0) << "cell " << x << "," << y;
                EXPECT_EQ(byType["RedButton"][0].Contains(px, py), button) << "cell " << x << "," << y;
            }
        }

        // Portrait layout: the tank, the worker and the virus stand above the board's top wall, the
        // liquid waits under the tank, and the open tank replaces the closed one in the same place.
        const float wallTop = level.placement.top - 64.0f;
        for (const char* scenery :
             {"TankClosed", "TubeOpener", "Player", "VirusE", "Liquid", "LiquidDestroyer"})
            EXPECT_LE(byType[scenery][0].y + byType[scenery][0].height, wallTop) << scenery;
        const PixelRect tank = byType["TankClosed"][0];
        const PixelRect liquid = byType["Liquid"][0];
        EXPECT_GE(liquid.y, tank.y + tank.height);
        // Tests only the horizontal place: the liquid's middle is taken at the tank's own
        // mid-height, since the liquid itself lies lower.
        EXPECT_TRUE(tank.Contains(liquid.x + liquid.width / 2, tank.y + tank.height / 2));
        EXPECT_EQ(byType["TankOpen"][0].x, tank.x);
        EXPECT_EQ(byType["TankOpen"][0].y, tank.y);
    }
}

TEST(LevelFile, SolutionCoordinatesAreWorldUnitsWithFewDecimals) {
    const Level level = SampleLevel(ExitSide::Right);
    // 6 x 5 board on a 9 x 16 map: floor from pixel (96, 608); tile 2 fills column 5, rows 2..4,
    // centre pixel (448, 832), world (7 - 4.5, 8 - 13) = (2.5, -5); two rows up it is at (2.5, -3).
    const std::string text = LevelFile::SolutionText(level, {{2, -2}});
    EXPECT_EQ(text, "pressw 2.5 -5\nmovew 2.5 -3\nwait 0.4\nrelease");

    // Plain decimals with at most three places: an exponent, a leading plus or a long binary
    // fraction does not match.
    const std::regex number(R"(-?\d+(\.\d{1,3})?)");
    // Legal moves in this order: tile 3 goes down a cell and back up, and the red tile steps left,
    // away from the exit. The board need not end up solved.
    const std::string all = LevelFile::SolutionText(level, {{2, -2}, {3, 1}, {3, -1}, {0, -1}});
    std::istringstream lines(all);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string word;
        // Takes the command word off first, so only its arguments are matched; "release" has none.
        words >> word;
        while (words >> word) EXPECT_TRUE(std::regex_match(word, number)) << line;
    }
}

}  // namespace
