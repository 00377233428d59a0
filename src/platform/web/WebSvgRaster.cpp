/*
 * Turns SVG text into straight-alpha ARGB words by way of SDL_image. Draw calls neither
 * PercentGradients nor DocumentSize: its caller passes the text already rewritten and the
 * document's size. Draw picks one scale for both axes, has the reader rasterise at it, copies the
 * surface into packed words and gives them to Resample when the size differs from the one wanted.
 * Resample averages whole-factor shrinks itself and goes through Sample for other ratios. The
 * functions keep no state between calls.
 */
#include "platform/web/WebSvgRaster.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <regex>
#include <sstream>

namespace mz {
namespace {

// A number attribute of the root element ("540", "540px"), or nothing.
std::optional<float> Attribute(const std::string& root, const std::string& name) {
    // The leading space keeps "width" from matching the tail of "stroke-width". DocumentSize puts
    // a space before the root's text so its first attribute can match too.
    const std::string key = " " + name + "=";
    std::size_t at = root.find(key);
    if (at == std::string::npos) return std::nullopt;
    at += key.size();
    if (at >= root.size() || (root[at] != '"' && root[at] != '\'')) return std::nullopt;
    const char quote = root[at];
    const std::size_t end = root.find(quote, at + 1);
    if (end == std::string::npos) return std::nullopt;
    const std::string value = root.substr(at + 1, end - at - 1);
    // A percentage is relative to a viewport unknown here, so it counts as absent and DocumentSize
    // goes on to the view box.
    if (value.find('%') != std::string::npos) return std::nullopt;
    char* stop = nullptr;
    // strtof stops at the first character that is no number, so "540px" gives 540; if it read
    // nothing, there is no value.
    const float v = std::strtof(value.c_str(), &stop);
    if (stop == value.c_str()) return std::nullopt;
    return v;
}

// One channel of a straight ARGB word.
inline float Channel(std::uint32_t p, int shift) { return static_cast<float>((p >> shift) & 0xFFu); }

// The cast truncates, so half is added first: 127.6 becomes 128. The clamp keeps the result within
// eight bits, or it would spill into the neighbouring channel when shifted.
inline std::uint32_t Byte(float v) { return static_cast<std::uint32_t>(std::clamp(v + 0.5f, 0.0f, 255.0f)); }

} // namespace

Vec2 WebSvgRaster::DocumentSize(const std::string& text) {
    const std::size_t start = text.find("<svg");
    if (start == std::string::npos) return {};
    const std::size_t end = text.find('>', start);
    const std::string root = " " + text.substr(start + 4, end == std::string::npos ? std::string::npos : end - start - 4);
    Vec2 size{};
    if (auto w = Attribute(root, "width")) size.x = *w;
    if (auto h = Attribute(root, "height")) size.y = *h;
    // Both sides must be positive; a width alone is dropped and both come from the view box.
    if (size.x > 0.0f && size.y > 0.0f) return size;
    const std::string key = " viewBox=";
    std::size_t at = root.find(key);
    if (at == std::string::npos) return {};
    // The extra 1 skips the opening quote.
    std::istringstream box(root.substr(at + key.size() + 1));
    float x = 0.0f, y = 0.0f, w = 0.0f, h = 0.0f;
    char comma = 0;
    if (!(box >> x)) return {};
    // Reading a number skips spaces but not a comma, which would make the next read fail.
    if (box.peek() == ',') box >> comma;
    box >> y;
    if (box.peek() == ',') box >> comma;
    box >> w;
    if (box.peek() == ',') box >> comma;
    box >> h;
    // The origin is read just to get past it: "0 0 540 960" gives 540 x 960. A missing number
    // stays 0, a size Draw refuses.
    return {w, h};
}

std::string WebSvgRaster::PercentGradients(const std::string& text) {
    static const std::regex tag(R"(<(linear|radial)Gradient\b[^>]*>)");
    // The closing quote must follow the number, so "50%" does not match and running the rewrite
    // twice changes nothing more.
    static const std::regex coordinate(R"(\b(x1|y1|x2|y2|cx|cy|r|fx|fy|fr)\s*=\s*"\s*(-?[0-9]*\.?[0-9]+(?:[eE][-+]?[0-9]+)?)\s*")");
    std::string out;
    out.reserve(text.size() + 256);
    auto last = text.cbegin();
    for (std::sregex_iterator it(text.begin(), text.end(), tag), end; it != end; ++it) {
        const std::smatch& m = *it;
        out.append(last, m[0].first);
        std::string element = m.str();
        // userSpaceOnUse coordinates are in the drawing's own units, where a percentage would mean
        // another place, so such a tag is copied as it is.
        if (element.find("userSpaceOnUse") == std::string::npos) {
            std::string rewritten;
            auto at = element.cbegin();
            for (std::sregex_iterator c(element.begin(), element.end(), coordinate), cend; c != cend; ++c) {
                rewritten.append(at, (*c)[0].first);
                // A box unit of 1 is the whole box: x1="0.25" becomes x1="25%".
                const float value = std::strtof((*c)[2].str().c_str(), nullptr) * 100.0f;
                char number[32];
                std::snprintf(number, sizeof number, "%g", static_cast<double>(value));
                rewritten += (*c)[1].str() + "=\"" + number + "%\"";
                at = (*c)[0].second;
            }
            rewritten.append(at, element.cend());
            // Replaced after the loop, because the matches and "at" point into element while it
            // runs.
            element = std::move(rewritten);
        }
        out += element;
        last = m[0].second;
    }
    out.append(last, text.cend());
    return out;
}

std::uint32_t WebSvgRaster::Sample(const std::vector<std::uint32_t>& src, int sw, int sh, float x, float y) {
    // Pixel centres lie at half coordinates. After the shift x = 2.5 becomes 2.0, so fx is 0 and
    // column 2 alone counts.
    x -= 0.5f;
    y -= 0.5f;
    // floor, not a plain cast: -0.5 must give -1, and a cast would give 0.
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const float fx = x - x0, fy = y - y0;
    float a = 0.0f, r = 0.0f, g = 0.0f, b = 0.0f;
    for (int j = 0; j < 2; ++j) {
        for (int i = 0; i < 2; ++i) {
            const int px = x0 + i, py = y0 + j;
            // The weight of an outside neighbour is lost, not shared out, so edges fade: at x = 0
            // on an opaque picture half the weight falls outside and alpha comes out as 128.
            if (px < 0 || py < 0 || px >= sw || py >= sh) continue;
            const float weight = (i ? fx : 1.0f - fx) * (j ? fy : 1.0f - fy);
            const std::uint32_t p = src[static_cast<std::size_t>(py) * sw + px];
            // Colours are summed times their alpha and divided by the alpha sum at the end, so
            // see-through pixels lend no colour to their neighbours.
            const float pa = Channel(p, 24) * weight;
            a += pa;
            r += Channel(p, 16) * pa;
            g += Channel(p, 8) * pa;
            b += Channel(p, 0) * pa;
        }
    }
    if (a <= 0.0f) return 0u;
    return (Byte(a) << 24) | (Byte(r / a) << 16) | (Byte(g / a) << 8) | Byte(b / a);
}

void WebSvgRaster::Resample(const std::vector<std::uint32_t>& src, int sw, int sh, int width, int height,
                            std::vector<std::uint32_t>& out) {
    // Starts see-through, so the loops can skip pixels whose alpha sum is 0. Width and height must
    // be above zero, as the next line divides by them.
    out.assign(static_cast<std::size_t>(width) * height, 0u);
    if (sw % width == 0 && sh % height == 0) {
        // Shrinking by whole factors (a picture drawn larger for finer edges): plain box averages.
        const int kx = sw / width, ky = sh / height;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                float a = 0.0f, r = 0.0f, g = 0.0f, b = 0.0f;
                for (int j = 0; j < ky; ++j) {
                    const std::uint32_t* row = src.data() + static_cast<std::size_t>(y * ky + j) * sw + static_cast<std::size_t>(x) * kx;
                    for (int i = 0; i < kx; ++i) {
                        const std::uint32_t p = row[i];
                        const float pa = Channel(p, 24);
                        a += pa;
                        r += Channel(p, 16) * pa;
                        g += Channel(p, 8) * pa;
                        b += Channel(p, 0) * pa;
                    }
                }
                if (a <= 0.0f) continue;
                // Alpha is averaged over the whole block, colour over the alpha sum alone: one
                // opaque red pixel in a 2 x 2 block gives alpha 64 and red still 255.
                out[static_cast<std::size_t>(y) * width + x] = (Byte(a / (kx * ky)) << 24) | (Byte(r / a) << 16) | (Byte(g / a) << 8) | Byte(b / a);
            }
        }
        return;
    }
    const float sx = static_cast<float>(sw) / width, sy = static_cast<float>(sh) / height;
    // Samples per output pixel on each axis, one when growing. Shrinking 300 to 200 gives a step
    // of 1.5 and two samples, for the first pixel at 0.375 and 1.125.
    const int nx = std::max(1, static_cast<int>(std::ceil(sx))), ny = std::max(1, static_cast<int>(std::ceil(sy)));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            float a = 0.0f, r = 0.0f, g = 0.0f, b = 0.0f;
            for (int j = 0; j < ny; ++j) {
                for (int i = 0; i < nx; ++i) {
                    const std::uint32_t p = Sample(src, sw, sh, (x + (i + 0.5f) / nx) * sx, (y + (j + 0.5f) / ny) * sy);
                    const float pa = Channel(p, 24);
                    a += pa;
                    r += Channel(p, 16) * pa;
                    g += Channel(p, 8) * pa;
                    b += Channel(p, 0) * pa;
                }
            }
            if (a <= 0.0f) continue;
            out[static_cast<std::size_t>(y) * width + x] = (Byte(a / (nx * ny)) << 24) | (Byte(r / a) << 16) | (Byte(g / a) << 8) | Byte(b / a);
        }
    }
}

