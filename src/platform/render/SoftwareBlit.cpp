/*
 * Blends ARGB textures straight into a 32-bit surface on the CPU, either unscaled (BlendTinted) or
 * stretched, mirrored and turned (BlendTurned). UploadPicture makes the textures streaming for a
 * software renderer, and that is what lets both functions lock and read them later. Both return
 * false before touching a pixel when they cannot do the job, and true once it is done or nothing
 * of it is visible. Texture pixels hold colour not yet multiplied by alpha; the blending
 * multiplies it in.
 */
#include "platform/render/SoftwareBlit.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__)) && !defined(__EMSCRIPTEN__)
#include <immintrin.h>
// The AVX2 functions carry their own target attribute, so the rest of the code can be built for
// plain x86-64; kHasAvx2 decides at run time whether they are called.
#define MZ_BLEND_AVX2 1
#endif

namespace mz {
namespace {

// v / 255 rounded down, exactly, for every product of two bytes.
inline std::uint32_t Div255(std::uint32_t v) { return (v + 1u + (v >> 8)) >> 8; }

// Tints the source, multiplies its colour by its alpha, then lays it over d. Half-transparent red
// 0x80FF0000 over opaque blue 0xFF0000FF, tinted with all 255: alpha 128, red 128, keep 127, blue
// 127, giving 0xFF80007F. Without target alpha the top byte is written as 0. The vector versions
// must round in the same places, or the pixels at a row's end would differ from the rest.
inline std::uint32_t BlendPixel(std::uint32_t s, std::uint32_t d, Color m, bool targetHasAlpha) {
    std::uint32_t sa = s >> 24, sr = (s >> 16) & 0xFFu, sg = (s >> 8) & 0xFFu, sb = s & 0xFFu;
    sr = Div255(sr * m.r);
    sg = Div255(sg * m.g);
    sb = Div255(sb * m.b);
    sa = Div255(sa * m.a);
    sr = Div255(sr * sa);
    sg = Div255(sg * sa);
    sb = Div255(sb * sa);
    const std::uint32_t keep = 255u - sa;
    const std::uint32_t dr = sr + Div255(keep * ((d >> 16) & 0xFFu));
    const std::uint32_t dg = sg + Div255(keep * ((d >> 8) & 0xFFu));
    const std::uint32_t db = sb + Div255(keep * (d & 0xFFu));
    const std::uint32_t da = targetHasAlpha ? sa + Div255(keep * (d >> 24)) : 0u;
    return (da << 24) | (dr << 16) | (dg << 8) | db;
}

#if defined(__SSE2__)
// Div255 on eight lanes. The largest product still fits an unsigned 16-bit lane: 255 * 255 + 1 +
// 254 = 65280, and 65280 >> 8 = 255.
inline __m128i Div255x8(__m128i v) {
    const __m128i one = _mm_set1_epi16(1);
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(v, one), _mm_srli_epi16(v, 8)), 8);
}

// Two pixels in 16-bit lanes (B, G, R, A, B, G, R, A).
inline __m128i BlendTwo(__m128i s, __m128i d, __m128i mod, __m128i alphaLanes) {
    s = Div255x8(_mm_mullo_epi16(s, mod));
    // Each pixel's alpha in all four of its lanes; its colour is multiplied by it, its alpha by 255.
    __m128i a = _mm_shufflelo_epi16(s, _MM_SHUFFLE(3, 3, 3, 3));
    a = _mm_shufflehi_epi16(a, _MM_SHUFFLE(3, 3, 3, 3));
    // Multiplying by 255 and dividing by 255 again leaves the alpha lane as it was, so one
    // multiplication serves all four lanes.
    const __m128i byAlpha = _mm_or_si128(_mm_andnot_si128(alphaLanes, a), _mm_and_si128(alphaLanes, _mm_set1_epi16(255)));
    s = Div255x8(_mm_mullo_epi16(s, byAlpha));
    const __m128i keep = _mm_sub_epi16(_mm_set1_epi16(255), a);
    return _mm_add_epi16(s, Div255x8(_mm_mullo_epi16(d, keep)));
}
#endif

