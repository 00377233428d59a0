#pragma once
// The textures of one SDL renderer. A sprite is first rasterised at its drawn size rounded up to a
// bucket (eight steps per doubling), so a sprite that keeps changing size (a pulse, a pop-in) reuses
// a few textures; once it has been drawn at one exact size for a few frames in a row it also gets a
// texture of exactly that size, which is sharper and copies without scaling. Also white rounded
// rectangles for stand-ins and plain shapes. Textures not used for a few seconds are let go.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/PicturePreparer.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace mz {

class SpriteCache {
public:
    explicit SpriteCache(SDL_Renderer* renderer);
    ~SpriteCache();
    SpriteCache(const SpriteCache&) = delete;
    SpriteCache& operator=(const SpriteCache&) = delete;

    struct Found {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
        // Every pixel fully covered: drawn without blending when not faded.
        bool opaque = false;
        // Every pixel the same colour (a dimming overlay): drawn as a filled rectangle.
        bool solid = false;
        Color solidColor{};
        // The rows (from, to) of the texture where every pixel is fully covered, the longest such
        // band (a wipe's body below its wavy edge); the whole height when opaque, none when 0, 0.
        int opaqueFrom = 0;
        int opaqueTo = 0;
    };
    // The sprite rasterised for a picture of about width x height pixels; no texture when the
    // sprite is missing.
    Found Get(const std::string& name, int width, int height);
    // The sprite drawn width x height pixels, mirrored as asked and turned by about this many degrees
    // (counter-clockwise as seen; rounded to 1 or 2 degree steps) about its centre, in its upright
    // box. Made by the rasteriser, so turning costs nothing once each angle has been seen; nothing
    // for pictures too large to keep many turned copies of.
    Found GetTurned(const std::string& name, int width, int height, float angle, bool flipX, bool flipY);
    // Largest turned box kept, in pixels (larger turned sprites are turned by SDL).
    static constexpr int kMaxTurnedArea = 200 * 200;
    // A white rounded rectangle of about this size (pixels), radius in pixels; tint it when drawing.
    Found RoundedRect(int width, int height, int radius);
    // A picture put together from others (a stretched nine-slice panel), width x height pixels,
    // made by `draw` into a new target texture the first time its name is asked for; null when
    // the renderer cannot draw into textures.
    SDL_Texture* Composed(const std::string& name, int width, int height, const std::function<bool(SDL_Texture*)>& draw);

    // How a nine-slice panel is cut from its picture and stretched: the picture's raster size, the
    // pieces' edges in it, and their edges in the panel (from 0 to its width and height).
    struct Panel {
        std::string sprite;
        int sourceWidth = 0;
        int sourceHeight = 0;
        int sx[4] = {0, 0, 0, 0};
        int sy[4] = {0, 0, 0, 0};
        int dx[4] = {0, 0, 0, 0};
        int dy[4] = {0, 0, 0, 0};
        int Width() const { return dx[3]; }
        int Height() const { return dy[3]; }
        // The name Composed holds the put-together panel under.
        std::string Name() const;
    };
    // A nine-slice panel as a frame draws it: the sprite, its slice scale and border, and the box
    // it fills in screen pixels.
    struct PanelWant {
        std::string sprite;
        float sliceScale = 1.0f;
        float sliceBorder = 0.0f;
        Rect dest{};
    };
    // The panel of a sprite own.x x own.y units drawn with this slice scale and border into dest
    // (screen pixels), cut from a raster of sourceWidth x sourceHeight pixels; the panel's top left
    // goes at (left, top). Nothing when it covers no pixel.
    static std::optional<Panel> CutPanel(const std::string& sprite, Vec2 own, float sliceScale, float sliceBorder, const Rect& dest,
                                         int sourceWidth, int sourceHeight, int& left, int& top);
    // Stretches the nine pieces of `source` into the renderer's target, cleared first (no blending).
    static void DrawPanel(SDL_Renderer* renderer, SDL_Texture* source, const Panel& panel);
    // Puts these panels together on the picture workers (their pictures rasterised there too), in
    // memory with SDL's software renderer, as Composed puts them together on first use; only their
    // textures are made on the game's thread, as prepared pictures are, and kept as they are until
    // the next scene's first frame. Only for a renderer that draws in software: on the graphics
    // card the stretch is sampled by the card, which memory cannot match pixel for pixel.
    void PreparePanels(const std::vector<Panel>& panels);
    // The panel put together in memory (on any thread): false when its picture cannot be made
    // there or is of one colour (then drawn as a fill, not as a panel).
    static bool PutTogether(const std::string& folder, const Panel& panel, std::vector<std::uint32_t>& argb);

