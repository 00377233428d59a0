#pragma once
// Draws each frame with SDL: into the window on the graphics card, or with SDL's software renderer
// into the window's own pixels (a machine without a graphics card, see WindowDrawing) or, headless,
// into an off-screen picture; the drawing is the same. A frame: clear to the main camera's background
// colour, the world's sprites through the main camera (by sorting group, sorting order, creation
// order), the camera's post effects (the blur behind an open panel), then the user-interface
// canvases. Each frame is recorded call by call first (FrameRecorder): a frame like the one the
// picture holds is not drawn again, a frame that differs from it in a few places is drawn again
// only there (FramePatch; behind a blur, the world in those places is shrunk and blurred again
// as far as the blur spreads it), and a still beginning of a frame (a blurred world behind a
// still panel) is kept as a picture to start from. The last frame stays readable for screenshots.
// Headless, it can draw on demand: frames nobody looks at are only walked (see DryPainter), and
// the frame a screenshot or a capture reads is drawn when it is read, from the state the frame
// ended in.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/render/FramePatch.h"
#include "platform/render/FrameRecorder.h"
#include "platform/render/Painter.h"
#include "platform/render/PixelBuffer.h"
#include "platform/render/SpriteCache.h"
#include "platform/render/TextCache.h"
#include "platform/render/WindowDrawing.h"

struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;

namespace mz {

class Camera;
class PostEffect;
class SpriteCache;

class Renderer : public FrameRenderer, public Painter {
public:
    // An off-screen picture of width x height pixels; null (with an error log) if SDL refuses.
    static std::unique_ptr<Renderer> CreateHeadless(int width, int height);
    // Draws into the window at its drawable size (high-DPI aware), on the graphics card or in
    // software as `drawing` says (Auto: from what the machine has); null (logged) if SDL refuses.
    static std::unique_ptr<Renderer> CreateForWindow(SDL_Window* window, WindowDrawing drawing = WindowDrawing::Auto);
    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    void Render(Engine& engine) override;
    // A scene change has begun: the next scene's pictures (ScenePictures) start rasterising on
    // worker threads at this screen's size. Not when drawing on demand, which draws no first frame
    // unless asked.
    void PrepareScene(const std::string& scene) override;
    // In a window: the picture is made on the picture workers at this exact size, and kept until
    // the next scene's first frame.
    void KeepPictureReady(const std::string& sprite, int width, int height) override;
    // The pictures, at the sizes the sprite cache is asked for, that a frame drawn from the
    // engine's state now would draw; nothing is drawn. With `texts`, the texts that frame draws
    // go there as the text cache is asked for them (they are rendered to be measured).
    std::vector<SpriteCache::Want> PicturesWanted(Engine& engine, std::vector<TextCache::Want>* texts = nullptr,
                                                  std::vector<SpriteCache::PanelWant>* panels = nullptr);

    // Pixels of the picture (the window's drawable size).
    int Width() const { return width; }
    int Height() const { return height; }
    bool Headless() const { return window == nullptr; }
    bool Software() const { return software; }
    // In a window: drawn on the graphics card (otherwise in software into the window's pixels).
    bool OnCard() const { return card; }
    // The window's picture was lost (covered, exposed again): the next frame shows all of it.
    void ShowWholeNextFrame() { presentWhole = true; }
    // On the graphics card, the render targets lost what was drawn into them (SDL's
    // SDL_RENDER_TARGETS_RESET: a resize or fullscreen under Direct3D, a locked screen): nothing
    // held in them is drawn from or read again; the next frame is drawn whole, the blur behind a
    // panel worked out afresh, the nine-slice panels put together again.
    void OnTargetsReset();
    // The graphics card's device was reset and every texture went with it (SDL_RENDER_DEVICE_RESET:
    // a lost device under Direct3D, a mobile GL stack coming back from the background): each is
    // forgotten without being touched, SDL's renderer is made again the way the window first made
    // it (which lets SDL free what is left of them), and the caches start empty and make what the
    // next frame asks for. Drawn in software every picture is in the game's own memory, which no
    // driver resets: both only hand the window all of the next frame.
    void OnDeviceReset();
    // In a window drawn in software: the pixels handed to the window by the last frame.
    long long LastPresentedPixels() const { return lastPresentedPixels; }
    long FramesDrawn() const { return frames; }
    // Wall time of the last Render call: drawing, and handing the picture to the window
    // (microseconds; a walked frame's walk counts as drawing).
    std::int64_t LastDrawMicros() const { return lastDrawMicros; }
    std::int64_t LastPresentMicros() const { return lastPresentMicros; }
    // Frames walked without drawing (drawing on demand).
    long FramesWalked() const { return walked; }

