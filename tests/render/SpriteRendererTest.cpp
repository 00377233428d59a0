// Sprite sizes and bounds in world units, which the camera fit and the levels rely on.
#include <nlohmann/json.hpp>

#include "RenderFixture.h"
#include "platform/automation/Dump.h"
#include "platform/render/SpriteCache.h"
#include "platform/render/SpriteRenderer.h"

namespace mz::test {
namespace {

class SpriteRendererTest : public RenderFixture {};

TEST_F(SpriteRendererTest, SizeFollowsThePictureAspectWhenOneSideIsGiven) {
    WriteSvg("wide", "#123456", 300, 100);
    struct Case {
        Vec2 given;
        Vec2 expected;
    };
    const Case cases[] = {
        {{2.0f, 5.0f}, {2.0f, 5.0f}},
        {{6.0f, 0.0f}, {6.0f, 2.0f}},
        {{0.0f, 1.5f}, {4.5f, 1.5f}},
        {{0.0f, 0.0f}, {0.0f, 0.0f}},
    };
    GameObject* obj = E().CreateObject("wide");
    auto* sr = obj->AddComponent<SpriteRenderer>("wide", Vec2{});
    for (const Case& c : cases) {
        sr->size = c.given;
        EXPECT_FLOAT_EQ(sr->DrawSize().x, c.expected.x);
        EXPECT_FLOAT_EQ(sr->DrawSize().y, c.expected.y);
    }
}

TEST_F(SpriteRendererTest, BoundsFollowPositionScaleRotationAndPivot) {
    GameObject* obj = E().CreateObject("box");
    auto* sr = obj->AddComponent<SpriteRenderer>("none", Vec2{4.0f, 2.0f});
    obj->transform.SetPosition({10.0f, 20.0f});
    Rect b = sr->Bounds();
    EXPECT_FLOAT_EQ(b.x, 8.0f);
    EXPECT_FLOAT_EQ(b.y, 19.0f);
    EXPECT_FLOAT_EQ(b.w, 4.0f);
    EXPECT_FLOAT_EQ(b.h, 2.0f);

    obj->transform.SetLocalScale({-2.0f, 1.0f});
    obj->transform.SetRotation(90.0f);
    b = sr->Bounds();
    EXPECT_NEAR(b.w, 2.0f, 1e-4f);
    EXPECT_NEAR(b.h, 8.0f, 1e-4f);
    EXPECT_NEAR(b.Center().x, 10.0f, 1e-4f);
    EXPECT_NEAR(b.Center().y, 20.0f, 1e-4f);

    // Pivot at the bottom-left corner: the picture grows up and right from the position.
    obj->transform.SetLocalScale({1.0f, 1.0f});
    obj->transform.SetRotation(0.0f);
    sr->pivot = {0.0f, 0.0f};
    b = sr->Bounds();
    EXPECT_FLOAT_EQ(b.x, 10.0f);
    EXPECT_FLOAT_EQ(b.y, 20.0f);
}

TEST_F(SpriteRendererTest, DumpShowsSpriteColourDrawnAndOrder) {
    GameObject* obj = E().CreateObject("virus");
    obj->sortingOrder = 7;
    auto* sr = obj->AddComponent<SpriteRenderer>("virus", Vec2{1.0f, 1.0f});
    sr->color = {10, 20, 30, 40};
    sr->SetEnabled(false);
    nlohmann::json j = Dump::Object(*obj);
    EXPECT_EQ(j["sprite"], "virus");
    EXPECT_EQ(j["color"], nlohmann::json::array({10, 20, 30, 40}));
    EXPECT_EQ(j["drawn"], false);
    EXPECT_EQ(j["sortingOrder"], 7);
}

TEST(SpriteCacheBucket, RoundsUpInEighthsOfADoubling) {
    EXPECT_EQ(SpriteCache::Bucket(1), 1);
    EXPECT_EQ(SpriteCache::Bucket(8), 8);
    EXPECT_EQ(SpriteCache::Bucket(100), 104);
    EXPECT_EQ(SpriteCache::Bucket(512), 512);
    EXPECT_EQ(SpriteCache::Bucket(513), 576);
    EXPECT_EQ(SpriteCache::Bucket(960), 960);
    EXPECT_EQ(SpriteCache::Bucket(100000), SpriteCache::kMaxSide);
    for (int px = 1; px < 3000; ++px) {
        int b = SpriteCache::Bucket(px);
        ASSERT_GE(b, px);
        ASSERT_LE(b, px + px / 8 + 1) << px;
    }
}

TEST_F(SpriteRendererTest, SizesSeenBeforeAreNotRasterisedAgain) {
    WriteSvg("red", "#FF0000");
    StartRenderer();
    AddCamera();
    GameObject* obj = E().CreateObject("crate");
    obj->AddComponent<SpriteRenderer>("red", Vec2{2.0f, 2.0f});
    auto wobble = [&] {
        for (int i = 0; i < 30; ++i) {
            obj->transform.SetRotation(i * 12.0f);
            obj->transform.SetLocalScale({1.0f + (i % 3) * 0.02f, 1.0f});
            Frames(1);
        }
    };
    long start = SvgLibrary::Rasterisations();
    wobble();
    long before = SvgLibrary::Rasterisations();
    EXPECT_LE(before - start, 3);
    wobble();
    EXPECT_EQ(SvgLibrary::Rasterisations(), before);
}

TEST_F(SpriteRendererTest, ASpinningSpriteIsRasterisedOnceAndTurnedAsAPicture) {
    WriteSvg("wheel", "#FF0000");
    StartRenderer();
    AddCamera();
    GameObject* wheel = E().CreateObject("wheel");
    wheel->AddComponent<SpriteRenderer>("wheel", Vec2{1.0f, 1.0f});
    const long start = SvgLibrary::Rasterisations();
    for (int degrees = 0; degrees < 360; degrees += 3) {
        wheel->transform.SetRotation(static_cast<float>(degrees));
        Frames(1);
    }
    // The upright picture at its bucket size and, held steady, at its exact size.
    EXPECT_LE(SvgLibrary::Rasterisations() - start, 2);
    // Turned a quarter, the square still covers the middle of the screen.
    wheel->transform.SetRotation(90.0f);
    Frames(1);
    EXPECT_EQ(PixelAt(270, 480), (Color{255, 0, 0, 255}));
}

} // namespace
} // namespace mz::test

