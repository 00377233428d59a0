// The game finds its data files the same way from the build folder, from an installed copy and
// from a folder named by MIZZARA_ASSETS.
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "EngineFixture.h"
#include "platform/render/SvgLibrary.h"
#include "platform/storage/AssetFolder.h"
#include "scenes/common/AssetPaths.h"

namespace mz::test {
namespace {

class AssetFolderTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        prefix = temp->Path() / "prefix";
        std::filesystem::create_directories(prefix / "bin");
        build = (temp->Path() / "source" / "assets").string();
    }
    std::string Bin() const { return (prefix / "bin").string(); }
    void Install() { std::filesystem::create_directories(prefix / "share" / "mizzara"); }

    std::filesystem::path prefix;
    std::string build;
};

TEST_F(AssetFolderTest, AnInstalledCopyBesideTheExecutableComesBeforeTheSourceTree) {
    EXPECT_EQ(AssetFolder::Choose(nullptr, Bin(), build), build) << "nothing installed yet";
    Install();
    EXPECT_EQ(AssetFolder::Choose(nullptr, Bin(), build), (prefix / "share" / "mizzara").string());
    EXPECT_EQ(AssetFolder::Choose(nullptr, Bin() + "/", build), (prefix / "share" / "mizzara").string());
    EXPECT_EQ(AssetFolder::Choose(nullptr, "", build), build) << "executable's folder unknown";
}

TEST_F(AssetFolderTest, TheVariableWinsWhenSetAndNotEmpty) {
    Install();
    const std::string own = (temp->Path() / "own").string();
    EXPECT_EQ(AssetFolder::Choose(own.c_str(), Bin(), build), own);
    EXPECT_EQ(AssetFolder::Choose((own + "/").c_str(), Bin(), build), own);
    EXPECT_EQ(AssetFolder::Choose("", Bin(), build), (prefix / "share" / "mizzara").string()) << "set but empty counts as unset";
}

TEST_F(AssetFolderTest, AFileWhereTheInstalledFolderWouldBeIsPassedOver) {
    std::filesystem::create_directories(prefix / "share");
    std::ofstream(prefix / "share" / "mizzara") << "not a folder";
    EXPECT_EQ(AssetFolder::Choose(nullptr, Bin(), build), build);
}

// The test program does not sit in an installed tree, so without the variable the game's files
// are the source tree's; the level files and the art follow the same folder.
TEST_F(AssetFolderTest, TheTestProgramReadsTheSourceTree) {
    const char* set = std::getenv("MIZZARA_ASSETS");
    if (set && *set) GTEST_SKIP() << "MIZZARA_ASSETS is set for this run";
    EXPECT_FALSE(AssetFolder::ExecutableFolder().empty());
    EXPECT_EQ(AssetFolder::Root(), MIZZARA_ASSET_DIR);
    EXPECT_EQ(AssetPaths::LevelFile(1, 7), std::string(MIZZARA_ASSET_DIR) + "/levels/ep1/level07.tmj");
}

} // namespace
} // namespace mz::test
