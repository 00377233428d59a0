// A level file that cannot make a level is an error naming the file and the object, and the
// scene offers the way back to the level selection instead of crashing.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include "Episode1Fixture.h"

namespace mz::test {
namespace {

// Each Damage turns a good level map into the text of a bad one. The fixture points MIZZARA_ASSETS
// at a temporary folder, the test writes the damaged text there as level 1 and loads the scene,
// then looks for an error log entry with the expected words and for the card that leads back. A
// separate test adds an object of unknown type, which must give only a warning.
struct Damage {
    const char* name;
    // Takes the map by value, so it edits its own copy, and returns text rather than JSON so that
    // a case can produce a file that does not parse.
    std::function<std::string(nlohmann::json)> apply;
    // Both must appear in the error log entry.
    const char* object;
    const char* complaint;
};

// Returns a reference into the map, so changes made through it reach the file. Only the first
// layer is searched. A missing name throws, so a case whose object was renamed fails loudly
// instead of damaging nothing.
nlohmann::json& Piece(nlohmann::json& map, const std::string& name) {
    for (auto& o : map["layers"][0]["objects"])
        if (o["name"] == name) return o;
    throw std::runtime_error("no object " + name);
}

class BrokenLevelFile : public Episode1Fixture, public ::testing::WithParamInterface<Damage> {
protected:
    void SetUp() override {
        Episode1Fixture::SetUp();
        const char* old = std::getenv("MIZZARA_ASSETS");
        // Copied into a string before setenv below, which may invalidate the pointer getenv gave.
        // An unset variable is kept as an empty string, and TearDown turns that back into unset.
        savedAssets = old ? old : "";
        assets = temp->Path() / "assets";
        std::filesystem::create_directories(assets / "levels" / "ep1");
        setenv("MIZZARA_ASSETS", assets.c_str(), 1);
    }
    void TearDown() override {
        if (savedAssets.empty())
            unsetenv("MIZZARA_ASSETS");
        else
            setenv("MIZZARA_ASSETS", savedAssets.c_str(), 1);
        Episode1Fixture::TearDown();
    }

    std::filesystem::path assets;
    std::string savedAssets;
};

TEST_P(BrokenLevelFile, IsLoggedAndLeadsBackToTheLevelSelection) {
    const Damage& damage = GetParam();
    std::ifstream in(LevelPath(1));
    nlohmann::json map = nlohmann::json::parse(in);
    const std::filesystem::path file = assets / "levels" / "ep1" / "level01.tmj";
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // Load reads it.
    std::ofstream(file) << damage.apply(map);

    ASSERT_TRUE(Load(1)) << "the scene still loads";
    RunLine("frames 2");
    const LogEntry* entry = nullptr;
    // The loop does not stop at a match, so the last error that mentions the scene is the one
    // checked.
    for (const LogEntry& e : Log::Captured())
        if (e.level == LogLevel::Error && e.text.find("EP1Level1") != std::string::npos) entry = &e;
    ASSERT_NE(entry, nullptr);
    EXPECT_NE(entry->text.find(file.string()), std::string::npos) << entry->text;
    EXPECT_NE(entry->text.find(damage.object), std::string::npos) << entry->text;
    EXPECT_NE(entry->text.find(damage.complaint), std::string::npos) << entry->text;
    EXPECT_EQ(Controller(), nullptr) << "no half-built level";
    EXPECT_TRUE(Shown("ErrorCard"));

    RunLine("click LevelSelectMenu");
    RunLine("frames 1");
    EXPECT_TRUE(SceneRequested("LevelSelectionEP1"));
}

// An object of a type the game does not know is a designer's slip or a newer file: it is named in
// a warning and left out, and the level is built from the rest.
TEST_F(BrokenLevelFile, AnObjectOfAnUnknownTypeIsWarnedAboutAndLeftOut) {
    std::ifstream in(LevelPath(1));
    nlohmann::json map = nlohmann::json::parse(in);
    // A copy of a good piece, so its size and place are valid and the unknown type is what sets it
    // apart. The new name lets the log entry and the lookup below tell it from Tile1.
    nlohmann::json extra = Piece(map, "Tile1");
    extra["name"] = "Lamp";
    extra["type"] = "CeilingLamp";
    extra["id"] = 999;
    map["layers"][0]["objects"].push_back(extra);
    const std::filesystem::path file = assets / "levels" / "ep1" / "level01.tmj";
    std::ofstream(file) << map.dump();

    ASSERT_TRUE(Load(1));
    RunLine("frames 2");
    const LogEntry* entry = nullptr;
    for (const LogEntry& e : Log::Captured())
        if (e.level == LogLevel::Warning && e.text.find("unknown type 'CeilingLamp'") != std::string::npos) entry = &e;
    ASSERT_NE(entry, nullptr);
    EXPECT_NE(entry->text.find(file.string()), std::string::npos) << entry->text;
    EXPECT_NE(entry->text.find("'Lamp'"), std::string::npos) << entry->text;
    EXPECT_NE(Controller(), nullptr) << "the level is built";
    EXPECT_FALSE(Obj("Lamp"));
    EXPECT_FALSE(Shown("ErrorCard"));
}

// Where the whole file is at fault rather than one object, the object field holds the file name.
// BadJson keeps only the first 200 characters of the map, which leaves its brackets open.
INSTANTIATE_TEST_SUITE_P(
    Damages, BrokenLevelFile,
    ::testing::Values(
        Damage{"BadJson", [](nlohmann::json m) { return m.dump().substr(0, 200); }, "level01.tmj", "not a JSON map"},
        Damage{"MissingAxis",
               [](nlohmann::json m) {
                   Piece(m, "RedTile").erase("properties");
                   return m.dump();
               },
               "'RedTile'", "axis"},
        Damage{"MissingSize",
               [](nlohmann::json m) {
                   Piece(m, "Wall2").erase("width");
                   return m.dump();
               },
               "'Wall2'", "width"},
        Damage{"MissingTimeBudget",
               [](nlohmann::json m) {
                   auto& props = m["properties"];
                   // The properties are an array of objects with a name field, so the entry has to
                   // be searched for. Erasing invalidates the iterator, hence the break right
                   // after it.
                   for (auto it = props.begin(); it != props.end(); ++it)
                       if ((*it)["name"] == "timeBudget") {
                           props.erase(it);
                           break;
                       }
                   return m.dump();
               },
               "level01.tmj", "timeBudget"},
        Damage{"NoButton",
               [](nlohmann::json m) {
                   // The object keeps its name and shape but is now a wall, so the file is valid
                   // piece by piece and fails only because the level has no red button.
                   Piece(m, "RedButton")["type"] = "Wall";
                   return m.dump();
               },
               "level01.tmj", "'RedButton'"}),
    [](const ::testing::TestParamInfo<Damage>& info) { return std::string(info.param.name); });

} // namespace
} // namespace mz::test
