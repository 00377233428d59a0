#pragma once
// Rendered lines of text of one SDL renderer, kept as white textures (tinted to the face colour
// when drawn) and keyed by text, face, size, wrap width and alignment, so a label that does not
// change is rendered once. Texts not drawn for a while are let go.
#include <string>
#include <unordered_map>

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
    // align: 0 left, 1 centre, 2 right (for wrapped lines); wrapWidth 0 breaks only at '\n'.
    Found Get(const std::string& text, bool bold, int pixelSize, int wrapWidth, int align);
    void EndFrame();
    void Clear();
    std::size_t Count() const { return textures.size(); }

private:
    struct Entry {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
        long lastUsed = 0;
    };
    SDL_Renderer* renderer = nullptr;
    std::unordered_map<std::string, Entry> textures;
    long frame = 0;
};

} // namespace mz
