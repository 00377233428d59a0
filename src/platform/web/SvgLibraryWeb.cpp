// The browser form of the game's pictures: the same SVG files, rasterised by SDL_image's SVG
// reader (WebSvgRaster) instead of librsvg and cairo (neither is built for the page). The few
// pictures the reader draws visibly apart from librsvg (tools/art/art-compare lists them) are
// rasterised ahead of time by librsvg when the page is built, at the sizes the game draws them on
// common screens; such a picture close enough to the size wanted is resampled to it, any other
// size falls back to the reader. There are no threads in the page: pictures wanted at once are
// drawn one after another.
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
#include <set>
#include <sstream>

#include "platform/core/Log.h"
#include "platform/storage/AssetFolder.h"
#include "platform/web/WebSvgRaster.h"

namespace mz {
namespace {

struct Entry {
    std::string text; // the file as read
    Vec2 size{};
    bool ok = false;
};

std::string artFolder; // empty until the first picture: then the art folder of the game's assets
bool customFolder = false; // an art folder other than the game's was set
std::map<std::string, Entry> entries;
long rasterisations = 0;

// A turned picture is asked for at many angles one after another: its upright raster is kept from
// one to the next.
struct UprightKept {
    std::string name;
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> argb;
};
UprightKept uprightKept;

const std::string& CurrentArtFolder() {
    if (artFolder.empty()) artFolder = AssetFolder::Root() + "/art";
    return artFolder;
}

// The pictures rasterised ahead of time by librsvg (the build's list of those the SVG reader draws
// too far from the desktop's), as NAME@WxH.argb in the page's raster folder; found on first use.
struct Prerendered {
    int width = 0;
    int height = 0;
    std::string path;
    bool anySize = false; // a soft picture (in the folder's any/), resampled to every size
};
std::map<std::string, std::vector<Prerendered>> prerendered;
bool prerenderedFound = false;
// The pictures already logged as drawn from their picture made ahead of time, or by the reader.
std::set<std::string> toldMadeAhead, toldReader;

void FindPrerendered() {
    if (prerenderedFound) return;
    prerenderedFound = true;
    for (const bool anySize : {false, true}) {
        const std::string folder = std::string(MIZZARA_WEB_RASTER_DIR) + (anySize ? "/any" : "");
        std::error_code ec;
        for (const auto& file : std::filesystem::directory_iterator(folder, ec)) {
            const std::string stem = file.path().stem().string();
            const std::size_t at = stem.rfind('@');
            int w = 0, h = 0;
            if (file.path().extension() != ".argb" || at == std::string::npos ||
                std::sscanf(stem.c_str() + at + 1, "%dx%d", &w, &h) != 2 || w <= 0 || h <= 0)
                continue;
            prerendered[stem.substr(0, at)].push_back({w, h, file.path().string(), anySize});
        }
    }
    for (auto& [name, sizes] : prerendered)
        std::sort(sizes.begin(), sizes.end(), [](const Prerendered& a, const Prerendered& b) { return a.width < b.width; });
}

// The picture rasterised ahead of time for width x height: a soft one made for any size, else one
// within 3 % of the wanted size on each side, in whole pixels (so exact below 34 pixels). Resampled
// further, a small or far-stretched picture (what the list holds) comes out further from librsvg
// than the reader's drawing.
const Prerendered* ClosePrerendered(const std::string& name, int width, int height) {
    FindPrerendered();
    auto found = prerendered.find(name);
    if (found == prerendered.end()) return nullptr;
    for (const Prerendered& p : found->second) {
        if (p.anySize) return &p;
        if (std::abs(p.width - width) <= static_cast<int>(width * 0.03f) && std::abs(p.height - height) <= static_cast<int>(height * 0.03f))
            return &p;
    }
    return nullptr;
}

// The picture rasterised ahead of time, resampled to width x height. Its file is its pixels'
// straight ARGB words, little-endian as the page's memory, rows from the top.
bool DrawPrerendered(const Prerendered& p, int width, int height, std::vector<std::uint32_t>& argb) {
    std::ifstream in(p.path, std::ios::binary);
    std::vector<std::uint32_t> drawn(static_cast<std::size_t>(p.width) * p.height);
    const std::streamsize bytes = static_cast<std::streamsize>(drawn.size() * sizeof(std::uint32_t));
    if (!in.read(reinterpret_cast<char*>(drawn.data()), bytes) || in.peek() != std::ifstream::traits_type::eof()) return false;
    if (p.width == width && p.height == height)
        argb = std::move(drawn);
    else
        WebSvgRaster::Resample(drawn, p.width, p.height, width, height, argb);
    return true;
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
    e.text = WebSvgRaster::PercentGradients(text.str());
    e.size = WebSvgRaster::DocumentSize(e.text);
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

bool DrawStretched(const std::string& name, const Entry& e, int width, int height, std::vector<std::uint32_t>& argb, bool quiet) {
    ++rasterisations;
    // The game's own art folder only: a folder set by a test has no pictures made ahead of time.
    if (!customFolder) {
        const std::string size = std::to_string(width) + "x" + std::to_string(height);
        if (const Prerendered* p = ClosePrerendered(name, width, height)) {
            if (DrawPrerendered(*p, width, height, argb)) {
                if (toldMadeAhead.insert(name).second)
                    Log::Info("Sprite '" + name + "' at " + size + " from its picture made ahead of time at " +
                              std::to_string(p->width) + "x" + std::to_string(p->height));
                return true;
            }
            if (!quiet) Log::Warning("Sprite '" + name + "' made ahead of time cannot be read (not " +
                                     std::to_string(p->width) + "x" + std::to_string(p->height) + " pixels): " + p->path);
        } else if (prerendered.count(name) && toldReader.insert(name).second) {
            // Worth a size in web/art-prerendered.txt when it comes up on a common screen and differs there.
            Log::Info("Sprite '" + name + "' at " + size + " is drawn by the SVG reader: no picture made ahead of time is close "
                      "to that size (said once a picture)");
        }
    }
    std::string error;
    if (WebSvgRaster::Draw(e.text, e.size, width, height, argb, error, WebSvgRaster::Oversample(width, height))) return true;
    if (!quiet) Log::Warning("Sprite '" + name + "' cannot be drawn at " + std::to_string(width) + "x" + std::to_string(height) + ": " + error);
    return false;
}

} // namespace

void SvgLibrary::SetArtFolder(const std::string& folder) {
    artFolder = folder;
    customFolder = true;
    entries.clear();
    uprightKept = UprightKept{};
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

bool SvgLibrary::RasteriseTurned(const std::string& name, int width, int height, float angle, bool flipX, bool flipY,
                                 std::vector<std::uint32_t>& argb, int& outWidth, int& outHeight) {
    UprightKept& kept = uprightKept;
    if (kept.name != name || kept.width != width || kept.height != height || kept.argb.empty()) {
        kept.name.clear();
        if (!Rasterise(name, width, height, kept.argb)) return false;
        kept.name = name;
        kept.width = width;
        kept.height = height;
    }
    const std::vector<std::uint32_t>& upright = kept.argb;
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
            argb[static_cast<std::size_t>(y) * outWidth + x] = WebSvgRaster::Sample(upright, width, height, ux + width * 0.5f, uy + height * 0.5f);
        }
    }
    return true;
}

long SvgLibrary::Rasterisations() { return rasterisations; }

void SvgLibrary::Clear() {
    entries.clear();
    uprightKept = UprightKept{};
}

} // namespace mz
