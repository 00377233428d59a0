#include "platform/render/TextCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "platform/render/FontLibrary.h"
#include "platform/render/SoftwareBlit.h"

namespace mz {
namespace {
// Frames a text may go undrawn before its texture is let go (2 s at 60 frames a second).
constexpr long kKeepFrames = 120;
} // namespace

TextCache::TextCache(SDL_Renderer* r) : renderer(r) {}

TextCache::~TextCache() { Clear(); }

TextCache::Found TextCache::Get(const std::string& text, bool bold, int pixelSize, int wrapWidth, int align, Color color) {
    if (text.empty()) return {};
    char colour[8];
    std::snprintf(colour, sizeof colour, "%02x%02x%02x", color.r, color.g, color.b);
    std::string key = std::to_string(pixelSize) + (bold ? "b" : "r") + std::to_string(wrapWidth) + "a" + std::to_string(align) + "c" +
                      colour + "|" + text;
    auto it = textures.find(key);
    if (it == textures.end()) {
        Entry e;
        if (TTF_Font* font = FontLibrary::Get(bold, pixelSize)) {
            TTF_SetFontWrappedAlign(font, align == 0 ? TTF_WRAPPED_ALIGN_LEFT
                                          : align == 2 ? TTF_WRAPPED_ALIGN_RIGHT
                                                       : TTF_WRAPPED_ALIGN_CENTER);
            SDL_Color face{color.r, color.g, color.b, 255};
            SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), face, static_cast<Uint32>(wrapWidth));
            if (surface) {
                // Blended text comes as 32-bit ARGB: made the way every picture is (readable by the
                // software blend when drawn in software).
                e.texture = surface->format->format == SDL_PIXELFORMAT_ARGB8888 && !SDL_MUSTLOCK(surface)
                                ? UploadPicture(renderer, surface->pixels, surface->w, surface->h, surface->pitch)
                                : SDL_CreateTextureFromSurface(renderer, surface);
                e.width = surface->w;
                e.height = surface->h;
                if (e.texture) {
                    SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
                    SDL_SetTextureScaleMode(e.texture, SDL_ScaleModeLinear);
                    bytes += static_cast<std::size_t>(e.width) * e.height * 4;
                }
                SDL_FreeSurface(surface);
            }
        }
        it = textures.emplace(std::move(key), e).first;
        if (bytes > kByteBudget) Trim(it->first);
    }
    it->second.lastUsed = frame;
    return {it->second.texture, it->second.width, it->second.height};
}

void TextCache::Trim(const std::string& keep) {
    std::vector<std::pair<long, std::string>> byAge;
    for (const auto& [k, e] : textures)
        if (k != keep) byAge.emplace_back(e.lastUsed, k);
    std::sort(byAge.begin(), byAge.end());
    for (const auto& [used, k] : byAge) {
        if (bytes <= kByteBudget * 3 / 4) break;
        Drop(textures.find(k));
    }
}

std::unordered_map<std::string, TextCache::Entry>::iterator TextCache::Drop(std::unordered_map<std::string, Entry>::iterator it) {
    if (it->second.texture) {
        bytes -= static_cast<std::size_t>(it->second.width) * it->second.height * 4;
        SDL_DestroyTexture(it->second.texture);
    }
    return textures.erase(it);
}

void TextCache::EndFrame() {
    ++frame;
    if (frame % 30 != 0) return;
    for (auto it = textures.begin(); it != textures.end();) {
        if (frame - it->second.lastUsed > kKeepFrames)
            it = Drop(it);
        else
            ++it;
    }
}

void TextCache::LetGoLost(SDL_Renderer* now) {
    renderer = now;
    textures.clear();
    bytes = 0;
}

void TextCache::Clear() {
    for (auto& [key, e] : textures)
        if (e.texture) SDL_DestroyTexture(e.texture);
    textures.clear();
    bytes = 0;
}

} // namespace mz