    // Bytes of texture held (4 a pixel).
    std::size_t Bytes() const { return bytes; }
    // Beyond this many bytes the least recently used textures are let go.
    static constexpr std::size_t kByteBudget = 64u << 20;

    // Rasterises side by side, on several threads, the pictures among these (name, width, height)
    // that Get would rasterise one after the other this frame (a scene's first frame).
    struct Want {
        std::string name;
        int width = 0;
        int height = 0;
    };
    // Waits first for the pictures being prepared (below) and takes them in.
    void Prefetch(const std::vector<Want>& wanted);
    // Pictures of at least this many pixels are prefetched at their exact size.
    static constexpr int kExactAtOnceArea = 256 * 256;

    // Starts rasterising these pictures on worker threads while the game goes on (the next
    // scene's, during the transition that leads to it), each at its exact size, the texture Get
    // looks for first. A finished picture becomes a texture at the
    // end of a later frame (about kTakenPerFrame bytes a frame), or at the latest in Prefetch.
    // Pictures held or under way already are skipped, and no more than kPrepareBudget bytes are
    // under way at once. Until the next scene's first frame has been drawn, the prepared pictures
    // and the held ones asked for are kept out of the budget's eviction (so the cache may hold up
    // to that much more); that frame lets go of those it did not draw. A wrong list costs only
    // the work. The `soon` pictures (drawn in the scene's first seconds) are prepared after those
    // and outlast that frame: they are kept out of eviction until the first frame of the scene
    // after.
    void Prepare(const std::vector<Want>& wanted, const std::vector<Want>& soon = {});
    // Prepare before any renderer's cache exists (the first scene's pictures, rasterised while
    // the window opens): the next cache made with a renderer takes these pictures over as if it
    // had been asked to prepare them. Nothing wanted: forgets what was asked for.
    static void PrepareAhead(const std::vector<Want>& wanted, const std::vector<Want>& soon = {});
    // From Prepare until the next scene's first frame (or for kLeavingFrames frames, should it not
    // come), the scene drawn is leaving: Get has the exact sizes it would make prepared instead.
    static constexpr long kLeavingFrames = 300;
    // On: a size held steady is made exact on the picture workers, never on the game's thread (a
    // window, where a frame held up shows; headless frames wait for nothing and stay exact).
    void SetExactOnWorkers(bool on) { exactOnWorkers = on; }
    // The picture will be asked for at this size: made on a worker at its exact size, and kept
    // out of every eviction until the next scene's first frame. Nothing without picture workers.
    void KeepReady(const std::string& name, int width, int height);
    // Pictures under way: being rasterised, or finished and not yet textures.
    std::size_t Preparing() const { return preparing.size(); }
    // Waits for every picture under way and makes textures of them.
    void FinishPreparing();
    static constexpr std::size_t kPrepareBudget = 48u << 20;
    static constexpr std::size_t kTakenPerFrame = 8u << 20;
    // Pictures rasterised on the game's thread because a frame asked for them (Get, Prefetch).
    long Rasterised() const { return rasterised; }
    // Prepared pictures that became textures.
    long PreparedTaken() const { return preparedTaken; }
    // Nine-slice panels put together on the game's thread because a frame asked for them (Composed).
    long ComposedHere() const { return composedHere; }
    // Frames that drew a picture from another of its sizes while its own was made on a worker.
    long StandIns() const { return standIns; }
    // Pictures made on a worker for a size another picture (or another size) was drawn at
    // meanwhile: a frame like the last one is drawn again when this grows.
    long Renewed() const { return renewed; }