    // Headless only: draw a frame only when it is read (ReadPixels, SaveScreenshot) or when the
    // scene is about to change under it. The game runs exactly the same either way.
    void SetDrawOnDemand(bool on);
    bool DrawOnDemand() const { return onDemand; }
    // Frames whose post effect was shrunk and stretched on the graphics card.
    long CardShrinks() const { return cardShrinks; }
    // Frames that began from a kept picture of their unchanged beginning (a still world blurred
    // behind a still panel, a screen where nothing moves), and how many pictures were kept.
    long KeptReuses() const { return keptReuses; }
    long KeptPictures() const { return keptPictures; }
    // Frames not drawn at all: every call the same as the frame the picture held.
    long UnchangedFrames() const { return unchangedFrames; }
    // Frames drawn only where they differ from the frame the picture held (FramePatch), and the
    // pixels they drew again.
    long PatchedFrames() const { return patchedFrames; }
    long PatchedPixels() const { return patchedPixels; }
    // Off: every frame is drawn whole, from nothing kept (to compare with the ways that draw less).
    void SetPartialFrames(bool on) { partialFrames = on; }

    // The last drawn frame, 3 bytes a pixel (R, G, B), rows from the top.
    std::vector<std::uint8_t> ReadPixels();
    // Writes the last drawn frame as a 24-bit RGB PNG; false (logged) when it cannot.
    bool SaveScreenshot(const std::string& path);

    void DrawSprite(const std::string& sprite, const SpriteDraw& how) override;
    void DrawText(const std::string& text, const Rect& dest, const TextDraw& how) override;
    void FillRect(const Rect& dest, Color color) override;
    void FillRoundedRect(const Rect& dest, float radius, Color color) override;
    void DrawStroke(const std::vector<Vec2>& points, float width, Color color) override;

