// The window driver turns SDL's events into the game's input, and draws on the graphics card or
// in software into the window's own pixels (SDL's dummy video driver stands in for a display; it
// has no card, so there the card's way of drawing runs on SDL's software renderer).
#include <SDL.h>

#include <algorithm>
#include <cstdlib>

#include "EngineFixture.h"
#include "core/display/BlurController.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Screen.h"
#include "platform/render/Window.h"

namespace mz::test {
namespace {

class WindowTest : public EngineFixture {
protected:
    // How the fixture's window draws.
    virtual WindowDrawing Drawing() const { return WindowDrawing::Auto; }
    void SetUp() override {
        EngineFixture::SetUp();
        Window::Options options;
        options.drawing = Drawing();
        window = std::make_unique<Window>(options);
        if (!window->IsOpen()) GTEST_SKIP() << "no video driver";
    }
    void TearDown() override {
        window.reset();
        Window::onFocusLost.Clear();
        Window::onFocusGained.Clear();
        Screen::width = 540;
        Screen::height = 960;
        EngineFixture::TearDown();
    }
    static SDL_Event Key(SDL_Scancode code) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.scancode = code;
        e.key.keysym.sym = SDL_GetKeyFromScancode(code);
        return e;
    }
    static SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        e.button.which = which;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        return e;
    }
    static SDL_Event WindowEvent(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        return e;
    }
    std::unique_ptr<Window> window;
};

// A window drawn on the graphics card.
class CardWindowTest : public WindowTest {
protected:
    WindowDrawing Drawing() const override { return WindowDrawing::Card; }
};

// Either way of drawing a window.
class DrawnWindowTest : public WindowTest, public ::testing::WithParamInterface<WindowDrawing> {
protected:
    WindowDrawing Drawing() const override { return GetParam(); }
};

INSTANTIATE_TEST_SUITE_P(CardAndSoftware, DrawnWindowTest, ::testing::Values(WindowDrawing::Card, WindowDrawing::Software),
                         [](const ::testing::TestParamInfo<WindowDrawing>& info) { return std::string(WindowDrawingName(info.param)); });

// Builds a camera and a crate, with a small virus that the test moves.
GameObject* CrateAndVirus(Engine& engine, bool withBlur) {
    GameObject* cam = engine.CreateObject("Main Camera");
    cam->tag = "MainCamera";
    auto* camera = cam->AddComponent<Camera>();
    camera->orthographicSize = 5.0f;
    if (withBlur) cam->AddComponent<BlurController>();
    engine.CreateObject("crate")->AddComponent<SpriteRenderer>("crate", Vec2{3.0f, 3.0f});
    GameObject* virus = engine.CreateObject("virus");
    virus->AddComponent<SpriteRenderer>("virus", Vec2{1.0f, 1.0f});
    return virus;
}

TEST_F(CardWindowTest, BlurShrunkOnTheCardMatchesTheBlurInMemory) {
    GameObject* cam = E().CreateObject("Main Camera");
    cam->tag = "MainCamera";
    auto* camera = cam->AddComponent<Camera>();
    camera->orthographicSize = 5.0f;
    camera->backgroundColor = {0, 0, 0, 255};
    cam->AddComponent<BlurController>();
    E().CreateObject("crate")->AddComponent<SpriteRenderer>("crate", Vec2{3.0f, 3.0f});
    E().CreateObject("virus")->transform.SetPosition({1.5f, 2.0f});
    E().Objects().back()->AddComponent<SpriteRenderer>("virus", Vec2{2.0f, 2.0f});

    Renderer* windowed = window->GetRenderer();
    E().SetRenderer(windowed);
    Frames(1);
    EXPECT_EQ(windowed->CardShrinks(), 1) << "the window shrinks on the card and reads back a quarter";
    const std::vector<std::uint8_t> onCard = windowed->ReadPixels();

    auto inMemory = Renderer::CreateHeadless(windowed->Width(), windowed->Height());
    E().SetRenderer(inMemory.get());
    Frames(1);
    EXPECT_EQ(inMemory->CardShrinks(), 0);
    const std::vector<std::uint8_t> reference = inMemory->ReadPixels();
    E().SetRenderer(nullptr);

    ASSERT_EQ(onCard.size(), reference.size());
    long total = 0;
    int worst = 0;
    for (std::size_t i = 0; i < onCard.size(); ++i) {
        const int d = std::abs(int{onCard[i]} - int{reference[i]});
        total += d;
        worst = std::max(worst, d);
    }
    // The card rounds each halving to whole levels; the pictures agree but for that.
    EXPECT_LE(worst, 6);
    EXPECT_LT(static_cast<double>(total) / static_cast<double>(onCard.size()), 1.0);

    // And it is a blur: the sharp picture is far from it.
    cam->GetComponent<BlurController>()->SetEnabled(false);
    E().SetRenderer(windowed);
    Frames(1);
    const std::vector<std::uint8_t> sharp = windowed->ReadPixels();
    E().SetRenderer(nullptr);
    int sharpWorst = 0;
    for (std::size_t i = 0; i < sharp.size(); ++i) sharpWorst = std::max(sharpWorst, std::abs(int{sharp[i]} - int{onCard[i]}));
    EXPECT_GT(sharpWorst, 60);
}