    // Called once a frame: lets textures go that were not used for a while.
    void EndFrame();
    // Lets every texture go that was not used in the frame being drawn (after a new scene's
    // first frame: what the old scene alone used).
    void ReleaseUnusedThisFrame();
    void Clear();
    std::size_t Count() const { return textures.size(); }
    // The graphics card lost what was drawn into its render targets: the pictures put together
    // on it (the nine-slice panels) are let go, and put together again when next asked for.
    void DropComposed();
    // Every texture of the renderer is gone (its device was reset): each is forgotten without
    // being handed back to SDL, which lets go of them itself; the cache starts empty, as a fresh
    // one would, and makes what is asked for next with `now`. Pictures under way on the workers
    // still come in.
    void LetGoLost(SDL_Renderer* now);

    // The raster size used for a picture drawn this many pixels wide (at least 1).
    static int Bucket(int pixels);
    // Largest raster side, in pixels.
    static constexpr int kMaxSide = 4096;
    // Frames in a row at one exact size before that size gets its own texture.
    static constexpr int kSteadyFrames = 6;
    // Pictures of at least this many pixels that are not opaque all over have their opaque band
    // of rows worked out (a cover for what lies under it).
    static constexpr long kBandArea = 512L * 512L;

private:
    struct Key {
        std::string name;
        int width = 0;
        int height = 0;
        bool exact = false;
        // Turned copies: the angle step and mirroring (0 for upright pictures); -1 composed pictures.
        int turn = 0;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const {
            return std::hash<std::string>()(k.name) ^ (static_cast<std::size_t>(k.width) * 73856093u) ^
                   (static_cast<std::size_t>(k.height) * 19349663u) ^ (k.exact ? 83492791u : 0u) ^
                   (static_cast<std::size_t>(k.turn) * 2654435761u);
        }
    };
    struct Entry {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
        bool opaque = false;
        bool solid = false;
        Color solidColor{};
        int opaqueFrom = 0;
        int opaqueTo = 0;
        long lastUsed = 0;
        // Asked for by Prepare: kept from the budget's eviction until a new scene's first frame.
        bool reserved = false;
        // Prepared for the scene's first seconds: that first frame keeps it (reserved) for the scene.
        bool soon = false;
    };
    struct Streak {
        int frames = 0;
        long lastFrame = -1;
    };

    Entry Rasterise(const std::string& name, int width, int height);
    // The held upright picture of this name nearest the size, or end().
    std::unordered_map<Key, Entry, KeyHash>::iterator StandIn(const std::string& name, int width, int height);
    // Gives the memory freed by a scene's pictures back to the system.
    static void HandBackFreedMemory();
    // The texture Prefetch makes for a wanted picture: its bucket, or its exact size when large.
    static Key PrefetchKey(const std::string& name, int width, int height);
    void TakePrepared(std::vector<PicturePreparer::Done> done);
    // Starts one texture on the workers, unless it is held (then kept for the next scene) or under way.
    void PrepareKey(const Key& key, const std::string& folder, bool soon = false);
    // What is known of the pixels already (worked out where they were made).
    struct Flags {
        bool opaque = false;
        bool uniform = false;
    };
    Entry FromPixels(const std::vector<std::uint32_t>& pixels, int width, int height, std::optional<Flags> known = std::nullopt);
    SDL_Texture* Upload(const std::uint32_t* argb, int width, int height);

    SDL_Renderer* renderer = nullptr;
    std::unordered_map<Key, Entry, KeyHash> textures;
    std::unordered_map<Key, Streak, KeyHash> streaks;
    // Adds an entry's bytes and keeps the whole under the budget (the entry `keep` stays).
    void Added(const Key& keep, const Entry& e);
    std::unordered_map<Key, Entry, KeyHash>::iterator Drop(std::unordered_map<Key, Entry, KeyHash>::iterator it);
    std::size_t bytes = 0;
    long frame = 0;
    std::unique_ptr<PicturePreparer> preparer;
    // The textures under way, and their bytes.
    std::vector<Key> preparing;
    std::size_t preparingBytes = 0;
    long leavingUntil = -1;
    // Keys under way that are for the scene's first seconds.
    std::vector<Key> soonKeys;
    bool exactOnWorkers = false;
    long standIns = 0;
    long renewed = 0;
    // Keys under way whose size is drawn from another picture meanwhile.
    std::vector<Key> stoodIn;
    void StoodIn(const Key& key);
    long rasterised = 0;
    long preparedTaken = 0;
    long composedHere = 0;
};

} // namespace mz
