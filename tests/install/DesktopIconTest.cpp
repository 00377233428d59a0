// The menu icon is drawn by the same SVG rules as the game's art: square, readable by librsvg,
// and at the small sizes of a menu or a dock it fills its square with an opaque badge, not a
// speck in a transparent corner.
#include <filesystem>

#include "EngineFixture.h"
#include "platform/render/SvgLibrary.h"

namespace mz::test {
namespace {

using DesktopIconTest = EngineFixture;

TEST_F(DesktopIconTest, DrawsAsAFullBadgeAtMenuSizes) {
    const std::filesystem::path folder = std::filesystem::path(MIZZARA_ASSET_DIR).parent_path() / "packaging";
    SvgLibrary::SetArtFolder(folder.string());
    const auto size = SvgLibrary::Size("com.mizzara.game");
    ASSERT_TRUE(size.has_value());
    EXPECT_EQ(size->x, size->y) << "icons are square";
    for (int pixels : {16, 24, 48, 256}) {
        std::vector<std::uint32_t> argb;
        ASSERT_TRUE(SvgLibrary::Rasterise("com.mizzara.game", pixels, pixels, argb)) << pixels;
        int covered = 0;
        for (std::uint32_t p : argb) covered += (p >> 24) >= 0x80;
        // A disc filling the square covers pi/4 of it, less the soft edge at small sizes.
        EXPECT_GT(covered, pixels * pixels * 6 / 10) << pixels << " px";
        EXPECT_EQ(argb[static_cast<std::size_t>(pixels / 2 * pixels + pixels / 2)] >> 24, 0xFFu) << "centre at " << pixels << " px";
    }
    for (const LogEntry& entry : Log::Captured()) EXPECT_NE(entry.level, LogLevel::Warning) << entry.text;
    SvgLibrary::SetArtFolder(std::string(MIZZARA_ASSET_DIR) + "/art");
}

} // namespace
} // namespace mz::test
