// The graphics card losing its pictures. SDL tells the game that the render targets lost what was
// drawn into them (SDL_RENDER_TARGETS_RESET: Direct3D on a resize, fullscreen or a locked screen)
// or that the device was reset and every texture went with it (SDL_RENDER_DEVICE_RESET: a lost
// Direct3D device, a mobile GL stack back from the background). A level is paused (the panel over
// the blurred level, a switch flipped on it, so frames are drawn from what the card holds), the
// event is pushed through SDL's queue, and the next frame must be drawn from nothing held and be
// the very frame drawn whole, and after a device reset the very frame a fresh window draws, with
// the caches emptied. The window drawn in software holds nothing on a card: it takes both events
// without letting anything go.
//
// This needs a real window on OpenGL (Mesa's, drawn on the processor here): each test runs again
// in this program under a virtual X display, where the window is opened.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "XvfbRun.h"
#include "platform/audio/AudioBackend.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/automation/ScriptRunner.h"
#include "platform/core/ProcessFlags.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "platform/render/SpriteCache.h"
#include "platform/render/TextCache.h"
#include "platform/render/Window.h"
#include "platform/storage/Files.h"
#include "platform/storage/Settings.h"
#include "scenes/SceneList.h"

namespace mz::test {
namespace {

// Set in the copy of this program run under the virtual display.
constexpr const char* kOnDisplay = "MIZZARA_TEST_ON_VIRTUAL_DISPLAY";

std::string ThisProgram() {
    char path[PATH_MAX] = {};
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    return n > 0 ? std::string(path, static_cast<std::size_t>(n)) : std::string();
}

// Loss messages logged at info level.
int LossesLogged() {
    int n = 0;
    for (const LogEntry& e : Log::Captured())
        if (e.level == LogLevel::Info && e.text.find("The graphics card") != std::string::npos) ++n;
    return n;
}

// Pixels that differ between two pictures of the same size (all of them when the sizes differ).
std::size_t Differing(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    if (a.size() != b.size()) return std::max(a.size(), b.size()) / 3;
    std::size_t n = 0;
    for (std::size_t i = 0; i + 2 < a.size(); i += 3) n += a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2];
    return n;
}

// Frames drawn from what the renderer held: not drawn, drawn in part, or from the kept beginning.
long DrawnFromHeld(const Renderer& r) { return r.UnchangedFrames() + r.PatchedFrames() + r.KeptReuses(); }

class GraphicsResetTest : public EngineFixture, public ::testing::WithParamInterface<WindowDrawing> {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        onDisplay = std::getenv(kOnDisplay) != nullptr;
        if (onDisplay) {
            // Every test program starts on SDL's dummy video driver; this one opens its window on
            // the virtual display.
            unsetenv("SDL_VIDEODRIVER");
            savedData = Files::DataPath();
            savedCache = Files::CachePath();
            Files::SetDataPath(temp->Str() + "/data");
            Files::SetCachePath(temp->Str() + "/cache");
            Settings::Load();
            AudioBackend::Install(std::make_unique<NullAudioBackend>());
            ProcessFlags::ResetToStart();
            E().SetSceneList(GameSceneList());
        } else if (!HaveXvfb()) {
            GTEST_SKIP() << "xvfb-run is not installed";
        }
    }
    void TearDown() override {
        if (onDisplay) {
            E().SetRenderer(nullptr);
            window.reset();
            Files::SetDataPath(savedData);
            Files::SetCachePath(savedCache);
            Settings::Load();
            ProcessFlags::ResetToStart();
            Screen::width = 540;
            Screen::height = 960;
        }
        EngineFixture::TearDown();
    }

