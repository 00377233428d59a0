#include "core/display/BlurController.h"

#include <cstring>

#include "platform/render/RenderTexturePool.h"

namespace mz {

BlurMaterial& BlurController::Material() const {
    if (!m_Material) {
        m_Material = std::make_unique<BlurMaterial>(blurShader);
        m_Material->dontSave = true;
    }
    return *m_Material;
}

void BlurController::FourTapCone(const PixelBuffer& source, PixelBuffer& dest, int iteration) const {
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
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(iterations)) << 32) | spread;
}

PixelBuffer* BlurController::Passes(PixelBuffer* current, int first) const {
    for (int i = first; i < iterations; ++i) {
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
    if (iterations <= 0 || shrunk.width <= 0 || shrunk.height <= 0) {
        result = shrunk;
        return;
    }
    PixelBuffer* current = RenderTexturePool::GetTemporary(shrunk.width, shrunk.height);
    FourTapCone(shrunk, *current, 0);
    current = Passes(current, 1);
    result = *current;
    RenderTexturePool::ReleaseTemporary(current);
}

} // namespace mz
