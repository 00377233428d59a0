#include "platform/render/SvgLibrary.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>

#include "platform/core/Log.h"
#include "platform/storage/AssetFolder.h"

namespace mz {
namespace {

struct HandleDeleter {
    void operator()(RsvgHandle* h) const {
        if (h) g_object_unref(h);
    }
};

struct Entry {
    std::unique_ptr<RsvgHandle, HandleDeleter> handle;
    Vec2 size{};
    bool ok = false;
};

std::string artFolder; // empty until the first picture: then the art folder of the game's assets
std::map<std::string, Entry> entries;
std::atomic<long> rasterisations{0};

const std::string& CurrentArtFolder() {
    if (artFolder.empty()) artFolder = AssetFolder::Root() + "/art";
    return artFolder;
}

// Reads one picture's file into e; quiet: nothing is logged (another thread's work).
void ReadFile(const std::string& folder, const std::string& name, Entry& e, bool quiet) {
    std::filesystem::path path = std::filesystem::path(folder) / (name + ".svg");
    std::error_code ec;
    if (name.empty() || !std::filesystem::is_regular_file(path, ec)) {
        if (!quiet) Log::Warning("Sprite '" + name + "' is missing: " + path.string());
        return;
    }
    // The file is read here and handed over as bytes: given a file name, librsvg opens it through
    // GIO, whose first use loads GIO's modules, a few milliseconds of the game's start spent
    // holding the library loader that SDL is using to open the window meanwhile. The pictures
    // refer to no other file.
    std::string bytes;
    {
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (!in.good() && !in.eof()) {
            if (!quiet) Log::Warning("Sprite '" + name + "' cannot be read: " + path.string());
            return;
        }
    }
    GError* error = nullptr;
    RsvgHandle* handle =
        rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(bytes.data()), static_cast<gsize>(bytes.size()), &error);
    if (!handle) {
        if (!quiet) Log::Warning("Sprite '" + name + "' cannot be read: " + (error ? error->message : path.string()));
        if (error) g_error_free(error);
        return;
    }
    e.handle.reset(handle);
    double w = 0.0, h = 0.0;
    if (!rsvg_handle_get_intrinsic_size_in_pixels(handle, &w, &h)) {
        gboolean hasWidth = FALSE, hasHeight = FALSE, hasViewBox = FALSE;
        RsvgLength lw{}, lh{};
        RsvgRectangle viewBox{};
        rsvg_handle_get_intrinsic_dimensions(handle, &hasWidth, &lw, &hasHeight, &lh, &hasViewBox, &viewBox);
        if (hasViewBox) {
            w = viewBox.width;
            h = viewBox.height;
        }
    }
    if (w <= 0.0 || h <= 0.0) {
        if (!quiet) Log::Warning("Sprite '" + name + "' has no size: " + path.string());
        e.handle.reset();
        return;
    }
    e.size = {static_cast<float>(w), static_cast<float>(h)};
    e.ok = true;
}

const Entry& Load(const std::string& name) {
    auto found = entries.find(name);
    if (found != entries.end()) return found->second;
    Entry& e = entries[name];
    ReadFile(CurrentArtFolder(), name, e, false);
    return e;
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

namespace {

// quiet: nothing is logged (work on other threads; a failure is met again, and logged, on the
// game's thread).
cairo_surface_t* NewSurface(const std::string& name, int width, int height, bool quiet = false) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        if (!quiet) Log::Warning("Sprite '" + name + "' cannot be rasterised at " + std::to_string(width) + "x" + std::to_string(height));
        return nullptr;
    }
    return surface;
}

// Draws the picture upright, stretched to width x height, onto a new surface. librsvg is only
// ever asked for an axis-aligned drawing: under a turned transform it refuses pictures whose
// layers it cannot size.
cairo_surface_t* DrawUpright(const std::string& name, const Entry& e, int width, int height, bool quiet = false) {
    cairo_surface_t* surface = NewSurface(name, width, height, quiet);
    if (!surface) return nullptr;
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, width / static_cast<double>(e.size.x), height / static_cast<double>(e.size.y));
    RsvgRectangle viewport{0.0, 0.0, e.size.x, e.size.y};
    GError* error = nullptr;
    const bool drawn = rsvg_handle_render_document(e.handle.get(), cr, &viewport, &error);
    cairo_destroy(cr);
    ++rasterisations;
    if (!drawn) {
        if (!quiet) Log::Warning("Sprite '" + name + "' cannot be drawn: " + (error ? error->message : std::string("unknown error")));
        if (error) g_error_free(error);
        cairo_surface_destroy(surface);
        return nullptr;
    }
    cairo_surface_flush(surface);
    return surface;
}

