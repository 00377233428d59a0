// What the X screen shows is the frame the game drew: the real window build plays a level under a
// virtual display whose screen is exactly the window's size, pauses it, and while the game waits
// on a still frame the screen's pixels (kept by the X server in a file) must equal the game's own
// screenshot pixel for pixel, drawing on the graphics card and in software. A changed part of a
// frame never handed to the window would leave stale pixels on the screen and no screenshot
// would show them.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "EngineFixture.h"
#include "XvfbRun.h"

namespace mz::test {
namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;

// A picture as 0xRRGGBB values, row by row.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> rgb;
};

// A PNG the game wrote; false while it is missing or not whole yet.
bool LoadPng(const std::string& path, Picture& out) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) return false;
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB24, 0);
    SDL_FreeSurface(loaded);
    if (!rgb) return false;
    out.width = rgb->w;
    out.height = rgb->h;
    out.rgb.resize(static_cast<std::size_t>(rgb->w) * rgb->h);
    const auto* pixels = static_cast<const std::uint8_t*>(rgb->pixels);
    for (int y = 0; y < rgb->h; ++y)
        for (int x = 0; x < rgb->w; ++x) {
            const std::uint8_t* p = pixels + static_cast<std::size_t>(y) * rgb->pitch + x * 3;
            out.rgb[static_cast<std::size_t>(y) * rgb->w + x] = (std::uint32_t(p[0]) << 16) | (std::uint32_t(p[1]) << 8) | p[2];
        }
    SDL_FreeSurface(rgb);
    return true;
}

// The X server's screen as it keeps it in an XWD file (Xvfb -fbdir): a big-endian header of
// CARD32 fields, the colour map, then the pixels in the header's byte order, each channel found
// by its mask. False with `why` when the file is not a 32-bit true-colour picture.
bool LoadXwd(const std::string& path, Picture& out, std::string& why) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto card32 = [&](std::size_t index) {
        const std::uint8_t* p = bytes.data() + index * 4;
        return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
    };
    if (bytes.size() < 100) {
        why = "no screen file (" + std::to_string(bytes.size()) + " bytes)";
        return false;
    }
    const std::uint32_t headerSize = card32(0), width = card32(4), height = card32(5), byteOrder = card32(7), bitsPerPixel = card32(11),
                        bytesPerLine = card32(12), redMask = card32(14), greenMask = card32(15), blueMask = card32(16), colours = card32(19);
    if (bitsPerPixel != 32 || width == 0 || height == 0 || bytesPerLine < width * 4) {
        why = "the screen is not 32 bits a pixel (" + std::to_string(bitsPerPixel) + ")";
        return false;
    }
    const std::size_t start = std::size_t(headerSize) + std::size_t(colours) * 12;
    if (bytes.size() < start + std::size_t(bytesPerLine) * height) {
        why = "the screen file is shorter than its pixels";
        return false;
    }
    // A mask's channel as 8 bits: shifted down to its lowest set bit.
    auto channel = [](std::uint32_t value, std::uint32_t mask) {
        if (mask == 0) return 0u;
        while (!(mask & 1u)) {
            mask >>= 1;
            value >>= 1;
        }
        return value & mask & 0xFFu;
    };
    out.width = static_cast<int>(width);
    out.height = static_cast<int>(height);
    out.rgb.resize(std::size_t(width) * height);
    for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < width; ++x) {
            const std::uint8_t* p = bytes.data() + start + std::size_t(y) * bytesPerLine + x * 4;
            const std::uint32_t value = byteOrder == 0 ? (std::uint32_t(p[3]) << 24) | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[1]) << 8) | p[0]
                                                       : (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
            out.rgb[std::size_t(y) * width + x] = (channel(value, redMask) << 16) | (channel(value, greenMask) << 8) | channel(value, blueMask);
        }
    return true;
}

std::string Hex(std::uint32_t rgb) {
    std::ostringstream s;
    s << "#" << std::hex;
    s.width(6);
    s.fill('0');
    s << rgb;
    return s.str();
}

