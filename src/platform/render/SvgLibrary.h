#pragma once
// The game's pictures: SVG files in the art folder, named by their file stem (assets/art/NAME.svg).
// Each file is read once; it is rasterised on demand at any pixel size. A missing or damaged file
// is logged once per name and reads as absent, so the game goes on with a stand-in.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Math.h"

namespace mz {

class SvgLibrary {
public:
    // The folder of the SVG files; by default the art folder of the game's assets (see AssetFolder).
    static void SetArtFolder(const std::string& folder);
    static std::string ArtFolder();

    // The picture's own size in SVG units, or nothing when it cannot be read.
    static std::optional<Vec2> Size(const std::string& name);
    static bool Exists(const std::string& name) { return Size(name).has_value(); }

    // Rasterises the whole picture stretched over width x height pixels into 32-bit ARGB words
    // (alpha not premultiplied), rows from the top. False when the picture cannot be read.
    static bool Rasterise(const std::string& name, int width, int height, std::vector<std::uint32_t>& argb);
    // Rasterises the picture stretched over width x height pixels, mirrored as asked and turned by
    // angle degrees (counter-clockwise as seen) about its centre, into the smallest upright box
    // that holds it; outWidth and outHeight receive the box's size.
    static bool RasteriseTurned(const std::string& name, int width, int height, float angle, bool flipX, bool flipY,
                                std::vector<std::uint32_t>& argb, int& outWidth, int& outHeight);
    // Pictures wanted at once (a scene's first frame): rasterised side by side on several
    // threads, each like Rasterise; ok tells which could be.
    struct Raster {
        std::string name;
        int width = 0;
        int height = 0;
        std::vector<std::uint32_t> argb;
        bool ok = false;
        // Worked out on the same thread: no pixel see-through; every pixel the same.
        bool opaque = false;
        bool uniform = false;
    };
    static std::vector<Raster> RasteriseMany(const std::vector<Raster>& wanted);
    // The same, each picture handed to `ready` on the calling thread as soon as it is made (in any
    // order, with its index in wanted; ok false for one that could not be made) and its pixels let
    // go when ready returns: a scene's pictures are never all held at once beside their textures.
    static void RasteriseMany(const std::vector<Raster>& wanted, const std::function<void(std::size_t, Raster&)>& ready);
    // One picture rasterised at each of these sizes (width, height pixels) on any thread, apart
    // from the library's own files: the file is read anew from the folder and nothing is logged
    // (a picture that fails here is met again, and logged, on the game's thread). For pictures
    // prepared on worker threads while the game goes on.
    static std::vector<Raster> RasteriseAside(const std::string& folder, const std::string& name,
                                              const std::vector<std::pair<int, int>>& sizes);
    // The upright box around a width x height picture turned by angle degrees, in whole pixels.
    static void TurnedBox(int width, int height, float angle, int& outWidth, int& outHeight);
    // How many rasterisations were made (for tests and benchmarks).
    static long Rasterisations();

    // Forgets every file read and every warning given.
    static void Clear();
};

} // namespace mz