// Turns cairo's premultiplied pixels into straight ARGB words and frees the surface.
void TakePixels(cairo_surface_t* surface, int width, int height, std::vector<std::uint32_t>& argb) {
    cairo_surface_flush(surface);
    argb.resize(static_cast<std::size_t>(width) * height);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::size_t>(y) * stride);
        std::uint32_t* out = argb.data() + static_cast<std::size_t>(y) * width;
        for (int x = 0; x < width; ++x) {
            std::uint32_t p = row[x];
            std::uint32_t a = p >> 24;
            if (a == 0) {
                out[x] = 0;
            } else if (a == 255) {
                out[x] = p;
            } else {
                // Cairo keeps colours multiplied by alpha; SDL blends straight colours.
                std::uint32_t r = ((p >> 16) & 0xFF) * 255 / a;
                std::uint32_t g = ((p >> 8) & 0xFF) * 255 / a;
                std::uint32_t b = (p & 0xFF) * 255 / a;
                out[x] = (a << 24) | (std::min(r, 255u) << 16) | (std::min(g, 255u) << 8) | std::min(b, 255u);
            }
        }
    }
    cairo_surface_destroy(surface);
}

// Fills r (its name and size given) from the picture, with what is known of its pixels.
void DrawRaster(const Entry& e, SvgLibrary::Raster& r) {
    cairo_surface_t* surface = DrawUpright(r.name, e, r.width, r.height, true);
    if (!surface) return;
    TakePixels(surface, r.width, r.height, r.argb);
    r.ok = true;
    const std::uint32_t first = r.argb.empty() ? 0u : r.argb.front();
    r.opaque = std::all_of(r.argb.begin(), r.argb.end(), [](std::uint32_t p) { return (p >> 24) == 255; });
    r.uniform = !r.argb.empty() && std::all_of(r.argb.begin(), r.argb.end(), [first](std::uint32_t p) { return p == first; });
}

} // namespace

bool SvgLibrary::Rasterise(const std::string& name, int width, int height, std::vector<std::uint32_t>& argb) {
    const Entry& e = Load(name);
    if (!e.ok || width <= 0 || height <= 0) return false;
    cairo_surface_t* surface = DrawUpright(name, e, width, height);
    if (!surface) return false;
    TakePixels(surface, width, height, argb);
    return true;
}

std::vector<SvgLibrary::Raster> SvgLibrary::RasteriseMany(const std::vector<Raster>& wanted) {
    std::vector<Raster> out(wanted.size());
    RasteriseMany(wanted, [&out](std::size_t index, Raster& made) { out[index] = std::move(made); });
    return out;
}

