// Headless drawing: the same frame the window shows, drawn off screen and read back.
#include <fstream>

#include <SDL.h>
#include <SDL_image.h>

#include "RenderFixture.h"
#include "core/display/BlurController.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuilder.h"

namespace mz::test {
namespace {

// Draws small scenes off screen and compares single pixels with colours worked out from the
// geometry. Each test writes its SVG pictures, starts the renderer, builds world objects or a
// canvas, runs frames and reads the pixels back. In the 540 x 960 scenes with a camera, the
// world's origin lies at pixel (270, 480); world y grows upwards while pixel rows grow downwards,
// so a point above the centre has a smaller row. Flat, pure colours make exact comparison possible
// away from edges.
constexpr Color kBackground{232, 244, 248, 255};
constexpr Color kRed{255, 0, 0, 255};
constexpr Color kBlue{0, 0, 255, 255};
constexpr Color kGreen{0, 255, 0, 255};

class HeadlessRenderTest : public RenderFixture {};

TEST_F(HeadlessRenderTest, SmallSceneDrawsAndSavesAsRgbPng) {
    WriteSvg("red", "#FF0000");
    WriteSvg("green", "#00FF00", 400, 100);
    StartRenderer();
    AddCamera(kBackground);
    GameObject* crate = E().CreateObject("crate");
    crate->AddComponent<SpriteRenderer>("red", Vec2{2.0f, 2.0f});
    Canvas* canvas = UiBuilder::CreateCanvas();
    Text* title = UiBuilder::CreateText(canvas->gameObject, "title", "MIZZARA",
                                        UiLayout::Anchored({0.5f, 0.0f}, {0.0f, 40.0f}, {1000.0f, 200.0f}), 150.0f,
                                        Palette::outline, true);
    Button* start = UiBuilder::CreateButton(canvas->gameObject, "start", "PLAY", "StartGame", [] {},
                                            UiLayout::Anchored({0.5f, 1.0f}, {0.0f, -100.0f}, {800.0f, 200.0f}));
    start->GetComponent<Image>()->sprite = "green";
    start->GetComponent<Image>()->sliceBorder = 0.0f;
    Frames(1);

    EXPECT_EQ(Screen::width, 540);
    EXPECT_EQ(Screen::height, 960);
    std::vector<std::uint8_t> rgb = renderer->ReadPixels();
    // Three bytes a pixel with no alpha and no padding between rows.
    ASSERT_EQ(rgb.size(), 540u * 960u * 3u);
    EXPECT_EQ(PixelAt(rgb, 5, 480), kBackground);
    // The crate: 2 world units square at the centre, 96 pixels a unit.
    EXPECT_EQ(PixelAt(rgb, 270, 480), kRed);
    // Two units are 192 pixels, so the crate ends 96 pixels from the centre: 90 is still inside,
    // 100 is outside.
    EXPECT_EQ(PixelAt(rgb, 270 + 90, 480 - 90), kRed);
    EXPECT_EQ(PixelAt(rgb, 270 + 100, 480), kBackground);
    // The button's picture, above its label's text only at the edges.
    Rect b = start->GetComponent<RectTransform>()->ScreenRect();
    EXPECT_EQ(PixelAt(rgb, static_cast<int>(b.x + 4), static_cast<int>(b.y + 4)), kGreen);
    // The title's text puts dark pixels in its rectangle.
    Rect t = title->GetComponent<RectTransform>()->ScreenRect();
    // Glyph shapes depend on the font and its smoothing, so dark pixels are counted instead of
    // compared one by one. The background's red is 232, well above the limit of 100, and adds
    // nothing to the count.
    int dark = 0;
    for (int y = static_cast<int>(t.y); y < static_cast<int>(t.y + t.h); ++y)
        for (int x = static_cast<int>(t.x); x < static_cast<int>(t.x + t.w); ++x)
            if (PixelAt(rgb, x, y).r < 100) ++dark;
    EXPECT_GT(dark, 500);

    std::string path = (temp->Path() / "shot.png").string();
    ASSERT_TRUE(renderer->SaveScreenshot(path));
    SDL_Surface* png = IMG_Load(path.c_str());
    ASSERT_NE(png, nullptr) << IMG_GetError();
    EXPECT_EQ(png->w, 540);
    EXPECT_EQ(png->h, 960);
    EXPECT_EQ(png->format->BytesPerPixel, 3);
    EXPECT_FALSE(SDL_ISPIXELFORMAT_ALPHA(png->format->format));
    Uint8 r = 0, g = 0, bl = 0;
    // Rows in an SDL surface lie pitch bytes apart, which can be more than 540 * 3 because of
    // padding.
    const auto* row = static_cast<const Uint8*>(png->pixels) + 480 * png->pitch;
    // A 24-bit pixel has no integer type of its own, so its three bytes are joined lowest first,
    // the order a little-endian machine uses, and SDL_GetRGB sorts out the channels by the
    // surface's format.
    Uint32 px = row[270 * 3] | (row[270 * 3 + 1] << 8) | (row[270 * 3 + 2] << 16);
    SDL_GetRGB(px, png->format, &r, &g, &bl);
    EXPECT_EQ(r, 255);
    EXPECT_EQ(g, 0);
    SDL_FreeSurface(png);

    // A path whose folder does not exist must be reported through the return value; the folder is
    // not created on the way.
    EXPECT_FALSE(renderer->SaveScreenshot((temp->Path() / "no-such-folder" / "shot.png").string()));
}

TEST_F(HeadlessRenderTest, WorldOrderIsSortingGroupThenOrderThenCreation) {
    WriteSvg("red", "#FF0000");
    WriteSvg("blue", "#0000FF");
    WriteSvg("green", "#00FF00");
    StartRenderer();
    AddCamera();
    // Every sprite is 2 units wide, so neighbours placed half a unit apart overlap and the pixel
    // in the overlap tells which was drawn last.
    auto place = [&](const char* sprite, float x, int group, int order) {
        GameObject* o = E().CreateObject(sprite);
        o->transform.SetPosition({x, 0.0f});
        o->sortingGroup = group;
        o->sortingOrder = order;
        o->AddComponent<SpriteRenderer>(sprite, Vec2{2.0f, 2.0f});
        return o;
    };
    // Left pair: blue has the higher order, though made first. Right pair: same order, the later wins.
    place("blue", -1.5f, 0, 5);
    place("red", -1.0f, 0, 1);
    place("red", 1.0f, 0, 2);
    place("green", 1.5f, 0, 2);
    // Middle: the higher sorting group wins over any order.
    place("green", 0.0f, 1, -10);
    place("blue", 0.2f, 0, 100);
    Frames(1);
    std::vector<std::uint8_t> rgb = renderer->ReadPixels();
    // 120 pixels are 1.25 units. At -1.25 blue (-2.5 to -0.5) and red (-2 to 0) overlap, and the
    // mirrored point serves the right pair. The middle sprites reach only from -1 to 1.2, so they
    // cover neither point.
    EXPECT_EQ(PixelAt(rgb, 270 - 120, 480), kBlue);
    EXPECT_EQ(PixelAt(rgb, 270 + 120, 480), kGreen);
    // Three sprites meet here: the right pair's red, the blue of order 100 and the green of order
    // -10, which wins by its group alone.
    EXPECT_EQ(PixelAt(rgb, 270 + 10, 480), kGreen);
}

TEST_F(HeadlessRenderTest, HiddenSwitchedOffTurnedAndMissingSprites) {
    WriteSvg("bar", "#0000FF", 400, 100);
    StartRenderer();
    AddCamera(kBackground);
    // A 4 x 1 bar turned a quarter turn stands 4 tall and 1 wide.
    GameObject* bar = E().CreateObject("bar");
    bar->AddComponent<SpriteRenderer>("bar", Vec2{4.0f, 0.0f});
    bar->transform.SetRotation(90.0f);
    // Turned about its left end, a bar reaches up from its position.
    GameObject* arm = E().CreateObject("arm");
    auto* armSprite = arm->AddComponent<SpriteRenderer>("bar", Vec2{2.0f, 0.5f});
    armSprite->pivot = {0.0f, 0.5f};
    arm->transform.SetPosition({2.0f, 0.0f});
    arm->transform.SetRotation(90.0f);
    GameObject* hidden = E().CreateObject("hidden");
    hidden->AddComponent<SpriteRenderer>("bar", Vec2{4.0f, 1.0f});
    hidden->transform.SetPosition({0.0f, -4.0f});
    hidden->SetActive(false);
    GameObject* off = E().CreateObject("off");
    // Here only the component is switched off and its object stays active, the opposite of the
    // hidden object above.
    off->AddComponent<SpriteRenderer>("bar", Vec2{4.0f, 1.0f})->SetEnabled(false);
    off->transform.SetPosition({0.0f, 4.0f});
    GameObject* ghost = E().CreateObject("ghost");
    ghost->AddComponent<SpriteRenderer>("nowhere", Vec2{1.0f, 1.0f});
    ghost->transform.SetPosition({-2.0f, 0.0f});
    // More than one frame, so that a warning repeated on every draw would show in the count below.
    Frames(3);

    std::vector<std::uint8_t> rgb = renderer->ReadPixels();
    // The turned bar reaches 192 pixels up and 48 sideways, so 180 up is blue and 80 to the right
    // is background. Unturned, it would give the opposite at both points.
    EXPECT_EQ(PixelAt(rgb, 270, 480 - 180), kBlue);
    EXPECT_EQ(PixelAt(rgb, 270 + 80, 480), kBackground);
    // Both undrawn bars would span 192 pixels either side of the centre, so a point 150 to the
    // right would be blue if either were drawn. World y -4 is 384 rows down, and y 4 is 384 rows
    // up.
    EXPECT_EQ(PixelAt(rgb, 270 + 150, 480 + 384), kBackground);
    EXPECT_EQ(PixelAt(rgb, 270 + 150, 480 - 384), kBackground);
    // A world sprite whose picture is missing is drawn in magenta, so the gap is easy to see.
    EXPECT_EQ(PixelAt(rgb, 270 - 192, 480), (Color{255, 0, 255, 255}));
    // With its pivot at the left end, the arm covers 192 pixels upwards from its position and 24
    // to each side. A centred pivot would reach only 96 up, missing this point, and would cover
    // the one 30 below.
    EXPECT_EQ(PixelAt(rgb, 270 + 192, 480 - 150), kBlue);
    EXPECT_EQ(PixelAt(rgb, 270 + 192, 480 + 30), kBackground);
    EXPECT_EQ(PixelAt(rgb, 270 + 192 + 60, 480 - 20), kBackground);
    int warnings = 0;
    for (const LogEntry& e : Log::Captured())
        if (e.level == LogLevel::Warning && e.text.find("'nowhere'") != std::string::npos) ++warnings;
    EXPECT_EQ(warnings, 1);
}

TEST_F(HeadlessRenderTest, MissingInterfacePictureDrawsItsPaletteColour) {
    StartRenderer();
    Canvas* canvas = UiBuilder::CreateCanvas();
    // No picture of this name is written, so the image falls back to a flat colour chosen by the
    // name, not to the magenta of world sprites.
    UiBuilder::CreateImage(canvas->gameObject, "panel", "button_danger", UiLayout::Center({}, {600.0f, 600.0f}));
    Frames(1);
    EXPECT_EQ(PixelAt(270, 480), Palette::danger);
}

TEST_F(HeadlessRenderTest, CoveringBackdropKeepsItsShapeAndCutsTheOverflow) {
    // Three upright stripes, red | green | blue, each 100 units wide and 300 high.
    std::ofstream(temp->Path() / "stripes.svg")
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"300\" height=\"300\">"
           "<rect width=\"100\" height=\"300\" fill=\"#FF0000\"/><rect x=\"100\" width=\"100\" height=\"300\" fill=\"#00FF00\"/>"
           "<rect x=\"200\" width=\"100\" height=\"300\" fill=\"#0000FF\"/></svg>";
    StartRenderer(300, 900);
    Canvas* canvas = UiBuilder::CreateCanvas();
    Image* backdrop = UiBuilder::CreateOverlay(canvas->gameObject, "Background", "stripes");
    // The 300 x 300 picture grows to 900 x 900 and loses 300 pixels on each side, which leaves
    // exactly the green stripe, columns 300 to 600.
    backdrop->coverArea = true;
    Frames(1);
    // A square picture on a tall screen is scaled to the height: only the green middle shows.
    EXPECT_EQ(PixelAt(5, 450), kGreen);
    EXPECT_EQ(PixelAt(294, 450), kGreen);
    backdrop->coverArea = false;
    Frames(1);
    EXPECT_EQ(PixelAt(5, 450), kRed) << "stretched, the whole picture shows";
}

TEST_F(HeadlessRenderTest, BlurSoftensTheWorldButNotTheInterface) {
    WriteSvg("red", "#FF0000");
    WriteSvg("green", "#00FF00");
    StartRenderer();
    Camera* cam = AddCamera(Color{0, 0, 0, 255});
    auto* blur = cam->gameObject->AddComponent<BlurController>();
    // Off at first, to get a sharp frame of the same scene for comparison.
    blur->SetEnabled(false);
    GameObject* crate = E().CreateObject("crate");
    crate->AddComponent<SpriteRenderer>("red", Vec2{2.0f, 2.0f});
    Canvas* canvas = UiBuilder::CreateCanvas();
    UiBuilder::CreateImage(canvas->gameObject, "badge", "green", UiLayout::Anchored({0.0f, 0.0f}, {0.0f, 0.0f}, {200.0f, 200.0f}));
    Frames(1);
    // Just inside the crate's edge: sharp red without the blur.
    EXPECT_EQ(PixelAt(270 + 94, 480).r, 255);
    blur->SetEnabled(true);
    Frames(1);
    // Two pixels inside the edge, on a black background, the red channel alone measures the
    // mixing: near 255 would mean no blur, near 0 no crate.
    Color edge = PixelAt(270 + 94, 480);
    EXPECT_GT(edge.r, 40);
    EXPECT_LT(edge.r, 220);
    // The badge keeps its exact colour, so the interface goes on top after the world has been
    // blurred.
    EXPECT_EQ(PixelAt(20, 20), kGreen);
}

} // namespace
} // namespace mz::test
