#pragma once
// A full-screen blur on a camera's picture, used behind open panels: the picture is shrunk to a
// quarter of its width and height, blurred by `iterations` four-tap passes whose taps spread by
// `blurSpread` pixels more each pass, and stretched back over the screen. It holds at most two
// pooled temporary pictures at once; on a picture the renderer has shrunk, it keeps each pass's
// picture instead, so a change in a small part of the world is blurred again only as far as the
// passes spread it.
#include <memory>
#include <vector>

#include "core/display/BlurMaterial.h"
#include "platform/render/PostEffect.h"

namespace mz {

class BlurController : public PostEffect {
public:
    // Number of blur passes.
    int iterations = 3;
    // Growth of the tap distance per pass, in pixels of the shrunk picture.
    float blurSpread = 0.6f;
    BlurShader blurShader;

    // The material shared by every blur, made from blurShader on first use and kept for the process.
    BlurMaterial& Material() const;

    void OnRenderImage(const PixelBuffer& source, PixelBuffer& destination) override;
    // The quarter-size shrink is DownSample4x's; the passes run on the shrunk picture.
    int ShrinkFactor() const override { return 4; }
    void OnRenderShrunk(const PixelBuffer& shrunk, PixelBuffer& result) override;
    // Each pass's taps reach floor(d) + 1 pixels out at most.
    int ShrunkReach() const override;
    bool OnRenderShrunkPart(const PixelBuffer& shrunk, int x0, int y0, int x1, int y1, PixelBuffer& result) override;
    std::uint64_t SettingsKey() const override;
    // One pass with taps at (±d, ±d), d = 0.5 + iteration * blurSpread.
    void FourTapCone(const PixelBuffer& source, PixelBuffer& dest, int iteration) const;
    // Shrinks with taps at (-1,-1), (-1,1), (1,1), (1,-1) source pixels.
    void DownSample4x(const PixelBuffer& source, PixelBuffer& dest) const;

    static bool HasMaterial() { return m_Material != nullptr; }

private:
    // Runs the passes from `first` on, each into a new pooled picture; takes the pooled picture
    // `current` and returns the pooled picture holding the result.
    PixelBuffer* Passes(PixelBuffer* current, int first) const;

    // Each pass's picture of the last run on a shrunk picture, and the settings it ran with.
    std::vector<PixelBuffer> shrunkPasses;
    std::uint64_t passesKey = 0;

    static inline std::unique_ptr<BlurMaterial> m_Material;
};

} // namespace mz