    // Not on the virtual display yet: this test is run there, in a copy of this program. True
    // when it was (the caller returns then).
    bool RanUnderXvfb() {
        if (onDisplay) return false;
        UseWindowedGame();
        const ::testing::TestInfo* me = ::testing::UnitTest::GetInstance()->current_test_info();
        const std::string filter = std::string("--gtest_filter=") + me->test_suite_name() + "." + me->name();
        setenv(kOnDisplay, "1", 1);
        int status = kXvfbRunTrouble;
        for (int attempt = 0; attempt < kXvfbRunAttempts && status == kXvfbRunTrouble; ++attempt)
            status = RunProgram({"xvfb-run", "-a", "-s", "-screen 0 1280x1024x24", ThisProgram(), filter});
        unsetenv(kOnDisplay);
        EXPECT_EQ(status, 0) << "the test under the virtual display (its output is above)";
        return true;
    }

    std::unique_ptr<Window> OpenWindow() {
        Window::Options options;
        options.drawing = GetParam();
        auto opened = std::make_unique<Window>(options);
        EXPECT_TRUE(opened->IsOpen());
        if (opened->IsOpen()) {
            EXPECT_EQ(opened->GetRenderer()->OnCard(), GetParam() == WindowDrawing::Card);
        }
        return opened;
    }

    // Frames as the game runs them: the window's events read, then the frame.
    void Run(const std::vector<std::string>& lines) {
        ScriptRunner runner(E(), 60, {[this] {
                                          window->PumpEvents();
                                          E().Frame(1.0 / 60.0);
                                      },
                                      nullptr});
        if (auto err = runner.Run(lines)) ADD_FAILURE() << "script line " << err->line << ": " << err->message;
    }

    // The level paused, then a switch on the panel flipped: frames drawn in part from the held one.
    void PauseTheLevelAndFlipASwitch() {
        ASSERT_TRUE(E().LoadSceneNow("EP1Level1"));
        Run({"frames 1", "wait 0.5", "click PlayStart", "wait 1.5", "key back", "wait 1.5"});
        FlipASwitch();
    }
    void FlipASwitch() {
        Renderer& r = *window->GetRenderer();
        const long held = DrawnFromHeld(r);
        Run({"click Toggle_Music", "wait 1"});
        EXPECT_GT(DrawnFromHeld(r) - held, 30) << "the frames were drawn from what the renderer held";
        // Nothing is under way on the picture workers: what the caches hold is all there is.
        r.Sprites().FinishPreparing();
        Run({"frames 2"});
    }

    // SDL's event, twice, through its queue as a driver sends it.
    void Push(SDL_EventType type) {
        for (int i = 0; i < 2; ++i) {
            SDL_Event e{};
            e.type = type;
            ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        }
        window->PumpEvents();
    }

    // The frame the state in hand makes, drawn whole by this renderer.
    std::vector<std::uint8_t> DrawnWhole(Renderer& r) {
        r.SetPartialFrames(false);
        r.Render(E());
        std::vector<std::uint8_t> whole = r.ReadPixels();
        r.SetPartialFrames(true);
        return whole;
    }

    bool onDisplay = false;
    std::unique_ptr<Window> window;
    std::string savedData, savedCache;
};

INSTANTIATE_TEST_SUITE_P(Drawing, GraphicsResetTest, ::testing::Values(WindowDrawing::Card, WindowDrawing::Software),
                         [](const ::testing::TestParamInfo<WindowDrawing>& info) { return std::string(WindowDrawingName(info.param)); });

