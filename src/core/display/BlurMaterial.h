#pragma once
// The blur's drawing rule: each pixel of the destination is the average of four bilinear taps of
// the source, taken around the matching point of the source at offsets given in source pixels.
// Made from a shader description; one is shared by every blur of the process.
#include <array>
#include <string>

#include "platform/core/Math.h"
#include "platform/render/PixelBuffer.h"

namespace mz {

struct BlurShader {
    std::string name = "FourTapBlur";
};

class BlurMaterial {
public:
    explicit BlurMaterial(const BlurShader& shader) : shaderName(shader.name) {}

    std::string shaderName;
    // Kept out of saved scenes: it lives only for the process.
    bool dontSave = true;

    // Draws source stretched over the whole of dest through the four taps.
    void FourTap(const PixelBuffer& source, PixelBuffer& dest, const std::array<Vec2, 4>& offsets) const;
};

} // namespace mz
