/*
 * Blurs a picture by repeated four-tap passes, each reading the one before. OnRenderImage does the
 * whole job on a full-size picture with pooled buffers. OnRenderShrunk starts from an already
 * shrunk picture and keeps every pass, and OnRenderShrunkPart later redraws just a rectangle of
 * those kept passes. The partial run therefore needs an earlier complete run with the same
 * settings and size.
 */
#include "core/display/BlurController.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/render/RenderTexturePool.h"

namespace mz {

// The first controller to get here supplies the shader; since the material is shared, a different
// blurShader on a later one has no effect.
BlurMaterial& BlurController::Material() const {
    if (!m_Material) {
        m_Material = std::make_unique<BlurMaterial>(blurShader);
        m_Material->dontSave = true;
    }
    return *m_Material;
}

void BlurController::FourTapCone(const PixelBuffer& source, PixelBuffer& dest, int iteration) const {
    // With the default spread of 0.6 the three passes use d = 0.5, 1.1 and 1.7.
    float d = 0.5f + static_cast<float>(iteration) * blurSpread;
    Material().FourTap(source, dest, {Vec2{-d, -d}, Vec2{-d, d}, Vec2{d, d}, Vec2{d, -d}});
}

void BlurController::DownSample4x(const PixelBuffer& source, PixelBuffer& dest) const {
    Material().FourTap(source, dest, {Vec2{-1.0f, -1.0f}, Vec2{-1.0f, 1.0f}, Vec2{1.0f, 1.0f}, Vec2{1.0f, -1.0f}});
}

std::uint64_t BlurController::SettingsKey() const {
    std::uint32_t spread = 0;
    static_assert(sizeof spread == sizeof blurSpread);
    std::memcpy(&spread, &blurSpread, sizeof spread);
    // The iterations fill the upper 32 bits and the spread's raw bits the lower, so a change in
    // either gives a different key.
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(iterations)) << 32) | spread;
}

int BlurController::ShrunkReach() const {
    int reach = 0;
    // With the defaults the passes reach 1, 2 and 2 pixels, 5 in all.
    for (int i = 0; i < iterations; ++i) reach += static_cast<int>(std::floor(std::fabs(0.5f + static_cast<float>(i) * blurSpread))) + 1;
    return reach;
}

PixelBuffer* BlurController::Passes(PixelBuffer* current, int first) const {
    for (int i = first; i < iterations; ++i) {
        // The new picture is taken before the old one is released, since a pass cannot read and
        // write the same buffer. With no passes left to run, `current` itself is returned.
        PixelBuffer* next = RenderTexturePool::GetTemporary(current->width, current->height);
        FourTapCone(*current, *next, i);
        RenderTexturePool::ReleaseTemporary(current);
        current = next;
    }
    return current;
}

void BlurController::OnRenderImage(const PixelBuffer& source, PixelBuffer& destination) {
    int w = source.width / 4;
    int h = source.height / 4;
    if (w <= 0 || h <= 0) {
        // Too small to shrink: hand the picture on as it is.
        destination = source;
        return;
    }
    PixelBuffer* current = RenderTexturePool::GetTemporary(w, h);
    DownSample4x(source, *current);
    current = Passes(current, 0);
    current->BlitScaledTo(destination);
    RenderTexturePool::ReleaseTemporary(current);
}

void BlurController::OnRenderShrunk(const PixelBuffer& shrunk, PixelBuffer& result) {
    ++shrunkRuns;
    shrunkPasses.clear();
    if (iterations <= 0 || shrunk.width <= 0 || shrunk.height <= 0) {
        result = shrunk;
        return;
    }
    // Sized before the loop so that `from`, which points into the vector, is never left dangling
    // by a reallocation.
    shrunkPasses.resize(static_cast<std::size_t>(iterations));
    const PixelBuffer* from = &shrunk;
    for (int i = 0; i < iterations; ++i) {
        PixelBuffer& pass = shrunkPasses[static_cast<std::size_t>(i)];
        pass.Resize(shrunk.width, shrunk.height);
        FourTapCone(*from, pass, i);
        from = &pass;
    }
    passesKey = SettingsKey();
    result = shrunkPasses.back();
}

bool BlurController::OnRenderShrunkPart(const PixelBuffer& shrunk, int x0, int y0, int x1, int y1, PixelBuffer& result) {
    // Refuses before touching anything if the kept passes do not match this picture and these
    // settings.
    if (shrunkPasses.empty() || static_cast<int>(shrunkPasses.size()) != iterations || passesKey != SettingsKey() ||
        shrunkPasses.front().width != shrunk.width || shrunkPasses.front().height != shrunk.height || result.width != shrunk.width ||
        result.height != shrunk.height)
        return false;
    ++shrunkRuns;
    const PixelBuffer* from = &shrunk;
    for (int i = 0; i < iterations; ++i) {
        // Each pass spreads the change as far as its taps reach.
        const int by = static_cast<int>(std::floor(std::fabs(0.5f + static_cast<float>(i) * blurSpread))) + 1;
        // The rectangle is half-open and grows with every pass: with the defaults, x from 10 to 20
        // becomes 9 to 21, then 7 to 23, then 5 to 25, cut off at the picture's edges.
        x0 = std::max(0, x0 - by);
        y0 = std::max(0, y0 - by);
        x1 = std::min(shrunk.width, x1 + by);
        y1 = std::min(shrunk.height, y1 + by);
        const float d = 0.5f + static_cast<float>(i) * blurSpread;
        const Vec2 taps[4] = {Vec2{-d, -d}, Vec2{-d, d}, Vec2{d, d}, Vec2{d, -d}};
        PixelBuffer& pass = shrunkPasses[static_cast<std::size_t>(i)];
        // Taps that fall outside the rectangle read pixels kept from the last run, which the
        // change has not reached.
        pass.DrawAveragedPart(*from, taps, x0, y0, x1, y1);
        from = &pass;
    }
    // Only the grown rectangle is copied, so `result` must still hold the previous blurred picture
    // everywhere else.
    for (int y = y0; y < y1; ++y) std::copy(from->At(x0, y), from->At(x1, y), result.At(x0, y));
    return true;
}

} // namespace mz
