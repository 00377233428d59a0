// The browser form of the game's pictures: the same SVG files, rasterised by SDL_image's SVG
// reader instead of librsvg and cairo (neither is built for the page). It draws at one scale for
// both axes, so a picture wanted stretched is drawn large enough for both and then resampled.
// There are no threads in the page: pictures wanted at once are drawn one after another.
// The SVG reader takes the plain numbers of a gradient laid over its shape's box (the default
// units, x1="0.5") for pixels and paints such gradients in one flat colour; written as percentages
// ("50%") it places them as librsvg does, so the files are rewritten that way as they are read.
#include "platform/render/SvgLibrary.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include "platform/core/Log.h"
#include "platform/storage/AssetFolder.h"

namespace mz {
namespace {

struct Entry {
    std::string text; // the file as read
    Vec2 size{};
    bool ok = false;
};

std::string artFolder; // empty until the first picture: then the art folder of the game's assets
std::map<std::string, Entry> entries;
long rasterisations = 0;

const std::string& CurrentArtFolder() {
    if (artFolder.empty()) artFolder = AssetFolder::Root() + "/art";
    return artFolder;
}

// A number attribute of the root element ("540", "540px"), or nothing.
std::optional<float> Attribute(const std::string& root, const std::string& name) {
    const std::string key = " " + name + "=";
    std::size_t at = root.find(key);
    if (at == std::string::npos) return std::nullopt;
    at += key.size();
    if (at >= root.size() || (root[at] != '"' && root[at] != '\'')) return std::nullopt;
    const char quote = root[at];
    const std::size_t end = root.find(quote, at + 1);
    if (end == std::string::npos) return std::nullopt;
    const std::string value = root.substr(at + 1, end - at - 1);
    if (value.find('%') != std::string::npos) return std::nullopt;
    char* stop = nullptr;
    const float v = std::strtof(value.c_str(), &stop);
    if (stop == value.c_str()) return std::nullopt;
    return v;
}

// The picture's size as librsvg gives it: width and height in pixels, else the view box's.
Vec2 DocumentSize(const std::string& text) {
    const std::size_t start = text.find("<svg");
    if (start == std::string::npos) return {};
    const std::size_t end = text.find('>', start);
    const std::string root = " " + text.substr(start + 4, end == std::string::npos ? std::string::npos : end - start - 4);
    Vec2 size{};
    if (auto w = Attribute(root, "width")) size.x = *w;
    if (auto h = Attribute(root, "height")) size.y = *h;
    if (size.x > 0.0f && size.y > 0.0f) return size;
    const std::string key = " viewBox=";
    std::size_t at = root.find(key);
    if (at == std::string::npos) return {};
    std::istringstream box(root.substr(at + key.size() + 1));
    float x = 0.0f, y = 0.0f, w = 0.0f, h = 0.0f;
    char comma = 0;
    if (!(box >> x)) return {};
    if (box.peek() == ',') box >> comma;
    box >> y;
    if (box.peek() == ',') box >> comma;
    box >> w;
    if (box.peek() == ',') box >> comma;
    box >> h;
    return {w, h};
}

// The file with the plain-number coordinates of its box-unit gradients written as percentages.
std::string PercentGradients(const std::string& text) {
    static const std::regex tag(R"(<(linear|radial)Gradient\b[^>]*>)");
    static const std::regex coordinate(R"(\b(x1|y1|x2|y2|cx|cy|r|fx|fy|fr)\s*=\s*"\s*(-?[0-9]*\.?[0-9]+(?:[eE][-+]?[0-9]+)?)\s*")");
    std::string out;
    out.reserve(text.size() + 256);
    auto last = text.cbegin();
    for (std::sregex_iterator it(text.begin(), text.end(), tag), end; it != end; ++it) {
        const std::smatch& m = *it;
        out.append(last, m[0].first);
        std::string element = m.str();
        if (element.find("userSpaceOnUse") == std::string::npos) {
            std::string rewritten;
            auto at = element.cbegin();
            for (std::sregex_iterator c(element.begin(), element.end(), coordinate), cend; c != cend; ++c) {
                rewritten.append(at, (*c)[0].first);
                const float value = std::strtof((*c)[2].str().c_str(), nullptr) * 100.0f;
                char number[32];
                std::snprintf(number, sizeof number, "%g", static_cast<double>(value));
                rewritten += (*c)[1].str() + "=\"" + number + "%\"";
                at = (*c)[0].second;
            }
            rewritten.append(at, element.cend());
            element = std::move(rewritten);
        }
        out += element;
        last = m[0].second;
    }
    out.append(last, text.cend());
    return out;
}

const Entry& Load(const std::string& name) {
    auto found = entries.find(name);
    if (found != entries.end()) return found->second;
    Entry& e = entries[name];
    std::filesystem::path path = std::filesystem::path(CurrentArtFolder()) / (name + ".svg");
    std::error_code ec;
    if (name.empty() || !std::filesystem::is_regular_file(path, ec)) {
        Log::Warning("Sprite '" + name + "' is missing: " + path.string());
        return e;
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    e.text = PercentGradients(text.str());
    e.size = DocumentSize(e.text);
    if (e.text.find("<svg") == std::string::npos) {
        Log::Warning("Sprite '" + name + "' cannot be read: " + path.string());
        return e;
    }
    if (e.size.x <= 0.0f || e.size.y <= 0.0f) {
        Log::Warning("Sprite '" + name + "' has no size: " + path.string());
        return e;
    }
    e.ok = true;
    return e;
}

// The picture drawn at one scale, large enough to cover width x height, as straight ARGB words.
bool DrawCovering(const std::string& name, const Entry& e, int width, int height, std::vector<std::uint32_t>& argb,
                  int& drawnWidth, int& drawnHeight, bool quiet) {
    const float scale = std::max(width / e.size.x, height / e.size.y);
    const int w = std::max(width, static_cast<int>(std::ceil(e.size.x * scale - 1e-3f)));
    const int h = std::max(height, static_cast<int>(std::ceil(e.size.y * scale - 1e-3f)));
    SDL_RWops* rw = SDL_RWFromConstMem(e.text.data(), static_cast<int>(e.text.size()));
    SDL_Surface* drawn = rw ? IMG_LoadSizedSVG_RW(rw, w, h) : nullptr;
    if (rw) SDL_RWclose(rw);
    ++rasterisations;
    if (!drawn) {
        if (!quiet) Log::Warning("Sprite '" + name + "' cannot be drawn: " + IMG_GetError());
        return false;
    }
    SDL_Surface* words = SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(drawn);
    if (!words) {
        if (!quiet) Log::Warning("Sprite '" + name + "' cannot be rasterised at " + std::to_string(width) + "x" + std::to_string(height));
        return false;
    }
    drawnWidth = words->w;
    drawnHeight = words->h;
    argb.resize(static_cast<std::size_t>(drawnWidth) * drawnHeight);
    for (int y = 0; y < drawnHeight; ++y)
        std::copy_n(reinterpret_cast<const std::uint32_t*>(static_cast<const unsigned char*>(words->pixels) + static_cast<std::size_t>(y) * words->pitch),
                    drawnWidth, argb.data() + static_cast<std::size_t>(y) * drawnWidth);
    SDL_FreeSurface(words);
    return true;
}

// One channel of a straight ARGB word.
inline float Channel(std::uint32_t p, int shift) { return static_cast<float>((p >> shift) & 0xFFu); }

// Samples src (sw x sh) at (x, y) in its pixels, bilinear, colours weighted by alpha so see-through
// pixels lend no colour; outside the picture is see-through.
std::uint32_t Sample(const std::vector<std::uint32_t>& src, int sw, int sh, float x, float y) {
    x -= 0.5f;
    y -= 0.5f;
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const float fx = x - x0, fy = y - y0;
    float a = 0.0f, r = 0.0f, g = 0.0f, b = 0.0f;
    for (int j = 0; j < 2; ++j) {
        for (int i = 0; i < 2; ++i) {
            const int px = x0 + i, py = y0 + j;
            if (px < 0 || py < 0 || px >= sw || py >= sh) continue;
            const float weight = (i ? fx : 1.0f - fx) * (j ? fy : 1.0f - fy);
            const std::uint32_t p = src[static_cast<std::size_t>(py) * sw + px];
            const float pa = Channel(p, 24) * weight;
            a += pa;
            r += Channel(p, 16) * pa;
            g += Channel(p, 8) * pa;
            b += Channel(p, 0) * pa;
        }
    }
    if (a <= 0.0f) return 0u;
    auto byte = [](float v) { return static_cast<std::uint32_t>(std::clamp(v + 0.5f, 0.0f, 255.0f)); };
    return (byte(a) << 24) | (byte(r / a) << 16) | (byte(g / a) << 8) | byte(b / a);
}

// Resamples src (sw x sh) over width x height: a box average when shrinking, so thin lines keep
// their weight.
void Resample(const std::vector<std::uint32_t>& src, int sw, int sh, int width, int height, std::vector<std::uint32_t>& out) {
    out.assign(static_cast<std::size_t>(width) * height, 0u);
    const float sx = static_cast<float>(sw) / width, sy = static_cast<float>(sh) / height;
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
            auto byte = [](float v) { return static_cast<std::uint32_t>(std::clamp(v + 0.5f, 0.0f, 255.0f)); };
            out[static_cast<std::size_t>(y) * width + x] = (byte(a / (nx * ny)) << 24) | (byte(r / a) << 16) | (byte(g / a) << 8) | byte(b / a);
        }
    }
}

bool DrawStretched(const std::string& name, const Entry& e, int width, int height, std::vector<std::uint32_t>& argb, bool quiet) {
    std::vector<std::uint32_t> drawn;
    int w = 0, h = 0;
    if (!DrawCovering(name, e, width, height, drawn, w, h, quiet)) return false;
    if (w == width && h == height) {
        argb = std::move(drawn);
        return true;
    }
    Resample(drawn, w, h, width, height, argb);
    return true;
}

} // namespace

