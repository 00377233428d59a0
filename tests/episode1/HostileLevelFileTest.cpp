// Level files made to break the game: numbers beyond float range, walls far larger than any
// screen, identifiers past 32 bits, values of the wrong type, files far too large and names that
// are no file. Each one is refused with a message naming the file (and the object or key), the
// scene shows its error card, and the game goes on.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include "Episode1Fixture.h"

namespace mz::test {
namespace {

namespace fs = std::filesystem;

struct Hostile {
    const char* name;
    // Writes the file at the path from the shipped level 1.
    std::function<void(nlohmann::json, const fs::path&)> write;
    // Both must appear in the error log entry.
    const char* where;
    const char* complaint;
};

nlohmann::json& Piece(nlohmann::json& map, const std::string& name) {
    for (auto& o : map["layers"][0]["objects"])
        if (o["name"] == name) return o;
    throw std::runtime_error("no object " + name);
}

void Dump(const nlohmann::json& map, const fs::path& file) { std::ofstream(file) << map.dump(); }

std::function<void(nlohmann::json, const fs::path&)> Wall2(const char* key, double value) {
    return [key, value](nlohmann::json m, const fs::path& file) {
        Piece(m, "Wall2")[key] = value;
        Dump(m, file);
    };
}

class HostileLevelFile : public Episode1Fixture, public ::testing::WithParamInterface<Hostile> {
protected:
    void SetUp() override {
        Episode1Fixture::SetUp();
        const char* old = std::getenv("MIZZARA_ASSETS");
        savedAssets = old ? old : "";
        assets = temp->Path() / "assets";
        fs::create_directories(assets / "levels" / "ep1");
        setenv("MIZZARA_ASSETS", assets.c_str(), 1);
    }
    void TearDown() override {
        if (savedAssets.empty())
            unsetenv("MIZZARA_ASSETS");
        else
            setenv("MIZZARA_ASSETS", savedAssets.c_str(), 1);
        Episode1Fixture::TearDown();
    }

    fs::path assets;
    std::string savedAssets;
};

TEST_P(HostileLevelFile, IsRefusedByNameAndTheSceneShowsItsErrorCard) {
    const Hostile& hostile = GetParam();
    std::ifstream in(LevelPath(1));
    const nlohmann::json map = nlohmann::json::parse(in);
    const fs::path file = assets / "levels" / "ep1" / "level01.tmj";
    hostile.write(map, file);

    ASSERT_TRUE(Load(1)) << "the scene still loads";
    RunLine("frames 2");
    const LogEntry* entry = nullptr;
    for (const LogEntry& e : Log::Captured())
        if (e.level == LogLevel::Error && e.text.find("EP1Level1 cannot be built") != std::string::npos) entry = &e;
    ASSERT_NE(entry, nullptr);
    EXPECT_NE(entry->text.find(file.string()), std::string::npos) << entry->text;
    EXPECT_NE(entry->text.find(hostile.where), std::string::npos) << entry->text;
    EXPECT_NE(entry->text.find(hostile.complaint), std::string::npos) << entry->text;
    EXPECT_EQ(entry->text.find("type must be"), std::string::npos) << "no raw JSON-library text: " << entry->text;
    EXPECT_EQ(Controller(), nullptr) << "no half-built level";
    EXPECT_TRUE(Shown("ErrorCard"));
}

INSTANTIATE_TEST_SUITE_P(
    Files, HostileLevelFile,
    ::testing::Values(
        Hostile{"CoordinateBeyondFloatRange", Wall2("x", 1e300), "'Wall2'", "\"x\" lies far outside the map"},
        Hostile{"HugeWall", Wall2("width", 64000.0), "'Wall2'", "\"width\" lies far outside the map"},
        Hostile{"MillionPixelWall", Wall2("height", 1e6), "'Wall2'", "\"height\" lies far outside the map"},
        Hostile{"LevelIdPast32Bits",
                [](nlohmann::json m, const fs::path& file) {
                    for (auto& p : m["properties"])
                        if (p["name"] == "levelID") p["value"] = 4294967297ll;
                    Dump(m, file);
                },
                "level01.tmj", "\"levelID\" is out of range"},
        Hostile{"CoordinateAsText",
                [](nlohmann::json m, const fs::path& file) {
                    Piece(m, "Wall2")["x"] = "12";
                    Dump(m, file);
                },
                "'Wall2'", "missing number \"x\""},
        Hostile{"TimeBudgetAsText",
                [](nlohmann::json m, const fs::path& file) {
                    for (auto& p : m["properties"])
                        if (p["name"] == "timeBudget") p["value"] = "sixty";
                    Dump(m, file);
                },
                "level01.tmj", "\"timeBudget\""},
        Hostile{"FarTooLarge",
                [](nlohmann::json m, const fs::path& file) { std::ofstream(file) << m.dump() << std::string(2 << 20, ' '); },
                "level01.tmj", "too large for a level file"},
        Hostile{"SparseGigabyte",
                [](nlohmann::json m, const fs::path& file) {
                    Dump(m, file);
                    fs::resize_file(file, 1ull << 30);
                },
                "level01.tmj", "too large for a level file"},
        Hostile{"MapOfAThousandCells",
                [](nlohmann::json m, const fs::path& file) {
                    m["width"] = 1000;
                    m["height"] = 1000;
                    Dump(m, file);
                },
                "level01.tmj", "the map is larger than 64 cells on a side"},
        Hostile{"ADirectory", [](nlohmann::json, const fs::path& file) { fs::create_directory(file); }, "level01.tmj",
                "is not a regular file"}),
    [](const ::testing::TestParamInfo<Hostile>& info) { return std::string(info.param.name); });

// The largest wall a map may hold (a 64-cell map, and a wall reaching a map size beyond it) is
// built at once: its blocks grow with the wall instead of their number.
TEST_F(HostileLevelFile, TheLargestWallAMapMayHoldIsBuiltAsFewBlocks) {
    std::ifstream in(LevelPath(1));
    nlohmann::json map = nlohmann::json::parse(in);
    map["width"] = 64;
    map["height"] = 64;
    Piece(map, "Wall2")["width"] = 8000;
    Piece(map, "Wall2")["height"] = 8000;
    const fs::path file = assets / "levels" / "ep1" / "level01.tmj";
    Dump(map, file);

    ASSERT_TRUE(Load(1));
    RunLine("frames 2");
    int blocks = 0;
    for (GameObject* o : E().Objects())
        if (o->name == "Block" && o->Parent() && o->Parent()->name == "Wall2") ++blocks;
    EXPECT_GT(blocks, 0);
    EXPECT_LE(blocks, 256);
}

} // namespace
} // namespace mz::test