#if defined(MZ_BLEND_AVX2)
__attribute__((target("avx2"))) inline __m256i Div255x16(__m256i v) {
    const __m256i one = _mm256_set1_epi16(1);
    return _mm256_srli_epi16(_mm256_add_epi16(_mm256_add_epi16(v, one), _mm256_srli_epi16(v, 8)), 8);
}

// BlendTwo four pixels at a time (the 256-bit steps work on two 128-bit halves alike).
__attribute__((target("avx2"))) inline __m256i BlendFour(__m256i s, __m256i d, __m256i mod, __m256i alphaLanes) {
    s = Div255x16(_mm256_mullo_epi16(s, mod));
    __m256i a = _mm256_shufflelo_epi16(s, _MM_SHUFFLE(3, 3, 3, 3));
    a = _mm256_shufflehi_epi16(a, _MM_SHUFFLE(3, 3, 3, 3));
    const __m256i byAlpha = _mm256_or_si256(_mm256_andnot_si256(alphaLanes, a), _mm256_and_si256(alphaLanes, _mm256_set1_epi16(255)));
    s = Div255x16(_mm256_mullo_epi16(s, byAlpha));
    const __m256i keep = _mm256_sub_epi16(_mm256_set1_epi16(255), a);
    return _mm256_add_epi16(s, Div255x16(_mm256_mullo_epi16(d, keep)));
}

// Eight pixels a step; returns how many of the row's pixels it did.
__attribute__((target("avx2"))) int BlendRowAvx2(const std::uint32_t* s, std::uint32_t* d, int w, Color tint, bool targetHasAlpha) {
    const __m256i zero = _mm256_setzero_si256();
    // The set call names the highest lane first, so in memory each pixel's lanes read B, G, R, A,
    // the byte order of an ARGB value on a little-endian machine.
    const __m256i mod = _mm256_set_epi16(tint.a, tint.r, tint.g, tint.b, tint.a, tint.r, tint.g, tint.b, tint.a, tint.r, tint.g, tint.b, tint.a,
                                         tint.r, tint.g, tint.b);
    const __m256i alphaLanes = _mm256_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0);
    const __m256i colourOnly = _mm256_set1_epi32(0x00FFFFFF);
    int x = 0;
    for (; x + 8 <= w; x += 8) {
        const __m256i sp = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + x));
        const __m256i dp = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + x));
        // Unpacking works inside each 128-bit half: lo gets pixels 0, 1, 4, 5 and hi gets 2, 3, 6,
        // 7. The pack below works by halves too, which puts them back in order.
        const __m256i lo = BlendFour(_mm256_unpacklo_epi8(sp, zero), _mm256_unpacklo_epi8(dp, zero), mod, alphaLanes);
        const __m256i hi = BlendFour(_mm256_unpackhi_epi8(sp, zero), _mm256_unpackhi_epi8(dp, zero), mod, alphaLanes);
        __m256i out = _mm256_packus_epi16(lo, hi);
        if (!targetHasAlpha) out = _mm256_and_si256(out, colourOnly);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + x), out);
    }
    return x;
}

// Asked once at start-up; running an AVX2 instruction on a processor without it would stop the
// program.
const bool kHasAvx2 = __builtin_cpu_supports("avx2");
#endif

// A texture whose ARGB pixels can be read in place (made by UploadPicture for a software
// renderer), and its size.
bool Readable(SDL_Texture* texture, int& w, int& h) {
    // Streaming access is the mark to look for, since SDL locks only streaming textures. w and h
    // are filled by the query and mean something only when this returns true.
    Uint32 format = 0;
    int access = 0;
    return texture && SDL_QueryTexture(texture, &format, &access, &w, &h) == 0 && access == SDL_TEXTUREACCESS_STREAMING &&
           format == SDL_PIXELFORMAT_ARGB8888;
}

