#include "platform/render/TextCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>
#include <map>
#include <mutex>
#include <vector>

#include "platform/render/FontLibrary.h"
#include "platform/render/PicturePreparer.h"
#include "platform/render/SoftwareBlit.h"

namespace mz {
namespace {
// Frames a text may go undrawn before its texture is let go (2 s at 60 frames a second).
constexpr long kKeepFrames = 120;

int WrappedAlign(int align) {
    return align == 0 ? TTF_WRAPPED_ALIGN_LEFT : align == 2 ? TTF_WRAPPED_ALIGN_RIGHT : TTF_WRAPPED_ALIGN_CENTER;
}

// The text rendered as every text of the game is: blended, in its colour, wrapped as asked.
SDL_Surface* RenderText(TTF_Font* font, const TextCache::Want& want) {
    TTF_SetFontWrappedAlign(font, WrappedAlign(want.align));
    SDL_Color face{want.color.r, want.color.g, want.color.b, 255};
    return TTF_RenderUTF8_Blended_Wrapped(font, want.text.c_str(), face, static_cast<Uint32>(want.wrapWidth));
}

// Blended text comes as 32-bit ARGB that can be read as it is.
bool PlainArgb(const SDL_Surface* surface) { return surface->format->format == SDL_PIXELFORMAT_ARGB8888 && !SDL_MUSTLOCK(surface); }
} // namespace

// Fonts of the text worker's own, by face and size: a job takes one for the time it renders and
// gives it back; they are closed when the last job and the cache have let go of them.
struct TextCache::AsideFonts {
    AsideFonts() = default;
    AsideFonts(const AsideFonts&) = delete;
    AsideFonts& operator=(const AsideFonts&) = delete;
    ~AsideFonts() {
        for (auto& [key, font] : idle) FontLibrary::CloseAside(font);
    }
    TTF_Font* Take(bool bold, int pixelSize) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (auto it = idle.find({bold, pixelSize}); it != idle.end()) {
                TTF_Font* font = it->second;
                idle.erase(it);
                return font;
            }
        }
        return FontLibrary::OpenAside(bold, pixelSize);
    }
    void Give(bool bold, int pixelSize, TTF_Font* font) {
        if (!font) return;
        std::lock_guard<std::mutex> lock(mutex);
        idle.emplace(std::make_pair(bold, pixelSize), font);
    }
    std::mutex mutex;
    std::multimap<std::pair<bool, int>, TTF_Font*> idle;
};

TextCache::TextCache(SDL_Renderer* r) : renderer(r) {}

TextCache::~TextCache() {
    Clear();
    // The worker stops before its fonts are closed.
    preparer.reset();
}

std::string TextCache::KeyOf(const Want& want) {
    char colour[8];
    std::snprintf(colour, sizeof colour, "%02x%02x%02x", want.color.r, want.color.g, want.color.b);
    return std::to_string(want.pixelSize) + (want.bold ? "b" : "r") + std::to_string(want.wrapWidth) + "a" + std::to_string(want.align) + "c" +
           colour + "|" + want.text;
}

SDL_Texture* TextCache::Upload(const void* argb, int width, int height, int pitch) {
    // Made the way every picture is (readable by the software blend when drawn in software).
    SDL_Texture* texture = UploadPicture(renderer, argb, width, height, pitch);
    if (texture) {
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    }
    return texture;
}

TextCache::Found TextCache::Get(const std::string& text, bool bold, int pixelSize, int wrapWidth, int align, Color color) {
    if (text.empty()) return {};
    const Want want{text, bold, pixelSize, wrapWidth, align, color};
    if (noted && std::find(noted->begin(), noted->end(), want) == noted->end()) noted->push_back(want);
    std::string key = KeyOf(want);
    auto it = textures.find(key);
    // Under way on the worker: waited for rather than rendered twice.
    if (it == textures.end() && preparing.count(key)) {
        FinishPreparing();
        it = textures.find(key);
    }
    if (it == textures.end()) {
        ++rendered;
        Entry e;
        if (TTF_Font* font = FontLibrary::Get(bold, pixelSize)) {
            if (SDL_Surface* surface = RenderText(font, want)) {
                e.texture = PlainArgb(surface) ? Upload(surface->pixels, surface->w, surface->h, surface->pitch)
                                               : SDL_CreateTextureFromSurface(renderer, surface);
                if (e.texture && !PlainArgb(surface)) {
                    SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
                    SDL_SetTextureScaleMode(e.texture, SDL_ScaleModeLinear);
                }
                e.width = surface->w;
                e.height = surface->h;
                if (e.texture) bytes += static_cast<std::size_t>(e.width) * e.height * 4;
                SDL_FreeSurface(surface);
            }
        }
        it = textures.emplace(std::move(key), e).first;
        if (bytes > kByteBudget) Trim(it->first);
    }
    it->second.lastUsed = frame;
    return {it->second.texture, it->second.width, it->second.height};
}