TEST_P(DrawnWindowTest, AFrameDrawnInPartIsTheWholeFrame) {
    // The frame picture (on the card, or the window's own pixels) is kept between frames and
    // drawn again in part.
    GameObject* cam = E().CreateObject("Main Camera");
    cam->tag = "MainCamera";
    auto* camera = cam->AddComponent<Camera>();
    camera->orthographicSize = 5.0f;
    auto* blur = cam->AddComponent<BlurController>();
    E().CreateObject("crate")->AddComponent<SpriteRenderer>("crate", Vec2{3.0f, 3.0f});
    GameObject* virus = E().CreateObject("virus");
    virus->AddComponent<SpriteRenderer>("virus", Vec2{1.0f, 1.0f});
    Renderer* windowed = window->GetRenderer();
    E().SetRenderer(windowed);
    for (const bool blurred : {false, true}) {
        SCOPED_TRACE(blurred ? "behind the blur" : "sharp");
        blur->SetEnabled(blurred);
        Frames(10);
        const long patched = windowed->PatchedFrames();
        for (int i = 1; i <= 12; ++i) {
            virus->transform.SetPosition({0.05f * static_cast<float>(i), 1.5f});
            Frames(1);
            const std::vector<std::uint8_t> part = windowed->ReadPixels();
            windowed->SetPartialFrames(false);
            windowed->Render(E());
            const std::vector<std::uint8_t> whole = windowed->ReadPixels();
            windowed->SetPartialFrames(true);
            ASSERT_EQ(part, whole) << "frame " << i;
        }
        // SDL's software renderer drawing into a frame picture (the card's way on the test's
        // driver) stretches the blur only whole; a real card and the software window draw the
        // blur in part too.
        if (!blurred || !windowed->OnCard() || !windowed->Software()) EXPECT_GT(windowed->PatchedFrames() - patched, 5);
    }
    E().SetRenderer(nullptr);
}

TEST_P(DrawnWindowTest, OpensPortraitAndDrawsAtItsSize) {
    EXPECT_EQ(window->GetRenderer()->OnCard(), GetParam() == WindowDrawing::Card);
    ASSERT_NE(window->GetRenderer(), nullptr);
    EXPECT_EQ(window->GetRenderer()->Width(), 540);
    EXPECT_EQ(window->GetRenderer()->Height(), 960);
    E().SetRenderer(window->GetRenderer());
    Frames(1);
    EXPECT_EQ(Screen::width, 540);
    EXPECT_EQ(window->GetRenderer()->ReadPixels().size(), 540u * 960u * 3u);
}

TEST_F(WindowTest, LeftToChooseAMachineWithoutACardDrawsInSoftware) {
    // The test machines have no graphics card (no render node); the dummy driver has none either.
    std::string why;
    EXPECT_EQ(ResolveWindowDrawing(WindowDrawing::Card, &why), WindowDrawing::Card);
    EXPECT_EQ(ResolveWindowDrawing(WindowDrawing::Software, &why), WindowDrawing::Software);
    const bool card = ResolveWindowDrawing(WindowDrawing::Auto, &why) == WindowDrawing::Card;
    EXPECT_FALSE(why.empty());
    EXPECT_EQ(window->GetRenderer()->OnCard(), card) << why;
    WindowDrawing parsed = WindowDrawing::Card;
    EXPECT_TRUE(ParseWindowDrawing("software", parsed));
    EXPECT_EQ(parsed, WindowDrawing::Software);
    EXPECT_FALSE(ParseWindowDrawing("gpu", parsed));
}

class SoftwareWindowTest : public WindowTest {
protected:
    WindowDrawing Drawing() const override { return WindowDrawing::Software; }
};

