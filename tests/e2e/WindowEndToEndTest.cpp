// The real window build under a virtual X display: a script clicks a control and takes a
// screenshot, which must be window-sized and not blank; a bad script line exits 2.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "XvfbRun.h"

namespace mz::test {
namespace {

// Each test writes a script file into its own temporary folder, starts the game binary with it
// under a virtual display, and judges the run from outside, by its exit status and the picture
// left on disk. The script, the game's data and its cache share that folder.
class WindowEndToEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
        UseWindowedGame();
    }
    std::string Script(const std::vector<std::string>& lines) {
        std::string path = dir.Str() + "/script.txt";
        std::ofstream out(path);
        // The stream closes when the function returns, so the whole script is on disk before the
        // game is started with its path.
        for (const auto& l : lines) out << l << "\n";
        return path;
    }
    // The game's exit status under a virtual display.
    int RunWindowed(const std::string& script, const std::string& size = "540x960") {
        // The 1280x1024 screen is larger than the default 540x960 window, so the window fits. When
        // xvfb-run is run again, the new run finds the data and cache folders of the one before.
        return RunUnderXvfb("-screen 0 1280x1024x24", {"--data-dir", dir.Str() + "/data", "--cache-dir", dir.Str() + "/cache",
                                                       "--scene", "EP1Level1", "--size", size, "--script", script});
    }
    TempDir dir;
};

TEST_F(WindowEndToEndTest, AScriptClicksAndTakesAWindowSizedScreenshot) {
    std::string shot = dir.Str() + "/shot.png";
    ASSERT_EQ(RunWindowed(Script({"wait 0.5", "click PlayStart", "wait 1", "screenshot " + shot})), 0);

    SDL_Surface* loaded = IMG_Load(shot.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    EXPECT_EQ(loaded->w, 540);
    EXPECT_EQ(loaded->h, 960);
    // Checked before the conversion below, which would give 3 bytes a pixel whatever the file
    // held.
    EXPECT_EQ(loaded->format->BytesPerPixel, 3) << "a 24-bit RGB picture";
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB24, 0);
    ASSERT_NE(rgb, nullptr);
    std::set<unsigned> colours;
    const auto* pixels = static_cast<const unsigned char*>(rgb->pixels);
    // Every eighth pixel both ways is enough: 68 columns by 120 rows, 8160 samples. Rows are
    // stepped by pitch, as a surface may pad them.
    for (int y = 0; y < rgb->h; y += 8)
        for (int x = 0; x < rgb->w; x += 8) {
            const unsigned char* p = pixels + y * rgb->pitch + x * 3;
            colours.insert((unsigned(p[0]) << 16) | (unsigned(p[1]) << 8) | p[2]);
        }
    EXPECT_GT(colours.size(), 50u) << "the picture shows the level, not a blank screen";
    SDL_FreeSurface(rgb);
    SDL_FreeSurface(loaded);
}

TEST_F(WindowEndToEndTest, ABadScriptLineExitsWithTwo) {
    EXPECT_EQ(RunWindowed(Script({"wait 0.1", "click NoSuchControl"})), 2);
    EXPECT_EQ(RunWindowed(Script({"fly away"})), 2);
}

} // namespace
} // namespace mz::test
