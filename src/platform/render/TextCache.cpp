#include "platform/render/TextCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include "platform/render/FontLibrary.h"

namespace mz {
namespace {
// Frames a text may go undrawn before its texture is let go (2 s at 60 frames a second).
constexpr long kKeepFrames = 120;
} // namespace

TextCache::TextCache(SDL_Renderer* r) : renderer(r) {}

TextCache::~TextCache() { Clear(); }

TextCache::Found TextCache::Get(const std::string& text, bool bold, int pixelSize, int wrapWidth, int align) {
    if (text.empty()) return {};
    std::string key = std::to_string(pixelSize) + (bold ? "b" : "r") + std::to_string(wrapWidth) + "a" +
                      std::to_string(align) + "|" + text;
    auto it = textures.find(key);
    if (it == textures.end()) {
        Entry e;
        if (TTF_Font* font = FontLibrary::GetFor(text, bold, pixelSize)) {
            TTF_SetFontWrappedAlign(font, align == 0 ? TTF_WRAPPED_ALIGN_LEFT
                                          : align == 2 ? TTF_WRAPPED_ALIGN_RIGHT
                                                       : TTF_WRAPPED_ALIGN_CENTER);
            SDL_Color white{255, 255, 255, 255};
            SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white, static_cast<Uint32>(wrapWidth));
            if (surface) {
                e.texture = SDL_CreateTextureFromSurface(renderer, surface);
                e.width = surface->w;
                e.height = surface->h;
                if (e.texture) {
                    SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
                    SDL_SetTextureScaleMode(e.texture, SDL_ScaleModeLinear);
                }
                SDL_FreeSurface(surface);
            }
        }
        it = textures.emplace(std::move(key), e).first;
    }
    it->second.lastUsed = frame;
    return {it->second.texture, it->second.width, it->second.height};
}

void TextCache::EndFrame() {
    ++frame;
    if (frame % 30 != 0) return;
    for (auto it = textures.begin(); it != textures.end();) {
        if (frame - it->second.lastUsed > kKeepFrames) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = textures.erase(it);
        } else {
            ++it;
        }
    }
}

void TextCache::Clear() {
    for (auto& [key, e] : textures)
        if (e.texture) SDL_DestroyTexture(e.texture);
    textures.clear();
}

} // namespace mz
