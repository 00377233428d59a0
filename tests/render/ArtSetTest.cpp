// Every picture of the game's art set draws, upright and turned, with visible pixels and no
// warning: a picture that librsvg refuses would leave a hole in a scene and flood the log.
#include <filesystem>

#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "platform/render/SvgLibrary.h"

namespace mz::test {

using ArtSetTest = EngineFixture;

TEST_F(ArtSetTest, EveryPictureDrawsUprightAndTurned) {
    const std::filesystem::path folder = std::string(MIZZARA_ASSET_DIR) + "/art";
    SvgLibrary::SetArtFolder(folder.string());
    int pictures = 0;
    for (const auto& file : std::filesystem::directory_iterator(folder)) {
        if (file.path().extension() != ".svg") continue;
        const std::string name = file.path().stem().string();
        ++pictures;
        std::vector<std::uint32_t> pixels;
        ASSERT_TRUE(SvgLibrary::Rasterise(name, 48, 48, pixels)) << name;
        auto visible = [&pixels] {
            int n = 0;
            for (std::uint32_t p : pixels) n += (p >> 24) > 0;
            return n;
        };
        EXPECT_GT(visible(), 0) << name << " upright";
        int w = 0, h = 0;
        ASSERT_TRUE(SvgLibrary::RasteriseTurned(name, 48, 32, 30.0f, true, false, pixels, w, h)) << name;
        EXPECT_EQ(pixels.size(), static_cast<std::size_t>(w) * h);
        EXPECT_GT(visible(), 0) << name << " turned";
    }
    EXPECT_GT(pictures, 100);
    for (const LogEntry& entry : Log::Captured()) EXPECT_NE(entry.level, LogLevel::Warning) << entry.text;
}

TEST_F(ArtSetTest, TurnedCopiesDrawAtEveryAngle) {
    // The menu's turning wheel is cached in 2 degree steps; a copy librsvg refused at some angles
    // left the wheel blinking out and the log flooded.
    SvgLibrary::SetArtFolder(std::string(MIZZARA_ASSET_DIR) + "/art");
    std::vector<std::uint32_t> pixels;
    int w = 0, h = 0;
    for (int angle = 0; angle < 360; angle += 2)
        EXPECT_TRUE(SvgLibrary::RasteriseTurned("tube_opener", 115, 115, static_cast<float>(angle), false, false, pixels, w, h))
            << angle << " degrees";
    for (const LogEntry& entry : Log::Captured()) EXPECT_NE(entry.level, LogLevel::Warning) << entry.text;
}

} // namespace mz::test