void SvgLibrary::RasteriseMany(const std::vector<Raster>& wanted, const std::function<void(std::size_t, Raster&)>& ready) {
    std::vector<Raster> out(wanted.size());
    // Files are read here, in order, so anything logged about them comes as drawing would log it.
    std::vector<std::string> names;
    // The pictures wanted of each name, by their index.
    std::vector<std::vector<std::size_t>> sizes;
    std::vector<std::size_t> unmade;
    for (std::size_t i = 0; i < wanted.size(); ++i) {
        out[i].name = wanted[i].name;
        out[i].width = wanted[i].width;
        out[i].height = wanted[i].height;
        if (!Load(wanted[i].name).ok || wanted[i].width <= 0 || wanted[i].height <= 0) {
            unmade.push_back(i);
            continue;
        }
        const auto at = std::find(names.begin(), names.end(), wanted[i].name);
        if (at == names.end()) {
            names.push_back(wanted[i].name);
            sizes.push_back({i});
        } else {
            sizes[static_cast<std::size_t>(at - names.begin())].push_back(i);
        }
    }
    for (std::size_t i : unmade) ready(i, out[i]);
    const std::size_t toMake = wanted.size() - unmade.size();
    // One picture's sizes on one thread (a librsvg handle is used by one thread at a time), the
    // pictures spread over the processors. Each finished picture is handed over on this thread at
    // once and its pixels let go, so besides what `ready` makes of them (textures) only the
    // pictures under way are held.
    std::mutex mutex;
    std::condition_variable madeOne;
    std::deque<std::size_t> finished;
    std::atomic<std::size_t> next{0};
    auto drawName = [&](std::size_t n) {
        const Entry& e = entries.find(names[n])->second;
        for (std::size_t i : sizes[n]) {
            DrawRaster(e, out[i]);
            {
                std::lock_guard<std::mutex> lock(mutex);
                finished.push_back(i);
            }
            madeOne.notify_one();
        }
    };
    auto work = [&] {
        for (std::size_t n = next++; n < names.size(); n = next++) drawName(n);
    };
    const unsigned helpers = std::min<unsigned>(std::max(1u, std::thread::hardware_concurrency()) - 1, 7u);
    std::vector<std::thread> threads;
    for (unsigned i = 0; i < helpers && i + 1 < names.size(); ++i) threads.emplace_back(work);
    for (std::size_t handed = 0; handed < toMake; ++handed) {
        std::unique_lock<std::mutex> lock(mutex);
        while (finished.empty()) {
            lock.unlock();
            // Nothing to hand over yet: this thread draws a picture too, or waits for the others.
            if (const std::size_t n = next++; n < names.size()) {
                drawName(n);
                lock.lock();
                continue;
            }
            lock.lock();
            madeOne.wait(lock, [&] { return !finished.empty(); });
        }
        const std::size_t i = finished.front();
        finished.pop_front();
        lock.unlock();
        ready(i, out[i]);
        std::vector<std::uint32_t>().swap(out[i].argb);
    }
    for (std::thread& t : threads) t.join();
}

std::vector<SvgLibrary::Raster> SvgLibrary::RasteriseAside(const std::string& folder, const std::string& name,
                                                           const std::vector<std::pair<int, int>>& sizes) {
    std::vector<Raster> out;
    Entry e;
    ReadFile(folder, name, e, true);
    for (const auto& [width, height] : sizes) {
        Raster& r = out.emplace_back();
        r.name = name;
        r.width = width;
        r.height = height;
        if (e.ok && width > 0 && height > 0) DrawRaster(e, r);
    }
    return out;
}

bool SvgLibrary::RasteriseTurned(const std::string& name, int width, int height, float angle, bool flipX, bool flipY,
                                 std::vector<std::uint32_t>& argb, int& outWidth, int& outHeight) {
    const Entry& e = Load(name);
    if (!e.ok || width <= 0 || height <= 0) return false;
    cairo_surface_t* upright = DrawUpright(name, e, width, height);
    if (!upright) return false;
    TurnedBox(width, height, angle, outWidth, outHeight);
    cairo_surface_t* surface = NewSurface(name, outWidth, outHeight);
    if (!surface) {
        cairo_surface_destroy(upright);
        return false;
    }
    cairo_t* cr = cairo_create(surface);
    cairo_translate(cr, outWidth * 0.5, outHeight * 0.5);
    // Cairo turns clockwise on a y-down surface; the game's angles turn counter-clockwise.
    cairo_rotate(cr, -angle * 3.14159265358979 / 180.0);
    cairo_scale(cr, flipX ? -1.0 : 1.0, flipY ? -1.0 : 1.0);
    cairo_translate(cr, -width * 0.5, -height * 0.5);
    cairo_set_source_surface(cr, upright, 0.0, 0.0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(upright);
    TakePixels(surface, outWidth, outHeight, argb);
    return true;
}

long SvgLibrary::Rasterisations() { return rasterisations; }

void SvgLibrary::Clear() { entries.clear(); }

} // namespace mz