    SpriteCache& Sprites() { return *sprites; }
    TextCache& Texts() { return *texts; }

private:
    Renderer() = default;
    bool Init(SDL_Renderer* sdlRenderer);
    // Sets up SDL's renderer to draw the frames: blending, the frame picture at the window's size.
    void Start();
    // The window drawn in software: SDL's software renderer on the window's own pixels; null
    // (logged) when the window's pixels are not 32-bit RGB or SDL refuses.
    static std::unique_ptr<Renderer> CreateSoftwareWindow(SDL_Window* window);
    // SDL's renderer for the window drawn the card's way (into a frame picture): on the graphics
    // card; null (logged) when SDL has none there.
    static SDL_Renderer* OpenCard(SDL_Window* window);
    // The same drawn by SDL's software renderer, when there is no card to draw on.
    static SDL_Renderer* OpenCardInSoftware(SDL_Window* window);
    // The pictures held were lost (`device`: every texture, else the render targets): logged once
    // until the next frame is drawn.
    void NoteLoss(bool device);
    // The window's pixels were made anew (a new size): nothing of the last frame is there.
    void LoseHeldPicture();
    // In a window drawn in software: hands what this frame drew to the window.
    void PresentSoftware();
    void SyncSize();
    // show: presented in a window and counted; otherwise only drawn into the frame picture.
    void DrawFrame(Engine& engine, bool show = true);
    // Drawing on demand: draws the last frame now when it was only walked.
    void DrawIfWalked();
    void DrawWorld(Engine& engine, const Camera& camera, Painter& painter);
    // Draws a recorded frame, from a kept picture of its beginning when it can.
    // True when it was drawn straight on the window (mayDrawOnScreen and no picture needed).
    bool DrawRecorded(const FrameRecorder& frame, const std::vector<PostEffect*>& effects, bool mayDrawOnScreen);
    // The still beginning of the last frames is worth keeping as a picture to start from.
    bool KeepingPaysOff(const FrameRecorder& frame) const;
    // The step draws an opaque picture over the whole frame: the frame needs no clearing first.
    bool CoversScreenOpaquely(const FrameRecorder::Step& step);
    // Rasterises the pictures a recorded frame will ask for, side by side on several threads.
    void PrefetchPictures(const FrameRecorder& frame);
    // The pictures a recorded frame asks the sprite cache for; each picture and text is also
    // played on `walk` when given, in the frame's order.
    std::vector<SpriteCache::Want> WantedBy(const FrameRecorder& frame, Painter* walk);
    // Draws again only the parts of the held picture where the frame differs from the one it
    // holds; false when the frame cannot be drawn that way (nothing drawn then).
    bool PatchHeldPicture(const FrameRecorder& frame, const std::vector<PostEffect*>& effects);
    // The pixels a recorded call may touch, and whether SDL draws it otherwise when cut by a clip.
    FramePatch::Box CallBounds(const FrameRecorder::Step& step);
    bool CutChangesCall(const FrameRecorder::Step& step);
    // The pixels a call covers opaquely (FramePatch::OpaqueOf).
    FramePatch::Cover OpaqueBox(const FrameRecorder::Step& step);
    // The screen rows (as a box from x0 to x1) a picture drawn over x0, y0 to x1, y1 covers with
    // its opaque band; empty when it has none.
    static FramePatch::Box OpaqueBand(const SpriteCache::Found& tex, int x0, int y0, int x1, int y1);
    // What of a nine-slice picture is opaque: its middle inside the corners, and how far from
    // each edge (picture units) its bands across and down are.
    struct SliceCover {
        bool opaque = false;
        float left = 0.0f;
        float right = 0.0f;
        float top = 0.0f;
        float bottom = 0.0f;
    };
    const SliceCover& SlicedCover(const std::string& sprite, Vec2 own, float border);
    // Draws no further than the box (null: the whole picture).
    void SetClip(const FramePatch::Box* box);
    // Headless: the blocks of the box shrunk into effectShrunk, and effectDest stretched over the
    // box, as the blur's own shrink and stretch do over the whole picture.
    void ShrinkBlocks(int factor, const FramePatch::Box& box);
    void StretchResult(const FramePatch::Box& box);
    // In a window: the blocks of the box halved on the card and read back into effectSource.
    void CardShrinkBlocks(int factor, const FramePatch::Box& box);
    // The calls up to and with the effect step at `effectsAt`: which world a shrunk picture is of.
    static std::uint64_t WorldKey(const FrameRecorder& frame, std::size_t effectsAt);
    // Where a text is drawn: the texture, its face size and the rectangle it covers.
    struct TextPlace {
        SDL_Texture* texture = nullptr;
        int size = 0;
        int wrapWidth = 0;
        int align = 1;
        float x = 0.0f;
        float y = 0.0f;
        float w = 0.0f;
        float h = 0.0f;
        bool scaled = false;
    };
    bool PlaceText(const std::string& text, const Rect& dest, const TextDraw& how, TextPlace& out);
    // The texture of a placed text's shadow (the text in the shadow's colour).
    TextCache::Found ShadowOf(const std::string& text, const TextDraw& how, const TextPlace& at);
    // Keeps the picture drawn so far as the beginning of the frames to come.
    void KeepPicture(std::size_t steps);
    void ApplyPostEffects(const std::vector<PostEffect*>& effects);
    // Headless: the same shrink-first path, the shrinking done here and the stretching by SDL.
    bool ApplySoftShrunkEffect(PostEffect& effect, int factor);
    void Clear(Color background);
    // The card-side path for an effect with a shrink factor; false when it cannot be taken.
    bool ApplyShrunkEffect(PostEffect& effect, int factor);
    void DrawSliced(const std::string& sprite, const SpriteDraw& how);
    // Software drawing: a faded or tinted copy of a texture at its own size blended here rather
    // than by SDL's generic blitter (SoftwareBlit); false when SDL must draw it.
    bool BlendInMemory(SDL_Texture* texture, int x, int y, int w, int h, Color tint);
    // The next call can be drawn straight into the picture in memory: drawing in software, not
    // into a texture, not copied without blending; SDL's queued calls flushed first.
    bool ReadyInMemory();
    // The clip as a rectangle in `out`, or null while nothing is clipped.
    const SDL_Rect* ClipRect(SDL_Rect& out) const;
    void DrawMissing(const std::string& sprite, const SpriteDraw& how);
    // A blended fill written straight into the off-screen picture; false when it cannot be.
    bool FillOffScreen(const Rect& dest, Color color);
    bool ReadTarget(PixelBuffer& out);