namespace mz::test {
namespace {

TEST_F(SpriteRendererTest, PicturesKeepToTheByteBudgetLeastRecentlyUsedFirst) {
    // Two colours: a picture of one colour would be held as a single pixel.
    std::ofstream(temp->Path() / "big.svg") << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\">"
                                               "<rect width=\"100\" height=\"100\" fill=\"#FF0000\"/>"
                                               "<rect width=\"50\" height=\"50\" fill=\"#0000FF\"/></svg>";
    StartRenderer(64, 64);
    SpriteCache& cache = renderer->Sprites();
    // Pictures of 11 to 16 MiB, one a frame: together past the budget.
    const int widths[] = {2048, 1920, 1792, 1664, 1536, 1408};
    for (int w : widths) {
        ASSERT_NE(cache.Get("big", w, 2048).texture, nullptr);
        cache.EndFrame();
        EXPECT_LE(cache.Bytes(), SpriteCache::kByteBudget);
    }
    EXPECT_LT(cache.Count(), 6u);
    // The newest stayed, the oldest went.
    const long before = SvgLibrary::Rasterisations();
    cache.Get("big", 1408, 2048);
    EXPECT_EQ(SvgLibrary::Rasterisations(), before);
    cache.Get("big", 2048, 2048);
    EXPECT_EQ(SvgLibrary::Rasterisations(), before + 1);
}

} // namespace
} // namespace mz::test