TEST_P(GraphicsResetTest, TheNextFrameIsDrawnWholeFromNothingTheCardLost) {
    if (RanUnderXvfb()) return;
    window = OpenWindow();
    ASSERT_TRUE(window->IsOpen());
    E().SetRenderer(window->GetRenderer());
    PauseTheLevelAndFlipASwitch();
    Renderer& r = *window->GetRenderer();
    const bool card = r.OnCard();
    const long long wholeWindow = static_cast<long long>(r.Width()) * r.Height();

    // The render targets lost what was drawn into them.
    const std::size_t sprites = r.Sprites().Count(), texts = r.Texts().Count();
    Push(SDL_RENDER_TARGETS_RESET);
    EXPECT_EQ(LossesLogged(), card ? 1 : 0) << "said once";
    EXPECT_EQ(r.Texts().Count(), texts) << "uploaded pictures are not render targets";
    if (!card) {
        EXPECT_EQ(r.Sprites().Count(), sprites) << "in software nothing is let go";
    }
    long held = DrawnFromHeld(r);
    long shrinks = r.CardShrinks();
    r.Render(E());
    const std::vector<std::uint8_t> afterTargets = r.ReadPixels();
    if (card) {
        EXPECT_EQ(DrawnFromHeld(r), held) << "nothing held on the card is drawn from";
        EXPECT_EQ(r.CardShrinks(), shrinks + 1) << "the blurred level behind the panel is made again";
    } else {
        EXPECT_EQ(r.LastPresentedPixels(), wholeWindow) << "the window is handed all of the frame";
    }
    EXPECT_EQ(Differing(afterTargets, DrawnWhole(r)), 0u) << "the frame after the loss is the frame drawn whole";

    // The device was reset: every texture went with it.
    Log::ClearCaptured();
    FlipASwitch();
    SDL_Renderer* before = SDL_GetRenderer(window->Handle());
    const std::size_t spritesHeld = r.Sprites().Count(), textsHeld = r.Texts().Count();
    ASSERT_GT(spritesHeld, 0u);
    ASSERT_GT(textsHeld, 0u);
    Push(SDL_RENDER_DEVICE_RESET);
    EXPECT_EQ(LossesLogged(), card ? 1 : 0) << "said once";
    if (card) {
        EXPECT_EQ(r.Sprites().Count(), 0u) << "the pictures' cache let go of every texture";
        EXPECT_EQ(r.Texts().Count(), 0u) << "the texts' cache let go of every texture";
        EXPECT_EQ(r.Sprites().Bytes(), 0u);
        EXPECT_EQ(r.Texts().Bytes(), 0u);
        ASSERT_NE(SDL_GetRenderer(window->Handle()), nullptr) << "the window has SDL's renderer made again";
    } else {
        EXPECT_EQ(r.Sprites().Count(), spritesHeld);
        EXPECT_EQ(r.Texts().Count(), textsHeld);
        EXPECT_EQ(SDL_GetRenderer(window->Handle()), before) << "the renderer drawing in software is kept";
    }
    held = DrawnFromHeld(r);
    shrinks = r.CardShrinks();
    r.Render(E());
    const std::vector<std::uint8_t> afterDevice = r.ReadPixels();
    if (card) {
        EXPECT_EQ(DrawnFromHeld(r), held) << "nothing held is drawn from";
        EXPECT_EQ(r.CardShrinks(), shrinks + 1);
        EXPECT_GT(r.Sprites().Count(), 0u) << "the frame's pictures are made again";
        EXPECT_GT(r.Texts().Count(), 0u);
        // The very frame a fresh window beside it draws of the same state.
        std::unique_ptr<Window> fresh = OpenWindow();
        ASSERT_TRUE(fresh->IsOpen());
        E().SetRenderer(fresh->GetRenderer());
        fresh->GetRenderer()->Render(E());
        EXPECT_EQ(Differing(afterDevice, fresh->GetRenderer()->ReadPixels()), 0u) << "the frame after the reset is a fresh window's frame";
        E().SetRenderer(nullptr);
        fresh.reset();
        E().SetRenderer(&r);
    } else {
        EXPECT_EQ(r.LastPresentedPixels(), wholeWindow);
        EXPECT_EQ(Differing(afterDevice, DrawnWhole(r)), 0u) << "the frame after the reset is the frame drawn whole";
    }
    // And the frames after go on being drawn in part, right.
    FlipASwitch();
    EXPECT_EQ(Differing(r.ReadPixels(), DrawnWhole(r)), 0u) << "a frame drawn in part after the reset is the frame drawn whole";
}

} // namespace
} // namespace mz::test