void SvgLibrary::SetArtFolder(const std::string& folder) {
    artFolder = folder;
    entries.clear();
}

std::string SvgLibrary::ArtFolder() { return CurrentArtFolder(); }

std::optional<Vec2> SvgLibrary::Size(const std::string& name) {
    const Entry& e = Load(name);
    if (!e.ok) return std::nullopt;
    return e.size;
}

bool SvgLibrary::Rasterise(const std::string& name, int width, int height, std::vector<std::uint32_t>& argb) {
    const Entry& e = Load(name);
    if (!e.ok || width <= 0 || height <= 0) return false;
    return DrawStretched(name, e, width, height, argb, false);
}

std::vector<SvgLibrary::Raster> SvgLibrary::RasteriseMany(const std::vector<Raster>& wanted) {
    std::vector<Raster> out = wanted;
    for (Raster& r : out) {
        const Entry& e = Load(r.name);
        if (!e.ok || r.width <= 0 || r.height <= 0) continue;
        if (!DrawStretched(r.name, e, r.width, r.height, r.argb, true)) continue;
        r.ok = true;
        const std::uint32_t first = r.argb.empty() ? 0u : r.argb.front();
        r.opaque = std::all_of(r.argb.begin(), r.argb.end(), [](std::uint32_t p) { return (p >> 24) == 255; });
        r.uniform = !r.argb.empty() && std::all_of(r.argb.begin(), r.argb.end(), [first](std::uint32_t p) { return p == first; });
    }
    return out;
}