TEST_F(SoftwareWindowTest, TheWindowIsHandedWhatChangedAndAllOfItWhenItWasLost) {
    GameObject* virus = CrateAndVirus(E(), false);
    Renderer* windowed = window->GetRenderer();
    ASSERT_FALSE(windowed->OnCard());
    E().SetRenderer(windowed);
    const long long whole = 540LL * 960LL;
    Frames(1);
    EXPECT_EQ(windowed->LastPresentedPixels(), whole) << "the first frame is all new";
    Frames(2);
    EXPECT_EQ(windowed->LastPresentedPixels(), 0) << "nothing changed";
    virus->transform.SetPosition({0.5f, 1.5f});
    Frames(1);
    EXPECT_GT(windowed->LastPresentedPixels(), 0);
    EXPECT_LT(windowed->LastPresentedPixels(), whole / 8) << "only the boxes the virus left and reached";
    // The window was covered and shown again: the unchanged frame is handed over whole.
    window->HandleEvent(WindowEvent(SDL_WINDOWEVENT_EXPOSED));
    Frames(1);
    EXPECT_EQ(windowed->LastPresentedPixels(), whole);

    // A new size: SDL makes the window's pixels again, and the frame is drawn whole at that size.
    SDL_SetWindowSize(window->Handle(), 600, 800);
    window->PumpEvents();
    Frames(1);
    EXPECT_EQ(windowed->Width(), 600);
    EXPECT_EQ(windowed->Height(), 800);
    EXPECT_EQ(windowed->LastPresentedPixels(), 600LL * 800LL);
    // In a window the pictures at their new sizes are made on workers (an old size stands in
    // meanwhile): once they are all made, the frame is the one drawn off screen.
    Frames(8);
    windowed->Sprites().FinishPreparing();
    Frames(1);
    const std::vector<std::uint8_t> drawn = windowed->ReadPixels();
    auto reference = Renderer::CreateHeadless(600, 800);
    E().SetRenderer(reference.get());
    Frames(10);
    EXPECT_EQ(drawn, reference->ReadPixels()) << "the window's pixels hold the frame an off-screen picture holds";
    E().SetRenderer(nullptr);
}

TEST_F(WindowTest, MouseAndBackKeysReachInput) {
    window->HandleEvent(Mouse(SDL_MOUSEBUTTONDOWN, 100, 200));
    Frames(1);
    EXPECT_TRUE(Input::GetMouseButtonDown());
    EXPECT_EQ(Input::MousePosition(), (Vec2{100.0f, 200.0f}));
    // A press SDL made up from a touch is not a second press.
    window->HandleEvent(Mouse(SDL_MOUSEBUTTONUP, 0, 0, SDL_TOUCH_MOUSEID));
    Frames(1);
    EXPECT_TRUE(Input::GetMouseButton());
    window->HandleEvent(Mouse(SDL_MOUSEBUTTONUP, 110, 210));
    Frames(1);
    EXPECT_TRUE(Input::GetMouseButtonUp());

    for (SDL_Scancode code : {SDL_SCANCODE_ESCAPE, SDL_SCANCODE_AC_BACK}) {
        window->HandleEvent(Key(code));
        Frames(1);
        EXPECT_TRUE(Input::GetBackKeyDown());
        Frames(1);
        EXPECT_FALSE(Input::GetBackKeyDown());
    }
}

TEST_F(WindowTest, FirstTouchActsAsThePointer) {
    SDL_Event e{};
    e.type = SDL_FINGERDOWN;
    e.tfinger.fingerId = 7;
    e.tfinger.x = 0.5f;
    e.tfinger.y = 0.25f;
    window->HandleEvent(e);
    SDL_Event other = e;
    other.tfinger.fingerId = 8;
    other.tfinger.x = 0.9f;
    window->HandleEvent(other);
    Frames(1);
    EXPECT_TRUE(Input::GetMouseButtonDown());
    EXPECT_EQ(Input::MousePosition(), (Vec2{270.0f, 240.0f}));
    other.type = SDL_FINGERUP;
    window->HandleEvent(other);
    Frames(1);
    EXPECT_TRUE(Input::GetMouseButton());
    e.type = SDL_FINGERUP;
    window->HandleEvent(e);
    Frames(1);
    EXPECT_TRUE(Input::GetMouseButtonUp());
}

TEST_F(WindowTest, QuitFocusAndFullscreen) {
    int lost = 0, gained = 0;
    Window::onFocusLost.Add([&] { ++lost; });
    Window::onFocusGained.Add([&] { ++gained; });
    window->HandleEvent(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    window->HandleEvent(WindowEvent(SDL_WINDOWEVENT_MINIMIZED));
    SDL_Event background{};
    background.type = SDL_APP_WILLENTERBACKGROUND;
    window->HandleEvent(background);
    EXPECT_EQ(lost, 1);
    window->HandleEvent(WindowEvent(SDL_WINDOWEVENT_RESTORED));
    EXPECT_EQ(gained, 1);

    EXPECT_FALSE(window->IsFullscreen());
    window->HandleEvent(Key(SDL_SCANCODE_F11));
    EXPECT_TRUE(window->IsFullscreen());

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    window->HandleEvent(quit);
    EXPECT_TRUE(E().QuitRequested());
}

} // namespace
} // namespace mz::test
