// A scene's pictures are rasterised side by side on several threads before its first frame: each
// must come out exactly as when rasterised alone, and a picture that cannot be read must be left
// for the game's thread to report, not reported from a helper thread. Handed over one by one,
// each comes once and on the game's thread, which makes its texture.
#include <filesystem>
#include <thread>

#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "platform/render/SvgLibrary.h"

namespace mz::test {

using RasteriseManyTest = EngineFixture;

TEST_F(RasteriseManyTest, SideBySideEqualsOneByOneAndLeavesFailuresUnreported) {
    const std::filesystem::path folder = std::string(MIZZARA_ASSET_DIR) + "/art";
    SvgLibrary::SetArtFolder(folder.string());
    std::vector<SvgLibrary::Raster> wanted;
    int n = 0;
    for (const auto& file : std::filesystem::directory_iterator(folder)) {
        if (file.path().extension() != ".svg" || n++ >= 24) continue;
        // Two sizes of each picture: one thread draws both with the picture's one handle.
        wanted.push_back({file.path().stem().string(), 64 + n, 48, {}, false});
        wanted.push_back({file.path().stem().string(), 130, 90 + n, {}, false});
    }
    wanted.push_back({"no_such_picture", 64, 64, {}, false});
    const std::thread::id caller = std::this_thread::get_id();
    const std::vector<SvgLibrary::Raster> made = SvgLibrary::RasteriseMany(wanted);
    ASSERT_EQ(made.size(), wanted.size());
    for (const SvgLibrary::Raster& r : made) {
        if (r.name == "no_such_picture") {
            EXPECT_FALSE(r.ok);
            continue;
        }
        std::vector<std::uint32_t> alone;
        ASSERT_TRUE(SvgLibrary::Rasterise(r.name, r.width, r.height, alone)) << r.name;
        EXPECT_TRUE(r.ok) << r.name;
        EXPECT_EQ(r.argb, alone) << r.name << " " << r.width << "x" << r.height;
    }
    // The missing picture was read, and reported once, on this thread.
    EXPECT_TRUE(Logged(LogLevel::Warning, "Sprite 'no_such_picture' is missing: " + (folder / "no_such_picture.svg").string()));

    // Handed over one by one as they are made: each exactly once, on this thread (which makes
    // textures of them), the same pixels as above.
    std::vector<int> handed(wanted.size(), 0);
    SvgLibrary::RasteriseMany(wanted, [&](std::size_t i, SvgLibrary::Raster& r) {
        ASSERT_LT(i, made.size());
        ++handed[i];
        EXPECT_EQ(std::this_thread::get_id(), caller);
        EXPECT_EQ(r.ok, made[i].ok) << r.name;
        EXPECT_EQ(r.argb, made[i].argb) << r.name;
    });
    for (std::size_t i = 0; i < handed.size(); ++i) EXPECT_EQ(handed[i], 1) << wanted[i].name;
}

} // namespace mz::test