void SvgLibrary::TurnedBox(int width, int height, float angle, int& outWidth, int& outHeight) {
    double r = angle * 3.14159265358979 / 180.0;
    double c = std::fabs(std::cos(r)), s = std::fabs(std::sin(r));
    outWidth = std::max(1, static_cast<int>(std::ceil(width * c + height * s - 1e-6)));
    outHeight = std::max(1, static_cast<int>(std::ceil(width * s + height * c - 1e-6)));
}

bool SvgLibrary::RasteriseTurned(const std::string& name, int width, int height, float angle, bool flipX, bool flipY,
                                 std::vector<std::uint32_t>& argb, int& outWidth, int& outHeight) {
    std::vector<std::uint32_t> upright;
    if (!Rasterise(name, width, height, upright)) return false;
    TurnedBox(width, height, angle, outWidth, outHeight);
    argb.assign(static_cast<std::size_t>(outWidth) * outHeight, 0u);
    // Each pixel of the box looks back through the turn into the upright picture. The game's
    // angles turn counter-clockwise as seen, on a y-down raster.
    const float rad = angle * 3.14159265358979f / 180.0f;
    const float c = std::cos(rad), s = std::sin(rad);
    for (int y = 0; y < outHeight; ++y) {
        for (int x = 0; x < outWidth; ++x) {
            const float dx = x + 0.5f - outWidth * 0.5f, dy = y + 0.5f - outHeight * 0.5f;
            float ux = c * dx - s * dy, uy = s * dx + c * dy;
            if (flipX) ux = -ux;
            if (flipY) uy = -uy;
            argb[static_cast<std::size_t>(y) * outWidth + x] = Sample(upright, width, height, ux + width * 0.5f, uy + height * 0.5f);
        }
    }
    return true;
}

long SvgLibrary::Rasterisations() { return rasterisations; }

void SvgLibrary::Clear() { entries.clear(); }

} // namespace mz
