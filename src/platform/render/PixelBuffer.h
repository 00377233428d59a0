#pragma once
// A picture in memory: RGBA, one byte a channel, rows from the top. Post effects work on these,
// so that they run the same with or without a display and can be checked pixel by pixel.
#include <cstdint>
#include <span>
#include <vector>

#include "platform/core/Math.h"

namespace mz {

struct PixelBuffer {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    PixelBuffer() = default;
    PixelBuffer(int w, int h) { Resize(w, h); }

    // Contents are kept only when the size does not change.
    void Resize(int w, int h);
    void Fill(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a);
    std::uint8_t* At(int x, int y) { return rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4; }
    const std::uint8_t* At(int x, int y) const { return rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4; }
    // Bilinear sample at a point in pixel units (pixel i covers i to i + 1, its centre at i + 0.5),
    // edges clamped; writes four channels, 0 to 255.
    void Sample(float x, float y, float out[4]) const;
    // Draws this picture stretched over the whole of dest (bilinear).
    void BlitScaledTo(PixelBuffer& dest) const;
    // Fills this picture with source stretched over it, each pixel the average of bilinear taps
    // at these offsets (source pixels) from the matching point of the source.
    void DrawAveraged(const PixelBuffer& source, std::span<const Vec2> offsets);
    // The same, but only the pixels x0 to x1 - 1 and y0 to y1 - 1 of this picture are worked out
    // again (each exactly as the whole picture would have it); the others are left as they are.
    void DrawAveragedPart(const PixelBuffer& source, std::span<const Vec2> offsets, int x0, int y0, int x1, int y1);

private:
    void DrawAveragedAnyTaps(const PixelBuffer& source, std::span<const Vec2> offsets);
};

} // namespace mz
