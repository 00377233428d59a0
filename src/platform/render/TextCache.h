#pragma once
// Rendered lines of text of one SDL renderer, kept as textures in their colour (so drawing them
// blends without tinting every pixel) and keyed by text, face, size, wrap width, alignment and
// colour, so a label that does not change is rendered once. Texts not drawn for a while are let
// go, and the least recently drawn go first when the textures pass their byte budget. The next
// scene's texts can be rendered ahead, during the transition that leads to it, by a worker thread
// with fonts of its own (Prepare), so that scene's first frame finds them made.
#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/PicturePreparer.h"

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

    // A text as Get is asked for it (the colour's alpha is not part of it).
    struct Want {
        std::string text;
        bool bold = false;
        int pixelSize = 0;
        int wrapWidth = 0;
        int align = 1;
        Color color{255, 255, 255, 255};
        bool operator==(const Want& o) const {
            return text == o.text && bold == o.bold && pixelSize == o.pixelSize && wrapWidth == o.wrapWidth && align == o.align &&
                   color.r == o.color.r && color.g == o.color.g && color.b == o.color.b;
        }
    };
    // Starts rendering these texts on a worker thread while the game goes on (the next scene's,
    // during the transition that leads to it); texts held or under way already are skipped. A
    // finished text becomes a texture at the end of a later frame, or when Get asks for it (which
    // then waits for what is under way). Until the next scene's first frame has been drawn the
    // prepared texts and the held ones asked for are kept out of every eviction; that frame
    // (ReleaseUnusedThisFrame) lets go of those it did not draw. The worker renders with fonts of
    // its own, the same faces at the same sizes, so a text is the same pixels either way; a text
    // it cannot render is left to Get. Nothing without worker threads (the web page).
    void Prepare(const std::vector<Want>& wanted);
    // Waits for every text under way and makes textures of them.
    void FinishPreparing();
    // Texts under way: being rendered, or finished and not yet textures.
    std::size_t Preparing() const { return preparing.size(); }
    // Texts rendered on the game's thread because Get found them neither held nor prepared.
    long Rendered() const { return rendered; }
    // Prepared texts that became textures.
    long PreparedTaken() const { return preparedTaken; }
    // From now until called with null, every text Get is asked for is added to `into`, each once
    // (how the scene list learns what a scene's first frame draws).
    void NoteAsked(std::vector<Want>* into) { noted = into; }

    void EndFrame();
    // Lets every text go that was not drawn in the frame being drawn (after a new scene's first
    // frame: what the old scene alone drew, and what was prepared for nothing).
    void ReleaseUnusedThisFrame();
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
        // Prepared, or asked for by Prepare: kept from eviction until a new scene's first frame.
        bool reserved = false;
    };
    // The cache's key of a text.
    static std::string KeyOf(const Want& want);
    // A texture of 32-bit ARGB pixels (pitch in bytes), set up to blend as every text does.
    SDL_Texture* Upload(const void* argb, int width, int height, int pitch);
    // Makes textures of finished texts.
    void TakePrepared(std::vector<PicturePreparer::Done> done);
    // Lets the least recently drawn texts go (all but `keep` and the reserved) until well under the budget.
    void Trim(const std::string& keep);
    std::unordered_map<std::string, Entry>::iterator Drop(std::unordered_map<std::string, Entry>::iterator it);
    SDL_Renderer* renderer = nullptr;
    std::unordered_map<std::string, Entry> textures;
    std::size_t bytes = 0;
    long frame = 0;
    // The worker's own fonts, shared with the jobs that use them.
    struct AsideFonts;
    std::shared_ptr<AsideFonts> asideFonts;
    std::unique_ptr<PicturePreparer> preparer;
    // Keys of the texts under way.
    std::unordered_set<std::string> preparing;
    std::vector<Want>* noted = nullptr;
    long rendered = 0;
    long preparedTaken = 0;
};

} // namespace mz
