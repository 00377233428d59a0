// One level file is judged alike by the game's scene builder, the episode-1 level tools and the
// level check: a copy of level 1 with an extra object of an unknown type is good everywhere (with a
// warning), one with a tile 4 cells long or with two tiles on the same cells is refused everywhere.
#include <filesystem>
#include <fstream>
#include <functional>

#include <nlohmann/json.hpp>

#include "EngineFixture.h"
#include "ep1/LevelFile.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/storage/Files.h"
#include "platform/storage/Settings.h"
#include "scenes/levels/LevelReplay.h"
#include "scenes/levels/LevelScene.h"

namespace mz::test {
namespace {

using nlohmann::json;

json& Piece(json& map, const std::string& name) {
    for (json& o : map["layers"][0]["objects"])
        if (o["name"] == name) return o;
    throw std::runtime_error("no object " + name);
}

struct Copy {
    const char* name;
    std::function<void(json&)> change;
    bool good;
    // In the warning (good copies) or the error (refused ones).
    const char* said;
};

class OneReader : public EngineFixture, public ::testing::WithParamInterface<Copy> {};

TEST_P(OneReader, GameToolsAndCheckAgree) {
    const Copy& copy = GetParam();
    std::ifstream in(std::string(MIZZARA_ASSET_DIR) + "/levels/ep1/level01.tmj");
    json map = json::parse(in);
    copy.change(map);
    std::filesystem::create_directories(temp->Path() / "ep1");
    const std::string path = (temp->Path() / "ep1" / "level01.tmj").string();
    std::ofstream(path) << map.dump(1);

    // The level tools.
    bool toolReads = true;
    std::string toolError;
    try {
        ep1::LevelFile::Load(path);
    } catch (const std::exception& e) {
        toolReads = false;
        toolError = e.what();
    }
    EXPECT_EQ(toolReads, copy.good) << toolError;
    if (!copy.good) {
        EXPECT_NE(toolError.find(copy.said), std::string::npos) << toolError;
    }

    // The game's scene builder.
    Files::SetDataPath(temp->Str() + "/data");
    Settings::Load();
    AudioBackend::Install(std::make_unique<NullAudioBackend>());
    Log::ClearCaptured();
    const bool built = LevelScene::BuildFromFile(Episode1Levels(), path, 1);
    EXPECT_EQ(built, copy.good);
    bool logged = false;
    for (const LogEntry& e : Log::Captured())
        logged = logged || (e.level == (copy.good ? LogLevel::Warning : LogLevel::Error) && e.text.find(copy.said) != std::string::npos);
    EXPECT_TRUE(logged) << copy.said;
    EXPECT_EQ(E().Find("ErrorCard") != nullptr, !copy.good);

    // The level check, in an engine of its own.
    engine.reset();
    const LevelCheck check = LevelReplay::RunAlone(path);
    EXPECT_EQ(check.valid, copy.good) << check.Summary();
    EXPECT_EQ(check.Passed(), copy.good) << check.Summary();
    const std::string said = copy.good ? (check.warnings.empty() ? "" : check.warnings.front()) : check.error;
    EXPECT_NE(said.find(copy.said), std::string::npos) << said;
    AudioBackend::Install(nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    LevelOneCopies, OneReader,
    ::testing::Values(Copy{"ExtraObjectOfAnUnknownType",
                           [](json& m) {
                               json lamp = Piece(m, "TankClosed");
                               lamp["id"] = 99;
                               lamp["name"] = "Lamp";
                               lamp["type"] = "CeilingLamp";
                               m["layers"][0]["objects"].push_back(lamp);
                           },
                           true, "object 'Lamp' has the unknown type 'CeilingLamp'"},
                      Copy{"TileFourCellsLong", [](json& m) { Piece(m, "Tile1")["height"] = 256; }, false, "object 'Tile1' is not 2 or 3 cells long"},
                      Copy{"TwoTilesOnTheSameCells",
                           [](json& m) {
                               json twin = Piece(m, "Tile1");
                               twin["id"] = 99;
                               twin["name"] = "Tile2";
                               twin["y"] = 736;
                               twin["height"] = 128;
                               m["layers"][0]["objects"].push_back(twin);
                           },
                           false, "object 'Tile2' lies on object 'Tile1'"}),
    [](const ::testing::TestParamInfo<Copy>& info) { return std::string(info.param.name); });

} // namespace
} // namespace mz::test
