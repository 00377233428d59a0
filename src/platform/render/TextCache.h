#pragma once
// Rendered lines of text of one SDL renderer, kept as textures in their colour (so drawing them
// blends without tinting every pixel) and keyed by text, face, size, wrap width, alignment and
// colour, so a label that does not change is rendered once. Texts not drawn for a while are let
// go, and the least recently drawn go first when the textures pass their byte budget.
#include <cstddef>
#include <string>
#include <unordered_map>

#include "platform/core/Math.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace mz {

class TextCache {
public:
    explicit TextCache(SDL_Renderer* renderer);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    struct Found {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
    };
    // align: 0 left, 1 centre, 2 right (for wrapped lines); wrapWidth 0 breaks only at '\n'. The
    // colour's alpha is not part of the texture (fade it when drawing).
    Found Get(const std::string& text, bool bold, int pixelSize, int wrapWidth, int align, Color color = Color{255, 255, 255, 255});
    void EndFrame();
    void Clear();
    // Every texture of the renderer is gone (its device was reset): forgotten without being
    // handed back to SDL, which lets go of them itself; texts are made again with `now`.
    void LetGoLost(SDL_Renderer* now);
    std::size_t Count() const { return textures.size(); }
    // Bytes of texture held (4 a pixel).
    std::size_t Bytes() const { return bytes; }
    // Beyond this many bytes the least recently drawn texts are let go.
    static constexpr std::size_t kByteBudget = 24u << 20;

private:
    struct Entry {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
        long lastUsed = 0;
    };
    // Lets the least recently drawn texts go (all but `keep`) until well under the budget.
    void Trim(const std::string& keep);
    std::unordered_map<std::string, Entry>::iterator Drop(std::unordered_map<std::string, Entry>::iterator it);
    SDL_Renderer* renderer = nullptr;
    std::unordered_map<std::string, Entry> textures;
    std::size_t bytes = 0;
    long frame = 0;
};

} // namespace mz