// Empty when the screen shows the frame; else where and how it differs.
std::string Difference(const Picture& screen, const Picture& frame) {
    if (screen.width != frame.width || screen.height != frame.height)
        return "the screen is " + std::to_string(screen.width) + "x" + std::to_string(screen.height) + ", the frame " +
               std::to_string(frame.width) + "x" + std::to_string(frame.height);
    long count = 0;
    int x0 = frame.width, y0 = frame.height, x1 = -1, y1 = -1;
    std::string first;
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x) {
            const std::size_t i = std::size_t(y) * frame.width + x;
            if (screen.rgb[i] == frame.rgb[i]) continue;
            if (count++ == 0)
                first = "at " + std::to_string(x) + "," + std::to_string(y) + " the screen shows " + Hex(screen.rgb[i]) + " for the frame's " +
                        Hex(frame.rgb[i]);
            x0 = std::min(x0, x);
            y0 = std::min(y0, y);
            x1 = std::max(x1, x);
            y1 = std::max(y1, y);
        }
    if (count == 0) return "";
    return std::to_string(count) + " pixels differ, in the box " + std::to_string(x0) + "," + std::to_string(y0) + " to " +
           std::to_string(x1) + "," + std::to_string(y1) + " (inclusive); " + first;
}

// A picture as a PNG, to look at after a failure.
void SavePng(const Picture& picture, const std::string& path) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, picture.width, picture.height, 24, SDL_PIXELFORMAT_RGB24);
    if (!s) return;
    auto* pixels = static_cast<std::uint8_t*>(s->pixels);
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            const std::uint32_t v = picture.rgb[std::size_t(y) * picture.width + x];
            std::uint8_t* p = pixels + std::size_t(y) * s->pitch + x * 3;
            p[0] = std::uint8_t(v >> 16);
            p[1] = std::uint8_t(v >> 8);
            p[2] = std::uint8_t(v);
        }
    IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
}

// One way of drawing the window and how the script ends before the frame is compared.
struct ScreenCase {
    const char* name;
    const char* renderer;
    std::vector<std::string> ending;
};

// Named in test listings by the case's name.
void PrintTo(const ScreenCase& c, std::ostream* out) { *out << c.name; }

// What one play of the script under the virtual display gave.
struct Play {
    int status = -1;           // xvfb-run's exit status: the game's, or its own trouble
    bool shotTaken = false;    // the screenshot of the still frame was written
    bool still = false;        // the screenshot taken just before quitting is the same picture
    bool screenRead = false;   // the screen was read while the window was still up
    bool matched = false;      // a read of the screen showed the screenshot's frame
    Picture shot;
    Picture screen;            // the last read of the screen
    std::string difference;    // how that read differed from the screenshot
};

class ScreenShowsTheFrameTest : public ::testing::TestWithParam<ScreenCase> {
protected:
    void SetUp() override {
        if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
        UseWindowedGame();
    }

    // The level is played (its moving pieces drawn again only where they changed) and paused: the
    // pause panel slides in over the blurred world. Then the case's ending, a still frame, its
    // screenshot, and a wait long enough for the screen to be read before a second screenshot and
    // quitting.
    std::string Script(const std::string& folder, const ScreenCase& c) {
        std::vector<std::string> lines{"wait 0.5", "click PlayStart", "wait 1.5", "key back", "wait 1.5"};
        lines.insert(lines.end(), c.ending.begin(), c.ending.end());
        lines.insert(lines.end(), {"screenshot " + folder + "/shot.png", "wait 4", "screenshot " + folder + "/last.png", "quit"});
        const std::string path = folder + "/script.txt";
        std::ofstream out(path);
        for (const auto& l : lines) out << l << "\n";
        return path;
    }