namespace mz::test {
namespace {

// A picture of one colour (a full-screen dim) is held as one pixel and still draws whole, in part,
// turned and as nine slices.
TEST_F(SpriteRendererTest, APictureOfOneColourIsHeldAsOnePixelAndDrawsEveryWay) {
    WriteSvg("dim", "#000000", 1080, 1920);
    StartRenderer(200, 200);
    SpriteCache::Found found = renderer->Sprites().Get("dim", 200, 200);
    ASSERT_NE(found.texture, nullptr);
    EXPECT_TRUE(found.solid);
    EXPECT_EQ(found.width, 1);
    EXPECT_LE(renderer->Sprites().Bytes(), 4u);
    SpriteDraw whole;
    whole.dest = {0.0f, 0.0f, 200.0f, 200.0f};
    whole.tint = Color{255, 255, 255, 255};
    SpriteDraw part = whole;
    part.dest = {0.0f, 0.0f, 100.0f, 200.0f};
    part.source = {0.6f, 0.0f, 0.4f, 1.0f};
    SpriteDraw turned = whole;
    turned.dest = {50.0f, 50.0f, 100.0f, 100.0f};
    turned.angle = 30.0f;
    SpriteDraw sliced = whole;
    sliced.sliceBorder = 40.0f;
    sliced.sliceScale = 0.1f;
    for (const SpriteDraw& how : {whole, part, turned, sliced}) {
        renderer->FillRect(Rect{0.0f, 0.0f, 200.0f, 200.0f}, Color{255, 255, 255, 255});
        renderer->DrawSprite("dim", how);
        EXPECT_EQ(PixelAt(50, 100), (Color{0, 0, 0, 255}));
    }
}

} // namespace
} // namespace mz::test

namespace mz::test {
namespace {

// A mirrored or turned sprite wholly beyond the screen's edge (the side art of a portrait screen)
// is not rasterised at all, while one that reaches even a few pixels in is drawn there.
TEST_F(SpriteRendererTest, SpritesWhollyOffTheScreenAreNotRasterisedAndThoseReachingInAreDrawn) {
    WriteSvg("red", "#FF0000");
    StartRenderer(200, 200);
    AddCamera(Color{255, 255, 255, 255});
    // 20 pixels a world unit; the screen spans x -5 to 5. Each sprite is 2 x 2 units.
    struct Case {
        const char* what;
        float x;        // centre, world units
        float degrees;  // turned
        bool flipX;
        bool onScreen;  // reaches pixel column 0 or 1
    };
    const Case cases[] = {
        {"mirrored, ending on the left edge", -6.0f, 0.0f, true, false},
        {"mirrored, half a unit in", -5.5f, 0.0f, true, true},
        {"turned 45 degrees, its corner just in", -6.3f, 45.0f, false, true},
        {"turned 45 degrees, far out", -8.0f, 45.0f, true, false},
    };
    for (const Case& c : cases) {
        GameObject* obj = E().CreateObject("piece");
        obj->transform.SetPosition({c.x, 0.0f});
        obj->transform.SetRotation(c.degrees);
        obj->AddComponent<SpriteRenderer>("red", Vec2{2.0f, 2.0f})->flipX = c.flipX;
        renderer->Sprites().Clear();
        const long before = SvgLibrary::Rasterisations();
        Frames(1);
        if (c.onScreen) {
            EXPECT_GT(SvgLibrary::Rasterisations(), before) << c.what;
            EXPECT_EQ(PixelAt(0, 100), (Color{255, 0, 0, 255})) << c.what;
        } else {
            EXPECT_EQ(SvgLibrary::Rasterisations(), before) << c.what;
            EXPECT_EQ(PixelAt(0, 100), (Color{255, 255, 255, 255})) << c.what;
        }
        E().DestroyNow(obj);
    }
}

} // namespace
} // namespace mz::test
