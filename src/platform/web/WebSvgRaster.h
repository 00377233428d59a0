#pragma once
// The page's SVG rasteriser, apart from the picture library so the desktop's art check can run it
// beside librsvg: SDL_image's SVG reader (nanosvg), with the file's box-unit gradients rewritten
// as percentages (the reader takes their plain numbers for pixels and paints them flat), drawn at
// one scale large enough for both axes and resampled to the size wanted. Also the resampler the
// library uses for pictures rasterised ahead of time.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace mz {

class WebSvgRaster {
public:
    // The file with the plain-number coordinates of its box-unit gradients written as percentages.
    static std::string PercentGradients(const std::string& text);
    // The picture's size as librsvg gives it: width and height in pixels, else the view box's; zero
    // when the file has neither.
    static Vec2 DocumentSize(const std::string& text);
    // Draws the (rewritten) file stretched over width x height pixels into straight ARGB words,
    // rows from the top. False, with the reader's message in error, when it cannot be drawn.
    // oversample > 1 draws up to that many times larger and shrinks by box averages (finer edges);
    // a picture stretched far, drawn large to cover both axes, is drawn less so (see Oversample).
    static bool Draw(const std::string& text, Vec2 size, int width, int height, std::vector<std::uint32_t>& argb,
                     std::string& error, int oversample);
    // How many times larger the page draws a picture of width x height pixels: the reader's edges
    // are coarser than librsvg's (a few samples a pixel), which shows on small pictures; three times
    // up to 160 x 160 pixels, twice up to 400 x 400, and once above (large pictures show no
    // difference and would cost the most).
    static int Oversample(int width, int height);
    // Resamples straight ARGB words of sw x sh over width x height: bilinear when growing, a box
    // average when shrinking (so thin lines keep their weight); colours weighted by alpha.
    static void Resample(const std::vector<std::uint32_t>& src, int sw, int sh, int width, int height,
                         std::vector<std::uint32_t>& out);
    // One sample of src (sw x sh) at (x, y) in its pixels, bilinear; outside the picture is see-through.
    static std::uint32_t Sample(const std::vector<std::uint32_t>& src, int sw, int sh, float x, float y);
};

} // namespace mz