// The box x0..x1, y0..y1 cut to the clip; false when nothing is left.
bool CutTo(const SDL_Rect* clip, int& x0, int& y0, int& x1, int& y1) {
    if (clip) {
        // x1 and y1 are one past the last pixel, so a box whose ends meet is empty.
        x0 = std::max(x0, clip->x);
        y0 = std::max(y0, clip->y);
        x1 = std::min(x1, clip->x + clip->w);
        y1 = std::min(y1, clip->y + clip->h);
    }
    return x0 < x1 && y0 < y1;
}

} // namespace

// Both pitches count pixels, not bytes. The loops share x, each taking over where the wider one
// stopped: a row of 15 goes as 8 with AVX2, 4 with SSE2 and 3 one by one. Where a wider loop is
// not built or not supported, the next one simply starts from 0.
void BlendTintedRows(const std::uint32_t* src, int srcPitch, std::uint32_t* dst, int dstPitch, int w, int h, Color tint, bool targetHasAlpha) {
    for (int y = 0; y < h; ++y) {
        const std::uint32_t* s = src + static_cast<std::ptrdiff_t>(y) * srcPitch;
        std::uint32_t* d = dst + static_cast<std::ptrdiff_t>(y) * dstPitch;
        int x = 0;
#if defined(MZ_BLEND_AVX2)
        if (kHasAvx2) x = BlendRowAvx2(s, d, w, tint, targetHasAlpha);
#endif
#if defined(__SSE2__)
        const __m128i zero = _mm_setzero_si128();
        const __m128i mod = _mm_set_epi16(tint.a, tint.r, tint.g, tint.b, tint.a, tint.r, tint.g, tint.b);
        const __m128i alphaLanes = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
        const __m128i colourOnly = _mm_set1_epi32(0x00FFFFFF);
        for (; x + 4 <= w; x += 4) {
            const __m128i sp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x));
            const __m128i dp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + x));
            const __m128i lo = BlendTwo(_mm_unpacklo_epi8(sp, zero), _mm_unpacklo_epi8(dp, zero), mod, alphaLanes);
            const __m128i hi = BlendTwo(_mm_unpackhi_epi8(sp, zero), _mm_unpackhi_epi8(dp, zero), mod, alphaLanes);
            __m128i out = _mm_packus_epi16(lo, hi);
            if (!targetHasAlpha) out = _mm_and_si128(out, colourOnly);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x), out);
        }
#endif
        for (; x < w; ++x) d[x] = BlendPixel(s[x], d[x], tint, targetHasAlpha);
    }
}

bool DrawsInSoftware(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    return renderer && SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

// Accepts 32-bit surfaces laid out as ARGB, or the same with the top byte unused, whose pixels can
// be written without locking. The target must not be null; the callers test that first.
bool Blendable(const SDL_Surface* target) {
    const SDL_PixelFormat* f = target->format;
    return f->BytesPerPixel == 4 && f->Rmask == 0x00FF0000u && f->Gmask == 0x0000FF00u && f->Bmask == 0x000000FFu &&
           (f->Amask == 0u || f->Amask == 0xFF000000u) && !SDL_MUSTLOCK(target);
}

// The pitch is in bytes. Returns null when the texture cannot be created; otherwise the caller
// owns it.
SDL_Texture* UploadPicture(SDL_Renderer* renderer, const void* argb, int width, int height, int pitch) {
    SDL_Texture* tex = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                         DrawsInSoftware(renderer) ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC, width, height);
    if (!tex) return nullptr;
    SDL_UpdateTexture(tex, nullptr, argb, pitch);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    return tex;
}