    SDL_Window* window = nullptr;
    // What is drawn into in software: the off-screen picture (headless, owned) or the window's
    // own pixels (SDL's, made again when the window changes size).
    SDL_Surface* surface = nullptr;
    bool ownsSurface = false;
    // A window drawn on the graphics card.
    bool card = false;
    // In a window drawn in software: the boxes this frame drew in, or all of it.
    std::vector<FramePatch::Box> presentBoxes;
    bool presentWhole = true;
    long long lastPresentedPixels = 0;
    SDL_Renderer* sdl = nullptr;
    // Window mode: the frame is drawn here, then copied to the window, so it can be read back.
    SDL_Texture* frameTarget = nullptr;
    SDL_Texture* effectTexture = nullptr;
    int effectWidth = 0;
    int effectHeight = 0;
    // A texture kept from frame to frame, made again when the size it is needed at changes.
    struct SizedTexture {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
    };
    // Made on first use at (width, height) with SDL's access kind: false (logged) when SDL refuses.
    bool Ensure(SizedTexture& t, int width, int height, int access);
    // Halving steps of the frame for a shrinking effect, and its small result.
    static constexpr int kMaxHalvings = 4;
    SizedTexture halvings[kMaxHalvings];
    SizedTexture shrunkResult;
    // This frame's and the last frame's drawing calls.
    std::unique_ptr<FrameRecorder> recorded;
    std::unique_ptr<FrameRecorder> previous;
    // The picture after the first keptSteps steps of the frame keptFrom recorded.
    SizedTexture kept;
    std::unique_ptr<FrameRecorder> keptFrom;
    std::size_t keptSteps = 0;
    // How many steps began every one of the last frames alike (kSteadyFrames of them).
    static constexpr int kSteadyFrames = 8;
    std::size_t samePrefix[kSteadyFrames] = {};
    int samePrefixAt = 0;
    long keptReuses = 0;
    long unchangedFrames = 0;
    long patchedFrames = 0;
    long patchedPixels = 0;
    bool partialFrames = true;
    // The sprite cache's pictures made and taken in when the held frame was drawn, and when the
    // kept picture was.
    long texturesSeen = 0;
    // The sprite cache's pictures made for sizes others stood in for, when the held frame was drawn.
    long renewedSeen = 0;
    long keptTextures = 0;
    // Drawing is cut to this box while clipOn (a part drawn again).
    bool clipOn = false;
    // The call drawn covers the clip opaquely: copied without blending (a part drawn again).
    bool coverCopy = false;
    FramePatch::Box clip;
    // WorldKey of the world effectShrunk is the shrunk picture of and effectDest the result of; 0: none.
    std::uint64_t shrunkWorld = 0;
    // Blocks of the world changed under a panel since the small picture was shrunk: not shrunk or
    // blurred again while nothing of the blur around them shows.
    std::vector<FramePatch::Box> staleWorld;
    // The last post effects ran on the off-screen shrink-first path.
    bool softShrunk = false;
    // SlicedCover's answers by picture and border.
    std::unordered_map<std::string, SliceCover> sliceCovers;
    // The effect's run count after this renderer last ran it on effectShrunk.
    long shrunkRunsSeen = -1;
    int drawnScene = -1;
    // The picture holds the frame `previous` recorded, untouched since.
    bool holdsLastFrame = false;
    // The last frame was drawn straight on the window, by this engine.
    bool lastOnScreen = false;
    // The card lost the pictures held since the last frame was drawn (1: its render targets, 2:
    // every texture): that frame is drawn again before it is read.
    int lostSinceDrawn = 0;
    // Every picture is to be made again: the next frame rasterises them side by side first.
    bool picturesLost = false;
    Engine* lastEngine = nullptr;
    long keptPictures = 0;
    bool shrinkRefused = false;
    std::unique_ptr<SpriteCache> sprites;
    std::unique_ptr<TextCache> texts;
    PixelBuffer effectSource;
    PixelBuffer effectDest;
    PixelBuffer effectShrunk;
    int width = 0;
    int height = 0;
    int appliedVSync = -1;
    // SDL draws in software (headless, or a window without a graphics driver).
    bool software = false;
    long frames = 0;
    long walked = 0;
    std::int64_t lastDrawMicros = 0;
    std::int64_t lastPresentMicros = 0;
    long cardShrinks = 0;
    bool onDemand = false;
    // The last frame was walked, not drawn: the engine it belongs to.
    Engine* walkedEngine = nullptr;
};

} // namespace mz
