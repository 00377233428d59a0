// The blur behind panels, checked on pictures whose blurred values can be worked out by hand.
#include <gtest/gtest.h>

#include "core/display/BlurController.h"
#include "platform/render/RenderTexturePool.h"

namespace mz::test {
namespace {

PixelBuffer Grey(int w, int h, std::uint8_t v = 0) {
    PixelBuffer p(w, h);
    p.Fill(v, v, v, 255);
    return p;
}

void Set(PixelBuffer& p, int x, int y, std::uint8_t v) {
    std::uint8_t* px = p.At(x, y);
    px[0] = px[1] = px[2] = v;
}

int Red(const PixelBuffer& p, int x, int y) { return p.At(x, y)[0]; }

class BlurTest : public ::testing::Test {
protected:
    void SetUp() override { RenderTexturePool::ResetCounters(); }
    BlurController blur;
};

TEST_F(BlurTest, DownsampleAveragesEachFourByFourBlock) {
    // The four taps at ±1 pixel around a block's centre fall between pixels, so each reads a
    // 2 x 2 average: together they weigh all 16 pixels of the block equally.
    PixelBuffer src = Grey(16, 16);
    for (int y = 4; y < 8; ++y)
        for (int x = 4; x < 8; ++x) Set(src, x, y, 255);
    Set(src, 9, 1, 160); // one pixel of block (2, 0)
    PixelBuffer small(4, 4);
    blur.DownSample4x(src, small);
    EXPECT_EQ(Red(small, 1, 1), 255);
    EXPECT_EQ(Red(small, 2, 0), 10); // 160 / 16
    EXPECT_EQ(Red(small, 0, 0), 0);
    EXPECT_EQ(Red(small, 2, 1), 0);
    EXPECT_EQ(small.At(1, 1)[3], 255);
}

TEST_F(BlurTest, PassesSpreadTheirTapsByBlurSpread) {
    PixelBuffer impulse = Grey(8, 8);
    Set(impulse, 3, 3, 255);
    PixelBuffer out(8, 8);

    // Pass 0, d = 0.5: a 1-2-1 kernel on each axis (centre 1/4, sides 1/8, corners 1/16).
    blur.FourTapCone(impulse, out, 0);
    EXPECT_EQ(Red(out, 3, 3), 64);
    EXPECT_EQ(Red(out, 2, 3), 32);
    EXPECT_EQ(Red(out, 3, 4), 32);
    EXPECT_EQ(Red(out, 4, 4), 16);
    EXPECT_EQ(Red(out, 5, 3), 0);

    // Pass 1, d = 0.5 + 0.6 = 1.1: taps at 1.1 pixels skip the centre; each axis weighs
    // 0.45 at distance 1 and 0.05 at distance 2.
    blur.FourTapCone(impulse, out, 1);
    EXPECT_EQ(Red(out, 3, 3), 0);
    EXPECT_EQ(Red(out, 2, 2), 52); // 0.45 * 0.45 * 255
    EXPECT_EQ(Red(out, 1, 2), 6);  // 0.05 * 0.45 * 255
    EXPECT_EQ(Red(out, 3, 2), 0);

    // A wider spread moves the taps out: d = 0.5 + 1.5 = 2 reads pixels exactly 2 away.
    blur.blurSpread = 1.5f;
    blur.FourTapCone(impulse, out, 1);
    EXPECT_EQ(Red(out, 1, 1), 64); // 255 / 4
    EXPECT_EQ(Red(out, 2, 2), 0);
}

TEST_F(BlurTest, NoIterationsOnlyShrinksAndStretchesBack) {
    PixelBuffer src = Grey(16, 16);
    for (int y = 4; y < 8; ++y)
        for (int x = 4; x < 8; ++x) Set(src, x, y, 255);
    PixelBuffer dst(16, 16);
    blur.iterations = 0;
    blur.OnRenderImage(src, dst);
    // The 4 x 4 picture holds 255 at (1, 1); stretched back bilinearly, pixel 5 lies 7/8 of the
    // way onto it on each axis and pixel 4 5/8.
    EXPECT_EQ(Red(dst, 5, 5), 195);
    EXPECT_EQ(Red(dst, 4, 4), 100);
    EXPECT_EQ(Red(dst, 6, 5), 195);
    EXPECT_EQ(Red(dst, 1, 1), 0);
    EXPECT_EQ(Red(dst, 12, 12), 0);
    EXPECT_EQ(RenderTexturePool::MaxHeld(), 1);
    EXPECT_EQ(RenderTexturePool::Held(), 0);
}

TEST_F(BlurTest, CheckerboardBlursToEvenGrey) {
    PixelBuffer src(64, 48);
    for (int y = 0; y < src.height; ++y)
        for (int x = 0; x < src.width; ++x) {
            std::uint8_t v = (x + y) % 2 ? 255 : 0;
            std::uint8_t* p = src.At(x, y);
            p[0] = p[1] = p[2] = v;
            p[3] = 255;
        }
    PixelBuffer dst(64, 48);
    blur.OnRenderImage(src, dst);
    for (int y = 0; y < dst.height; ++y)
        for (int x = 0; x < dst.width; ++x) ASSERT_NEAR(Red(dst, x, y), 128, 1) << x << "," << y;
}

TEST_F(BlurTest, QuarterSizeRoundsDownAndAtMostTwoPicturesAreHeld) {
    PixelBuffer src = Grey(1083, 962, 90);
    PixelBuffer dst(1083, 962);
    blur.iterations = 3;
    blur.OnRenderImage(src, dst);
    EXPECT_EQ(RenderTexturePool::LastWidth(), 270);
    EXPECT_EQ(RenderTexturePool::LastHeight(), 240);
    EXPECT_EQ(RenderTexturePool::MaxHeld(), 2);
    EXPECT_EQ(RenderTexturePool::Held(), 0);
    EXPECT_EQ(Red(dst, 0, 0), 90);
    EXPECT_EQ(Red(dst, 1082, 961), 90);
}

TEST_F(BlurTest, OneMaterialSharedByEveryBlur) {
    BlurController other;
    BlurMaterial& a = blur.Material();
    EXPECT_EQ(&a, &other.Material());
    EXPECT_TRUE(BlurController::HasMaterial());
    EXPECT_TRUE(a.dontSave);
}

TEST_F(BlurTest, PictureTooSmallToShrinkIsHandedOn) {
    PixelBuffer src = Grey(3, 3, 77);
    PixelBuffer dst(3, 3);
    blur.OnRenderImage(src, dst);
    EXPECT_EQ(Red(dst, 1, 1), 77);
    EXPECT_EQ(RenderTexturePool::Held(), 0);
}

} // namespace
} // namespace mz::test