// Draws the whole texture at its own size with its top left corner at x, y.
bool BlendTinted(SDL_Texture* texture, SDL_Surface* target, int x, int y, const SDL_Rect* clip, Color tint) {
    int w = 0, h = 0;
    if (!target || !Readable(texture, w, h) || !Blendable(target)) return false;
    // With x = -10, w = 50 and a target 100 wide, x0 is 0 and x1 is 40; the source then starts x0
    // - x = 10 texels into its row.
    int x0 = std::max(x, 0), y0 = std::max(y, 0), x1 = std::min(x + w, target->w), y1 = std::min(y + h, target->h);
    if (!CutTo(clip, x0, y0, x1, y1)) return true;
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0) return false;
    const auto* src = static_cast<const std::uint32_t*>(pixels) + static_cast<std::ptrdiff_t>(y0 - y) * (pitch / 4) + (x0 - x);
    auto* dst = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(target->pixels) + static_cast<std::ptrdiff_t>(y0) * target->pitch) + x0;
    // SDL gives pitches in bytes, and BlendTintedRows wants them in four-byte pixels.
    BlendTintedRows(src, pitch / 4, dst, target->pitch / 4, x1 - x0, y1 - y0, tint, target->format->Amask != 0u);
    SDL_UnlockTexture(texture);
    return true;
}