    Play PlayOnce(const ScreenCase& c, int attempt) {
        namespace fs = std::filesystem;
        using Clock = std::chrono::steady_clock;
        const std::string folder = dir.Str() + "/run" + std::to_string(attempt);
        const std::string screenFolder = folder + "/screen";
        fs::create_directories(screenFolder);
        const std::string script = Script(folder, c);
        const std::string shotPath = folder + "/shot.png", lastPath = folder + "/last.png";
        // The screen exactly the window's size, and no window manager: the window lies over the
        // whole screen at 0,0, so the whole screen is compared with the whole frame.
        const pid_t pid = StartProgram(GameUnderXvfb("-screen 0 " + std::to_string(kWidth) + "x" + std::to_string(kHeight) + "x24 -fbdir " + screenFolder,
                                                     {"--renderer", c.renderer, "--data-dir", folder + "/data", "--cache-dir", folder + "/cache",
                                                      "--scene", "EP1Level1", "--size", std::to_string(kWidth) + "x" + std::to_string(kHeight),
                                                      "--script", script}));
        Play play;
        if (pid < 0) return play;
        auto pause = [](int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); };
        bool ended = false;
        // Bounded waits, so a stuck game fails the test instead of hanging it.
        const Clock::time_point shotDeadline = Clock::now() + std::chrono::seconds(20);
        while (!(ended = ProgramEnded(pid, play.status)) && Clock::now() < shotDeadline) {
            if (fs::exists(shotPath)) {
                pause(300); // the file may still be being written
                if (LoadPng(shotPath, play.shot)) break;
            }
            pause(100);
        }
        play.shotTaken = !play.shot.rgb.empty();
        if (play.shotTaken) {
            // The screen is read until it shows the frame or the game is about to quit: a read
            // counts only when the last screenshot did not exist yet once it was done, so the
            // window was still up while it was read.
            const Clock::time_point readDeadline = Clock::now() + std::chrono::seconds(10);
            while (!ended && !play.matched && Clock::now() < readDeadline) {
                Picture screen;
                std::string why;
                const bool read = LoadXwd(screenFolder + "/Xvfb_screen0", screen, why);
                if (fs::exists(lastPath)) break;
                play.screenRead = true;
                play.screen = screen;
                play.difference = read ? Difference(screen, play.shot) : why;
                play.matched = play.difference.empty();
                if (!play.matched) pause(200);
                ended = ProgramEnded(pid, play.status);
            }
        }
        if (!ended) play.status = WaitForProgram(pid);
        Picture last;
        play.still = play.shotTaken && LoadPng(lastPath, last) && last.rgb == play.shot.rgb;
        return play;
    }

    TempDir dir;
};

TEST_P(ScreenShowsTheFrameTest, TheScreenShowsTheStillFrameTheGameDrew) {
    const ScreenCase& c = GetParam();
    Play play;
    // A run is made again when xvfb-run has trouble of its own, or when the machine was too busy
    // for the check to happen: the frame did not come to rest before the screenshot, or the
    // screen was not read before the game quit.
    for (int attempt = 0; attempt < kXvfbRunAttempts; ++attempt) {
        play = PlayOnce(c, attempt);
        if (play.status == kXvfbRunTrouble) continue;
        if (play.status == 0 && (!play.still || !play.screenRead)) continue;
        break;
    }
    ASSERT_EQ(play.status, 0) << "the game's run under the virtual display";
    ASSERT_TRUE(play.shotTaken) << "no screenshot";
    ASSERT_EQ(play.shot.width, kWidth);
    ASSERT_EQ(play.shot.height, kHeight);
    ASSERT_TRUE(play.still) << "the frame kept changing after the screenshot";
    ASSERT_TRUE(play.screenRead) << "the screen was never read while the window was up";
    if (!play.matched) {
        const std::string saved = ::testing::TempDir() + "mizzara-screen-" + c.name + ".png";
        SavePng(play.screen, saved);
        ADD_FAILURE() << "the screen does not show the frame the game drew: " << play.difference << " (the screen is in " << saved << ")";
    }
}

// The pause panel as it came to rest; and, in software, a frame changed in one small box (a switch
// flipped) after frames that changed nothing, the last change before the comparison.
INSTANTIATE_TEST_SUITE_P(Drawing, ScreenShowsTheFrameTest,
                         ::testing::Values(ScreenCase{"SoftwarePausePanel", "software", {}},
                                           ScreenCase{"CardPausePanel", "card", {}},
                                           ScreenCase{"SoftwareSwitchFlipped", "software", {"click Toggle_Music", "wait 1"}}),
                         [](const ::testing::TestParamInfo<ScreenCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace mz::test
