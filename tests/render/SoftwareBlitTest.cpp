// The software blend of a faded or tinted picture gives every pixel SDL's software renderer gives.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <random>
#include <vector>

#include "platform/render/SoftwareBlit.h"

namespace mz {
namespace {

// The tint is multiplied into the picture, colour by r, g and b and alpha by a, so 255 in a
// channel leaves it unchanged. The text only labels a failure.
struct Case {
    const char* what;
    Color tint;
};

const Case kCases[] = {
    {"faded", {255, 255, 255, 128}},
    {"almost gone", {255, 255, 255, 3}},
    {"tinted", {20, 200, 90, 255}},
    {"tinted and faded", {0, 0, 0, 77}},
    {"white but a little faded", {255, 255, 255, 254}},
};

// Pixels with every kind of alpha: none, whole, and between.
std::vector<std::uint32_t> Noise(int count, unsigned seed) {
    // A Mersenne twister gives the same numbers for the same seed on every platform, so a failing
    // pixel can be found again.
    std::mt19937 random(seed);
    std::vector<std::uint32_t> out(static_cast<std::size_t>(count));
    for (std::uint32_t& p : out) {
        p = random();
        // A second draw picks the kind: a quarter of the pixels become see-through but keep their
        // colour bits, a quarter become opaque, and the rest keep the random alpha.
        const unsigned kind = random() % 4;
        if (kind == 0) p &= 0x00FFFFFFu;
        if (kind == 1) p |= 0xFF000000u;
    }
    return out;
}

TEST(SoftwareBlit, BlendsAsSdlsSoftwareRendererDoes) {
    const int w = 37, h = 23; // odd sizes, so the four-pixel steps leave a tail
    for (const Uint32 targetFormat : {SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_ARGB8888}) {
        for (const Case& c : kCases) {
            SCOPED_TRACE(std::string(c.what) + " onto " + SDL_GetPixelFormatName(targetFormat));
            std::vector<std::uint32_t> src = Noise(w * h, 1), under = Noise(w * h, 2);
            // RGB888 has no alpha, yet whole 32-bit words are compared below, so the unused top
            // byte starts at zero for both blends.
            if (targetFormat == SDL_PIXELFORMAT_RGB888)
                for (std::uint32_t& p : under) p &= 0x00FFFFFFu;
            // SDL's own blit of the same surfaces.
            SDL_Surface* from = SDL_CreateRGBSurfaceWithFormatFrom(src.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_ARGB8888);
            // Each blend gets its own copy of the same background. SDL writes straight into this
            // vector through the surface, so the result outlives SDL_FreeSurface.
            std::vector<std::uint32_t> bySdl = under;
            SDL_Surface* onto = SDL_CreateRGBSurfaceWithFormatFrom(bySdl.data(), w, h, 32, w * 4, targetFormat);
            ASSERT_TRUE(from && onto);
            SDL_SetSurfaceBlendMode(from, SDL_BLENDMODE_BLEND);
            SDL_SetSurfaceColorMod(from, c.tint.r, c.tint.g, c.tint.b);
            SDL_SetSurfaceAlphaMod(from, c.tint.a);
            ASSERT_EQ(SDL_BlitSurface(from, nullptr, onto, nullptr), 0);
            SDL_FreeSurface(from);
            SDL_FreeSurface(onto);

            std::vector<std::uint32_t> ours = under;
            // Row lengths are given in pixels here, where SDL's surfaces above take bytes (w * 4).
            // The last argument tells whether the target keeps an alpha channel.
            BlendTintedRows(src.data(), w, ours.data(), w, w, h, c.tint, targetFormat == SDL_PIXELFORMAT_ARGB8888);
            // The match is exact, with no rounding allowed. The index runs along the rows: pixel
            // 100 is row 2, column 26 of a picture 37 wide.
            for (int i = 0; i < w * h; ++i) ASSERT_EQ(ours[i], bySdl[i]) << "pixel " << i << " of source " << std::hex << src[i] << " over " << under[i];
        }
    }
}

TEST(SoftwareBlit, ACopyThroughTheRendererIsCutToTheTargetAndTheClip) {
    const int tw = 64, th = 48;
    std::vector<std::uint32_t> picture = Noise(20 * 30, 3);
    for (const bool cut : {false, true}) {
        SCOPED_TRACE(cut ? "cut to a clip" : "whole target");
        SDL_Surface* reference = SDL_CreateRGBSurfaceWithFormat(0, tw, th, 32, SDL_PIXELFORMAT_RGB888);
        SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, tw, th, 32, SDL_PIXELFORMAT_RGB888);
        SDL_FillRect(reference, nullptr, 0x00336699u);
        SDL_FillRect(target, nullptr, 0x00336699u);
        SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(reference);
        // A texture belongs to a renderer, so this one is needed to make b; the blend itself is
        // handed the target surface.
        SDL_Renderer* mine = SDL_CreateSoftwareRenderer(target);
        ASSERT_TRUE(sdl && mine);
        SDL_Texture* a = UploadPicture(sdl, picture.data(), 20, 30, 20 * 4);
        SDL_Texture* b = UploadPicture(mine, picture.data(), 20, 30, 20 * 4);
        const SDL_Rect clip{10, 5, 30, 20};
        if (cut) SDL_RenderSetClipRect(sdl, &clip);
        const Color tint{200, 255, 100, 150};
        // Only SDL's texture carries the tint; BlendTinted takes the same tint, and the clip, as
        // arguments.
        SDL_SetTextureColorMod(a, tint.r, tint.g, tint.b);
        SDL_SetTextureAlphaMod(a, tint.a);
        // Hanging over the left and the bottom edges.
        const SDL_Rect at{-7, 30, 20, 30};
        // Without the clip, columns 0 to 12 and rows 30 to 47 of the target are covered: 7 columns
        // are lost on the left and 12 rows at the bottom.
        SDL_RenderCopy(sdl, a, nullptr, &at);
        // SDL queues render commands; until they are flushed, the reference surface may not hold
        // the copy.
        SDL_RenderFlush(sdl);
        ASSERT_TRUE(BlendTinted(b, target, at.x, at.y, cut ? &clip : nullptr, tint));
        for (int y = 0; y < th; ++y)
            for (int x = 0; x < tw; ++x)
                ASSERT_EQ(static_cast<std::uint32_t*>(target->pixels)[y * target->pitch / 4 + x],
                          static_cast<std::uint32_t*>(reference->pixels)[y * reference->pitch / 4 + x])
                    << x << ", " << y;
        // Textures go before their renderer, which would otherwise free them itself, and the
        // renderers before the surfaces they draw into.
        SDL_DestroyTexture(a);
        SDL_DestroyTexture(b);
        SDL_DestroyRenderer(sdl);
        SDL_DestroyRenderer(mine);
        SDL_FreeSurface(reference);
        SDL_FreeSurface(target);
    }
}

// Where the pixels mostly of one colour (a channel's byte at `shift`) lie, and how many there are.
struct Centroid {
    // Sums while Of scans, means once it is done; both stay 0 when no pixel matched, so check
    // count first.
    double x = 0.0;
    double y = 0.0;
    long count = 0;
    static Centroid Of(const SDL_Surface* s, int shift) {
        Centroid c;
        for (int y = 0; y < s->h; ++y)
            for (int x = 0; x < s->w; ++x) {
                const std::uint32_t p = static_cast<const std::uint32_t*>(s->pixels)[y * s->pitch / 4 + x];
                // The gap between the limits leaves out blended edges: half red over black is
                // about 127, too dark to count, and a red and blue mix counts for neither.
                bool mostly = ((p >> shift) & 0xFFu) > 160u;
                for (const int other : {16, 8, 0})
                    if (other != shift) mostly = mostly && ((p >> other) & 0xFFu) < 90u;
                if (!mostly) continue;
                c.x += x;
                c.y += y;
                ++c.count;
            }
        if (c.count > 0) {
            c.x /= static_cast<double>(c.count);
            c.y /= static_cast<double>(c.count);
        }
        return c;
    }
};

// A turned copy lands where the geometry puts it: each coloured part of the picture, mirrored,
// scaled and turned about the pivot (the game's angles turn counter-clockwise on screen).
TEST(SoftwareBlit, ATurnedCopyLandsWhereTheGeometryPutsIt) {
    const int pw = 24, ph = 16, tw = 96, th = 96;
    // Left half red, right half blue, the top three rows green, a see-through last column.
    std::vector<std::uint32_t> picture(static_cast<std::size_t>(pw) * ph);
    // The first matching test wins: the clear column cuts the green rows short, and green covers
    // the top of both halves.
    for (int y = 0; y < ph; ++y)
        for (int x = 0; x < pw; ++x)
            picture[y * pw + x] = x == pw - 1 ? 0u : y < 3 ? 0xFF00FF00u : x < pw / 2 ? 0xFFFF0000u : 0xFF0000FFu;
    struct Part {
        int shift;
        float x0, y0, x1, y1; // in texels
    };
    // Ends are exclusive. Green and blue stop at 23 because column 23 is see-through.
    const Part parts[] = {{16, 0, 3, 12, 16}, {0, 12, 3, 23, 16}, {8, 0, 0, 23, 3}};
    struct Turn {
        float angle;
        bool flipX;
        bool flipY;
        float scale;
    };
    for (const Turn turn : {Turn{90.0f, false, false, 1.0f}, Turn{-30.0f, false, false, 1.0f}, Turn{45.0f, true, false, 1.5f},
                            Turn{200.0f, false, true, 2.0f}, Turn{0.0f, true, true, 1.0f}}) {
        SCOPED_TRACE(::testing::Message() << "angle " << turn.angle << " flips " << turn.flipX << turn.flipY << " scale " << turn.scale);
        SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, tw, th, 32, SDL_PIXELFORMAT_RGB888);
        SDL_FillRect(target, nullptr, 0);
        SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(target);
        SDL_Texture* texture = UploadPicture(sdl, picture.data(), pw, ph, pw * 4);
        // In every case the turned picture stays inside the 96 by 96 target; a part cut at an edge
        // would shift its centroid.
        const float destX = 36.0f, destY = 40.0f, destW = pw * turn.scale, destH = ph * turn.scale;
        const float pivotX = destW * 0.3f, pivotY = destH * 0.6f;
        ASSERT_TRUE(BlendTurned(texture, nullptr, destX, destY, destW, destH, pivotX, pivotY, turn.angle, turn.flipX, turn.flipY, target, nullptr,
                                Color{}));
        const float rad = turn.angle * 3.14159265f / 180.0f, c = std::cos(rad), s = std::sin(rad);
        for (const Part& part : parts) {
            SCOPED_TRACE(part.shift == 16 ? "red" : part.shift == 8 ? "green" : "blue");
            float lx = (part.x0 + part.x1) * 0.5f * turn.scale, ly = (part.y0 + part.y1) * 0.5f * turn.scale;
            // The mirror works within the destination box and leaves the pivot where it is.
            if (turn.flipX) lx = destW - lx;
            if (turn.flipY) ly = destH - ly;
            const float dx = lx - pivotX, dy = ly - pivotY;
            // Screen y grows downwards, hence the signs of s. At 90 degrees the red centre (6,
            // 9.5) is (-1.2, -0.1) from the pivot (7.2, 9.6) and lands at about (43.1, 50.8).
            const float x = destX + pivotX + dx * c + dy * s, y = destY + pivotY - dx * s + dy * c;
            const Centroid drawn = Centroid::Of(target, part.shift);
            const double area = (part.x1 - part.x0) * (part.y1 - part.y0) * turn.scale * turn.scale;
            ASSERT_GT(drawn.count, 0);
            // Pixel x covers x to x + 1.
            EXPECT_NEAR(drawn.x + 0.5, x, 0.5);
            EXPECT_NEAR(drawn.y + 0.5, y, 0.5);
            // The count is only a rough check of scale, as blended edge pixels are left out; red
            // at scale 1 should be near 12 * 13 = 156.
            EXPECT_NEAR(static_cast<double>(drawn.count), area, 0.5 * area);
        }
        SDL_DestroyTexture(texture);
        SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(target);
    }
}

} // namespace
} // namespace mz