// Goes over the target pixels that the turned rectangle may cover, takes each one's middle back
// into the picture and mixes the four nearest texels. The pivot is measured from the rectangle's
// top left corner, and a positive angle in degrees turns anticlockwise on the screen, where y
// grows downwards.
bool BlendTurned(SDL_Texture* texture, const SDL_Rect* part, float destX, float destY, float destW, float destH, float pivotX, float pivotY,
                 float angle, bool flipX, bool flipY, SDL_Surface* target, const SDL_Rect* clip, Color tint) {
    int tw = 0, th = 0;
    // The size limit also keeps the divisions by destW and destH below away from zero.
    if (!target || destW < 0.5f || destH < 0.5f || !Readable(texture, tw, th) || !Blendable(target)) return false;
    SDL_Rect from = part ? *part : SDL_Rect{0, 0, tw, th};
    // The texel lookup clamps to the part, not to the texture, so a part reaching outside the
    // texture would read beyond its pixels.
    if (from.x < 0 || from.y < 0 || from.w < 1 || from.h < 1 || from.x + from.w > tw || from.y + from.h > th) return false;
    const float rad = angle * 3.14159265358979f / 180.0f;
    const float c = std::cos(rad), s = std::sin(rad);
    const float px = destX + pivotX, py = destY + pivotY;
    // The box round the turned rectangle, cut to the target and the clip.
    float bx0 = 1e30f, by0 = 1e30f, bx1 = -1e30f, by1 = -1e30f;
    for (const float cx : {destX, destX + destW})
        for (const float cy : {destY, destY + destH}) {
            const float dx = cx - px, dy = cy - py;
            const float x = px + dx * c + dy * s, y = py - dx * s + dy * c;
            bx0 = std::min(bx0, x);
            by0 = std::min(by0, y);
            bx1 = std::max(bx1, x);
            by1 = std::max(by1, y);
        }
    // One pixel of margin each way absorbs rounding in the corners; pixels outside the part are
    // dropped one by one later.
    int x0 = std::max(static_cast<int>(std::floor(bx0)) - 1, 0), y0 = std::max(static_cast<int>(std::floor(by0)) - 1, 0);
    int x1 = std::min(static_cast<int>(std::ceil(bx1)) + 1, target->w), y1 = std::min(static_cast<int>(std::ceil(by1)) + 1, target->h);
    if (!CutTo(clip, x0, y0, x1, y1)) return true;
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0) return false;
    const auto* tex = static_cast<const std::uint32_t*>(pixels);
    const int texPitch = pitch / 4;
    // A screen point goes back to the picture: turned back about the pivot, into the rectangle,
    // mirrored, then scaled to the part's texels. The picture point of a pixel's middle moves by
    // (du, dv) a pixel along the row.
    const float sx = from.w / destW, sy = from.h / destH;
    const float mx = flipX ? -1.0f : 1.0f, my = flipY ? -1.0f : 1.0f;
    auto toPicture = [&](float x, float y, float& u, float& v) {
        const float dx = x - px, dy = y - py;
        float lx = pivotX + dx * c - dy * s, ly = pivotY + dx * s + dy * c;
        if (flipX) lx = destW - lx;
        if (flipY) ly = destH - ly;
        // Texel middles lie at half positions, so taking off 0.5 makes u = 0 the middle of the
        // first texel. Drawn at its own size and unturned, each pixel then falls exactly on one
        // texel.
        u = lx * sx - 0.5f;
        v = ly * sy - 0.5f;
    };
    const float du = c * mx * sx, dv = s * my * sy;
    const bool keepAlpha = target->format->Amask != 0u;
    // The part ends where its texels end, as SDL's copies do (a stretched picture of one pixel
    // fills its rectangle); between texels near the end, the last one stands for the one beyond.
    auto texel = [&](int x, int y) -> std::uint32_t {
        x = std::clamp(x, 0, from.w - 1);
        y = std::clamp(y, 0, from.h - 1);
        return tex[static_cast<std::ptrdiff_t>(from.y + y) * texPitch + from.x + x];
    };
    // (u, v) is half a texel before the point: the point lies in the part from -0.5 to size - 0.5.
    const float hiU = static_cast<float>(from.w) - 0.5f, hiV = static_cast<float>(from.h) - 0.5f;
    // Positions in 16.16 fixed point, a texel on (so never negative inside the part).
    constexpr float kOne = 65536.0f;
    // Rounding the step costs at most 1/131072 of a texel a pixel, under 0.01 over a row of 1080.
    // Each row starts afresh from the float position, so the error does not build up down the
    // picture.
    const std::int32_t stepU = static_cast<std::int32_t>(std::lround(du * kOne)), stepV = static_cast<std::int32_t>(std::lround(dv * kOne));
    for (int y = y0; y < y1; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(target->pixels) + static_cast<std::ptrdiff_t>(y) * target->pitch);
        float u = 0.0f, v = 0.0f;
        toPicture(static_cast<float>(x0) + 0.5f, static_cast<float>(y) + 0.5f, u, v);
        // The run of the row whose points lie in the part, a pixel wider each way for safety.
        float first = 0.0f, last = static_cast<float>(x1 - x0);
        // Solves -0.5 <= p + dp * t < hi for t, the pixels from x0, and narrows first and last to
        // it. For a 64-texel part with p = -10.5 and dp = 0.5, a = 20 and b = 148, so the run is
        // 19 to 149. When p hardly changes along the row, the row is wholly in or out, and last =
        // -1 marks it as out.
        auto within = [&](float p, float dp, float hi) {
            if (std::fabs(dp) < 1e-6f) {
                if (p < -0.5f || p >= hi) last = -1.0f;
                return;
            }
            float a = (-0.5f - p) / dp, b = (hi - p) / dp;
            if (a > b) std::swap(a, b);
            first = std::max(first, std::floor(a) - 1.0f);
            last = std::min(last, std::ceil(b) + 1.0f);
        };
        within(u, du, hiU);
        within(v, dv, hiV);
        if (last <= first) continue;
        const int xs = x0 + static_cast<int>(first), xe = std::min(x1, x0 + static_cast<int>(last));
        // The start has to move on by the skipped pixels too, or the row's picture would slide
        // sideways.
        u += du * first;
        v += dv * first;
        std::int32_t fu = static_cast<std::int32_t>(std::lround((u + 1.0f) * kOne)), fv = static_cast<std::int32_t>(std::lround((v + 1.0f) * kOne));
        for (int x = xs; x < xe; ++x, fu += stepU, fv += stepV) {
            // The exact edge test for the widened run. With the added texel, -0.5 becomes 0.5,
            // which is 32768 in fixed point.
            if (fu < 32768 || fv < 32768 || fu >= static_cast<std::int32_t>((hiU + 1.0f) * kOne) || fv >= static_cast<std::int32_t>((hiV + 1.0f) * kOne))
                continue;
            // Taking the added texel off again can give -1, which texel() clamps: u = -0.25 gives
            // fu = 49152, iu = -1 and wx = 192, and both neighbours are then texel 0.
            const int iu = (fu >> 16) - 1, iv = (fv >> 16) - 1;
            const std::uint32_t wx = (static_cast<std::uint32_t>(fu) >> 8) & 0xFFu, wy = (static_cast<std::uint32_t>(fv) >> 8) & 0xFFu;
            // Weights of the four texels, summing to 256 exactly.
            const std::uint32_t w11 = (wx * wy) >> 8, w10 = wx - w11, w01 = wy - w11, w00 = 256u - wx - wy + w11;
            const std::uint32_t t[4] = {texel(iu, iv), texel(iu + 1, iv), texel(iu, iv + 1), texel(iu + 1, iv + 1)};
            const std::uint32_t w[4] = {w00, w10, w01, w11};
            std::uint32_t a = 0, r = 0, g = 0, b = 0;
            for (int i = 0; i < 4; ++i) {
                const std::uint32_t ta = t[i] >> 24;
                if (ta == 0) continue;
                // Colour is weighted by alpha as well, so the hidden colour of clear texels does
                // not bleed into the edges. The sums reach at most 256 * 255 * 255, well within 32
                // bits.
                const std::uint32_t wa = w[i] * ta; // up to 256 * 255
                a += wa;
                r += wa * ((t[i] >> 16) & 0xFFu);
                g += wa * ((t[i] >> 8) & 0xFFu);
                b += wa * (t[i] & 0xFFu);
            }
            if (a == 0) continue;
            // a: alpha times 256; r, g, b: colour times alpha times 256 (premultiplied).
            std::uint32_t alpha = (a + 128u) >> 8;
            // 65280 is 256 * 255, and adding half of it rounds to nearest. Four opaque texels of
            // red 200 sum to 256 * 255 * 200 and come back as 200.
            std::uint32_t pr = (r + 32640u) / 65280u, pg = (g + 32640u) / 65280u, pb = (b + 32640u) / 65280u;
            if (!(tint == Color{})) {
                // The colour already holds the alpha, so the tint's alpha must scale it too: 128
                // at alpha 128, with tint red 255 and alpha 128, becomes 64 at alpha 64.
                pr = Div255(Div255(pr * tint.r) * tint.a);
                pg = Div255(Div255(pg * tint.g) * tint.a);
                pb = Div255(Div255(pb * tint.b) * tint.a);
                alpha = Div255(alpha * tint.a);
            }
            // Rounding may leave a colour above its alpha. Held to alpha, colour plus the kept
            // background stays within 255 and cannot carry into the next channel.
            pr = std::min(pr, alpha);
            pg = std::min(pg, alpha);
            pb = std::min(pb, alpha);
            const std::uint32_t d = row[x], keep = 255u - alpha;
            const std::uint32_t dr = pr + Div255(keep * ((d >> 16) & 0xFFu)), dg = pg + Div255(keep * ((d >> 8) & 0xFFu)),
                                db = pb + Div255(keep * (d & 0xFFu));
            // A target without alpha keeps its top byte as it was.
            const std::uint32_t da = keepAlpha ? alpha + Div255(keep * (d >> 24)) : (d & 0xFF000000u) >> 24;
            row[x] = (da << 24) | (dr << 16) | (dg << 8) | db;
        }
    }
    SDL_UnlockTexture(texture);
    return true;
}

} // namespace mz