void TextCache::Prepare(const std::vector<Want>& wanted) {
    if (PicturePreparer::WorkerCount() == 0 || !renderer) return;
    // The faces are looked for here, on the game's thread, before the worker opens its own.
    if (FontLibrary::FontFile(false).empty()) return;
    for (const Want& want : wanted) {
        if (want.text.empty() || want.pixelSize < 1) continue;
        std::string key = KeyOf(want);
        if (auto held = textures.find(key); held != textures.end()) {
            held->second.reserved = true;
            continue;
        }
        if (preparing.count(key)) continue;
        // One worker: texts are small, and it never waits behind a screenful of picture.
        if (!preparer) preparer = std::make_unique<PicturePreparer>(1);
        if (!asideFonts) asideFonts = std::make_shared<AsideFonts>();
        PicturePreparer::Job job;
        job.name = key;
        job.make = [want, fonts = asideFonts] {
            SvgLibrary::Raster made;
            TTF_Font* font = fonts->Take(want.bold, want.pixelSize);
            if (!font) return made;
            if (SDL_Surface* surface = RenderText(font, want)) {
                if (PlainArgb(surface)) {
                    made.width = surface->w;
                    made.height = surface->h;
                    made.argb.resize(static_cast<std::size_t>(surface->w) * surface->h);
                    for (int y = 0; y < surface->h; ++y)
                        std::memcpy(made.argb.data() + static_cast<std::size_t>(y) * surface->w,
                                    static_cast<const std::uint8_t*>(surface->pixels) + static_cast<std::size_t>(y) * surface->pitch,
                                    static_cast<std::size_t>(surface->w) * 4);
                    made.ok = true;
                }
                SDL_FreeSurface(surface);
            }
            fonts->Give(want.bold, want.pixelSize, font);
            return made;
        };
        preparing.insert(key);
        preparer->Add(std::move(job));
    }
}

void TextCache::FinishPreparing() {
    if (preparer && !preparing.empty()) TakePrepared(preparer->WaitForAll());
}

void TextCache::TakePrepared(std::vector<PicturePreparer::Done> done) {
    for (PicturePreparer::Done& d : done) {
        auto under = preparing.find(d.job.name);
        if (under == preparing.end()) continue;
        preparing.erase(under);
        // A text that could not be rendered there is left to Get, which tries on this thread.
        if (!d.raster.ok || !renderer) continue;
        if (auto held = textures.find(d.job.name); held != textures.end()) {
            held->second.reserved = true;
            continue;
        }
        Entry e;
        e.texture = Upload(d.raster.argb.data(), d.raster.width, d.raster.height, d.raster.width * 4);
        if (!e.texture) continue;
        e.width = d.raster.width;
        e.height = d.raster.height;
        // Not drawn yet: a new scene's first frame lets it go when it does not draw it.
        e.lastUsed = frame - 1;
        e.reserved = true;
        bytes += static_cast<std::size_t>(e.width) * e.height * 4;
        auto it = textures.emplace(d.job.name, e).first;
        ++preparedTaken;
        if (bytes > kByteBudget) Trim(it->first);
    }
}

void TextCache::Trim(const std::string& keep) {
    std::vector<std::pair<long, std::string>> byAge;
    for (const auto& [k, e] : textures)
        if (k != keep && !e.reserved) byAge.emplace_back(e.lastUsed, k);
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
    // Texts are small: every finished one becomes a texture at once.
    if (preparer && !preparing.empty()) TakePrepared(preparer->TakeDone(std::numeric_limits<std::size_t>::max()));
    ++frame;
    if (frame % 30 != 0) return;
    for (auto it = textures.begin(); it != textures.end();) {
        if (frame - it->second.lastUsed > kKeepFrames && !it->second.reserved)
            it = Drop(it);
        else
            ++it;
    }
}

void TextCache::ReleaseUnusedThisFrame() {
    for (auto it = textures.begin(); it != textures.end();) {
        if (it->second.lastUsed != frame) {
            it = Drop(it);
        } else {
            it->second.reserved = false;
            ++it;
        }
    }
}

void TextCache::LetGoLost(SDL_Renderer* now) {
    renderer = now;
    textures.clear();
    bytes = 0;
}

void TextCache::Clear() {
    if (preparer) preparer->Cancel();
    preparing.clear();
    for (auto& [key, e] : textures)
        if (e.texture) SDL_DestroyTexture(e.texture);
    textures.clear();
    bytes = 0;
}

} // namespace mz