int WebSvgRaster::Oversample(int width, int height) {
    // The limits compare areas, not sides: 320 x 80 has as many pixels as 160 x 160 and is also
    // drawn three times larger.
    const long pixels = static_cast<long>(width) * height;
    if (pixels <= 160L * 160L) return 3;
    if (pixels <= 400L * 400L) return 2;
    return 1;
}

bool WebSvgRaster::Draw(const std::string& text, Vec2 size, int width, int height, std::vector<std::uint32_t>& argb,
                        std::string& error, int oversample) {
    if (size.x <= 0.0f || size.y <= 0.0f || width <= 0 || height <= 0) {
        error = "no size";
        return false;
    }
    // One scale for both axes, large enough to cover width x height.
    // A picture stretched far is drawn large along one axis to cover the other: drawing larger
    // still for its edges would cost many times a plain picture's work.
    const float cover = std::max(width / size.x, height / size.y);
    // The 1e-3 keeps a rounding error such as 64.00001 from adding a pixel. A 100 x 50 picture
    // over 200 x 200 has cover 4 and a covering size of 400 x 200.
    const int coverWidth = std::max(width, static_cast<int>(std::ceil(size.x * cover - 1e-3f)));
    const int coverHeight = std::max(height, static_cast<int>(std::ceil(size.y * cover - 1e-3f)));
    // The limit goes by the covering size, not the wanted one: 400 x 200 allows 2 at most, so the
    // example is drawn at 800 x 400 and shrinks by whole factors, 4 and 2.
    oversample = std::clamp(oversample, 1, Oversample(coverWidth, coverHeight));
    float scale = cover * oversample;
    int w = std::max(width * oversample, static_cast<int>(std::ceil(size.x * scale - 1e-3f)));
    int h = std::max(height * oversample, static_cast<int>(std::ceil(size.y * scale - 1e-3f)));
    // Stretched very far (a 512 x 64 beam over 30 x 1920 pixels would cover 15360 x 1920), the
    // picture is drawn no larger than four times the pixels wanted or a phone's full screen, and
    // stretched the rest of the way: along the stretched axis it changes slowly anyway.
    const double wanted = static_cast<double>(width) * height;
    const double limit = std::max(wanted * 4.0, 1080.0 * 1920.0);
    if (static_cast<double>(w) * h > limit) {
        // The square root, because the scale acts on both axes. The beam above goes from scale 30
        // to about 7.95 and is drawn at 4073 x 510; Resample then shrinks its width and grows its
        // height.
        scale *= static_cast<float>(std::sqrt(limit / (static_cast<double>(w) * h)));
        w = std::max(1, static_cast<int>(std::ceil(size.x * scale - 1e-3f)));
        h = std::max(1, static_cast<int>(std::ceil(size.y * scale - 1e-3f)));
    }
    // The stream reads text's own memory without copying it. The loader leaves the stream open, so
    // it is closed below whether or not the load worked.
    SDL_RWops* rw = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
    SDL_Surface* drawn = rw ? IMG_LoadSizedSVG_RW(rw, w, h) : nullptr;
    if (rw) SDL_RWclose(rw);
    if (!drawn) {
        error = IMG_GetError();
        return false;
    }
    // This format puts alpha in the top byte of each 32-bit word, as the shifts given to Channel
    // expect.
    SDL_Surface* words = SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(drawn);
    if (!words) {
        error = SDL_GetError();
        return false;
    }
    std::vector<std::uint32_t> covering(static_cast<std::size_t>(words->w) * words->h);
    // Row by row, because a surface row may be padded beyond its pixels while Resample expects
    // packed rows.
    for (int y = 0; y < words->h; ++y)
        std::copy_n(reinterpret_cast<const std::uint32_t*>(static_cast<const unsigned char*>(words->pixels) + static_cast<std::size_t>(y) * words->pitch),
                    words->w, covering.data() + static_cast<std::size_t>(y) * words->w);
    // Taken from the surface rather than from w and h, and kept because the surface is freed
    // before they are used.
    const int cw = words->w, ch = words->h;
    SDL_FreeSurface(words);
    if (cw == width && ch == height)
        argb = std::move(covering);
    else
        Resample(covering, cw, ch, width, height, argb);
    return true;
}

} // namespace mz
