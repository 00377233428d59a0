#include "platform/render/Renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/DryPainter.h"
#include "platform/render/FrameRecorder.h"
#include "platform/render/FrameTimeLog.h"
#include "platform/render/Palette.h"
#include "platform/render/PostEffect.h"
#include "platform/render/ScenePictures.h"
#include "platform/render/Screen.h"
#include "platform/render/SignaturePainter.h"
#include "platform/render/SoftwareBlit.h"
#include "platform/render/SpriteCache.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/SvgLibrary.h"
#include "platform/render/TextCache.h"
#include "platform/storage/Files.h"
#include "platform/ui/Canvas.h"

namespace mz {
namespace {

void SetTint(SDL_Texture* tex, Color c) {
    SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(tex, c.a);
}

int HorizontalAlign(TextAnchor a) {
    switch (a) {
    case TextAnchor::UpperLeft:
    case TextAnchor::MiddleLeft:
    case TextAnchor::LowerLeft: return 0;
    case TextAnchor::UpperRight:
    case TextAnchor::MiddleRight:
    case TextAnchor::LowerRight: return 2;
    default: return 1;
    }
}

int VerticalAlign(TextAnchor a) {
    switch (a) {
    case TextAnchor::UpperLeft:
    case TextAnchor::UpperCenter:
    case TextAnchor::UpperRight: return 0;
    case TextAnchor::LowerLeft:
    case TextAnchor::LowerCenter:
    case TextAnchor::LowerRight: return 2;
    default: return 1;
    }
}

} // namespace

std::unique_ptr<Renderer> Renderer::CreateHeadless(int w, int h) {
    if (w <= 0 || h <= 0) {
        Log::Error("The off-screen picture needs a positive size, not " + std::to_string(w) + "x" + std::to_string(h));
        return nullptr;
    }
    std::unique_ptr<Renderer> r(new Renderer());
    r->surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    r->ownsSurface = true;
    if (!r->surface) {
        Log::Error(std::string("Cannot make the off-screen picture: ") + SDL_GetError());
        return nullptr;
    }
    if (!r->Init(SDL_CreateSoftwareRenderer(r->surface))) return nullptr;
    return r;
}

std::unique_ptr<Renderer> Renderer::CreateForWindow(SDL_Window* win, WindowDrawing drawing) {
    if (!win) return nullptr;
    std::string why;
    const WindowDrawing how = ResolveWindowDrawing(drawing, &why);
    if (how == WindowDrawing::Software) {
        if (std::unique_ptr<Renderer> r = CreateSoftwareWindow(win)) {
            Log::Info("Drawing the window in software: " + why);
            return r;
        }
        Log::Warning("Cannot draw the window in software, trying the graphics card");
    }
    std::unique_ptr<Renderer> r(new Renderer());
    r->window = win;
    r->card = true;
    SDL_Renderer* sdlRenderer = OpenCard(win);
    if (!sdlRenderer) {
        // Left to choose, the game's own software drawing serves better than SDL's renderer
        // drawing into a frame picture; asked for the card, the card's way of drawing is kept.
        if (drawing == WindowDrawing::Auto)
            if (std::unique_ptr<Renderer> soft = CreateSoftwareWindow(win)) return soft;
        sdlRenderer = OpenCardInSoftware(win);
    }
    if (!r->Init(sdlRenderer)) return nullptr;
    return r;
}

SDL_Renderer* Renderer::OpenCard(SDL_Window* win) {
    SDL_Renderer* sdlRenderer = SDL_CreateRenderer(win, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    if (!sdlRenderer) Log::Warning(std::string("No accelerated renderer, drawing in software: ") + SDL_GetError());
    return sdlRenderer;
}

SDL_Renderer* Renderer::OpenCardInSoftware(SDL_Window* win) {
    return SDL_CreateRenderer(win, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
}

std::unique_ptr<Renderer> Renderer::CreateSoftwareWindow(SDL_Window* win) {
    // The window's pixels as SDL's own frame buffer (on X11 shared memory the server reads), not
    // a texture SDL would draw through OpenGL behind the game's back.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    const Uint32 format = SDL_GetWindowPixelFormat(win);
    if (format != SDL_PIXELFORMAT_RGB888 && format != SDL_PIXELFORMAT_ARGB8888) {
        Log::Warning(std::string("The window's pixels are ") + SDL_GetPixelFormatName(format) + ", not 32-bit RGB");
        return nullptr;
    }
    SDL_Renderer* sdlRenderer = SDL_CreateRenderer(win, -1, SDL_RENDERER_SOFTWARE);
    SDL_Surface* pixels = sdlRenderer ? SDL_GetWindowSurface(win) : nullptr;
    if (!pixels || !Blendable(pixels)) {
        Log::Warning(std::string("Cannot draw into the window's pixels: ") + (pixels ? "not 32-bit RGB" : SDL_GetError()));
        if (sdlRenderer) SDL_DestroyRenderer(sdlRenderer);
        return nullptr;
    }
    std::unique_ptr<Renderer> r(new Renderer());
    r->window = win;
    r->surface = pixels;
    if (!r->Init(sdlRenderer)) return nullptr;
    return r;
}

bool Renderer::Init(SDL_Renderer* sdlRenderer) {
    sdl = sdlRenderer;
    if (!sdl) {
        Log::Error(std::string("Cannot make the renderer: ") + SDL_GetError());
        return false;
    }
    sprites = std::make_unique<SpriteCache>(sdl);
    sprites->SetExactOnWorkers(window != nullptr);
    texts = std::make_unique<TextCache>(sdl);
    Start();
    return true;
}

void Renderer::Start() {
    SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
    software = DrawsInSoftware(sdl);
    SyncSize();
    SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
    SDL_RenderClear(sdl);
}

void Renderer::NoteLoss(bool device) {
    const int kind = device ? 2 : 1;
    if (kind > lostSinceDrawn)
        Log::Info(device ? "The graphics card was reset and lost every picture: they are made again and the next frame is drawn whole"
                         : "The graphics card lost the pictures drawn into it: the next frame is drawn whole");
    lostSinceDrawn = std::max(lostSinceDrawn, kind);
}

void Renderer::OnTargetsReset() {
    if (!window) return;
    if (!card) {
        // Drawn in software nothing lives on a card; the window is handed all of the next frame.
        presentWhole = true;
        return;
    }
    NoteLoss(false);
    // The frame picture, the kept beginning of the frames and the small pictures of the blur:
    // nothing of them is drawn from again.
    LoseHeldPicture();
    if (sprites) sprites->DropComposed();
}

void Renderer::OnDeviceReset() {
    if (!window) return;
    if (!card) {
        presentWhole = true;
        return;
    }
    NoteLoss(true);
    // The textures went with the device: forgotten, never handed to SDL again.
    frameTarget = nullptr;
    effectTexture = nullptr;
    effectWidth = 0;
    effectHeight = 0;
    for (SizedTexture& t : halvings) t = SizedTexture{};
    shrunkResult = SizedTexture{};
    kept = SizedTexture{};
    if (sprites) sprites->LetGoLost(nullptr);
    if (texts) texts->LetGoLost(nullptr);
    // SDL's renderer is made again as the window made it first: letting the old one go frees
    // whatever SDL still keeps of its textures, and a renderer whose context went with the
    // device (a mobile GL stack) draws again.
    if (sdl) SDL_DestroyRenderer(sdl);
    sdl = OpenCard(window);
    if (!sdl) sdl = OpenCardInSoftware(window);
    if (!sdl) {
        Log::Error(std::string("Cannot make the renderer again after the graphics card was reset: ") + SDL_GetError());
        return;
    }
    if (sprites) sprites->LetGoLost(sdl);
    if (texts) texts->LetGoLost(sdl);
    appliedVSync = -1;
    shrinkRefused = false;
    clipOn = false;
    Start();
    LoseHeldPicture();
    picturesLost = true;
}

Renderer::~Renderer() {
    sprites.reset();
    texts.reset();
    if (effectTexture) SDL_DestroyTexture(effectTexture);
    for (SizedTexture& t : halvings)
        if (t.texture) SDL_DestroyTexture(t.texture);
    if (shrunkResult.texture) SDL_DestroyTexture(shrunkResult.texture);
    if (kept.texture) SDL_DestroyTexture(kept.texture);
    if (frameTarget) SDL_DestroyTexture(frameTarget);
    if (sdl) SDL_DestroyRenderer(sdl);
    if (surface && ownsSurface) SDL_FreeSurface(surface);
}

void Renderer::SyncSize() {
    if (!sdl) return;
    int w = 0, h = 0;
    if (window && !card) {
        // SDL makes the window's pixels again when its size changes.
        SDL_Surface* now = SDL_GetWindowSurface(window);
        if (now && (now != surface || now->w != width || now->h != height)) {
            surface = now;
            LoseHeldPicture();
        }
        w = surface->w;
        h = surface->h;
    } else if (window) {
        SDL_SetRenderTarget(sdl, nullptr);
        SDL_GetRendererOutputSize(sdl, &w, &h);
    } else {
        w = surface->w;
        h = surface->h;
    }
    w = std::max(1, w);
    h = std::max(1, h);
    if (window && card && (!frameTarget || w != width || h != height)) {
        if (frameTarget) SDL_DestroyTexture(frameTarget);
        frameTarget = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
        if (!frameTarget) Log::Error(std::string("Cannot make the frame picture: ") + SDL_GetError());
        // The frame is opaque all over: copied to the screen, not blended (SDL blends a texture
        // with an alpha channel unless told otherwise, which costs as much again on the card).
        if (frameTarget) SDL_SetTextureBlendMode(frameTarget, SDL_BLENDMODE_NONE);
    }
    width = w;
    height = h;
    Screen::width = w;
    Screen::height = h;
}

void Renderer::LoseHeldPicture() {
    holdsLastFrame = false;
    keptSteps = 0;
    shrunkWorld = 0;
    staleWorld.clear();
    presentWhole = true;
}

void Renderer::SetDrawOnDemand(bool on) {
    if (window) return;
    if (!on) DrawIfWalked();
    onDemand = on;
}

void Renderer::Render(Engine& engine) {
    if (!sdl) return;
    SyncSize();
    if (window && card && Screen::vSyncCount != appliedVSync) {
        appliedVSync = Screen::vSyncCount;
        SDL_RenderSetVSync(sdl, appliedVSync > 0 ? 1 : 0);
    }
    const std::int64_t start = FrameTimeLog::NowMicros();
    lastPresentMicros = 0;
    // A scene about to be replaced is drawn: its last frame is what a screenshot taken next shows.
    if (onDemand && !engine.LoadPending()) {
        DryPainter dry(width, height);
        if (Camera* camera = Camera::Main()) DrawWorld(engine, *camera, dry);
        Canvas::DrawAll(engine, dry);
        walkedEngine = &engine;
        ++walked;
    } else {
        DrawFrame(engine);
    }
    lastDrawMicros = FrameTimeLog::NowMicros() - start - lastPresentMicros;
}

void Renderer::DrawIfWalked() {
    Engine* engine = walkedEngine;
    walkedEngine = nullptr;
    if (!engine || !Engine::Exists() || &Engine::Get() != engine) return;
    DrawFrame(*engine);
}

void Renderer::DrawFrame(Engine& engine, bool show) {
    if (!sdl) return;
    walkedEngine = nullptr;
    lastEngine = &engine;
    if (frameTarget) SDL_SetRenderTarget(sdl, frameTarget);
    if (!recorded) {
        recorded = std::make_unique<FrameRecorder>();
        previous = std::make_unique<FrameRecorder>();
        keptFrom = std::make_unique<FrameRecorder>();
    }
    // The frame is recorded first, then drawn from the recording.
    FrameRecorder& frame = *recorded;
    Camera* camera = Camera::Main();
    frame.Begin(camera ? camera->backgroundColor : Palette::black, width, height);
    std::vector<PostEffect*> effects;
    if (camera) {
        DrawWorld(engine, *camera, frame);
        for (PostEffect* e : camera->gameObject->GetComponents<PostEffect>())
            if (e->Enabled()) effects.push_back(e);
        if (!effects.empty()) {
            SignaturePainter settings;
            for (PostEffect* e : effects) {
                settings.Add(&e, sizeof e);
                const std::uint64_t key = e->SettingsKey();
                settings.Add(&key, sizeof key);
            }
            frame.MarkEffects(settings.Value());
        }
    }
    Canvas::DrawAll(engine, frame);

    // How much of this frame begins like the last few: a beginning that has held for a while,
    // and that holds the blur or the whole frame, is worth keeping as a picture.
    const std::size_t sameAsLast = frame.SamePrefix(*previous);
    bool onScreen = false;
    samePrefix[samePrefixAt] = sameAsLast;
    samePrefixAt = (samePrefixAt + 1) % kSteadyFrames;
    if (partialFrames && holdsLastFrame && sameAsLast == frame.Count() && previous->Count() == frame.Count() && sprites->Renewed() == renewedSeen) {
        // Not one call differs from the frame the picture already holds.
        ++unchangedFrames;
    } else {
        const bool newScene = engine.ActiveSceneIndex() != drawnScene;
        // A new scene's pictures, or all of them after the card lost them, are rasterised side by
        // side before the frame is drawn.
        if (newScene || picturesLost) PrefetchPictures(frame);
        picturesLost = false;
        // In a window a long still beginning is cheaper as the kept picture copied to the screen
        // than drawn again in parts under everything that moves over it.
        if (partialFrames && !newScene && holdsLastFrame && !(card && KeepingPaysOff(frame)) && PatchHeldPicture(frame, effects))
            onScreen = false;
        else
            // A frame the next one will likely be drawn from in parts is drawn into the frame picture.
            onScreen = DrawRecorded(frame, effects,
                                    window && show && frameTarget && !(FramePatch::SameKinds(frame, *previous) && !KeepingPaysOff(frame)));
        // A new scene's first frame drawn: the pictures only the old scene used are let go.
        if (newScene) {
            drawnScene = engine.ActiveSceneIndex();
            sprites->ReleaseUnusedThisFrame();
            texts->ReleaseUnusedThisFrame();
        }
    }
    texturesSeen = sprites->Rasterised() + sprites->PreparedTaken();
    renewedSeen = sprites->Renewed();
    std::swap(recorded, previous);
    // A frame drawn straight on the window leaves the frame picture behind.
    holdsLastFrame = !onScreen;
    lastOnScreen = onScreen;
    lostSinceDrawn = 0;
    if (!show) return;
    if (window && !card) {
        const std::int64_t presentStart = FrameTimeLog::NowMicros();
        PresentSoftware();
        lastPresentMicros = FrameTimeLog::NowMicros() - presentStart;
    } else if (window) {
        const std::int64_t presentStart = FrameTimeLog::NowMicros();
        if (!onScreen) {
            SDL_SetRenderTarget(sdl, nullptr);
            if (frameTarget) SDL_RenderCopy(sdl, frameTarget, nullptr, nullptr);
        }
        SDL_RenderPresent(sdl);
        lastPresentMicros = FrameTimeLog::NowMicros() - presentStart;
    }
    sprites->EndFrame();
    texts->EndFrame();
    ++frames;
}

void Renderer::PresentSoftware() {
    lastPresentedPixels = 0;
    if (!presentWhole && presentBoxes.empty()) return;
    SDL_RenderFlush(sdl);
    // A few boxes go one by one; many are handed over as the one box round them all.
    std::vector<SDL_Rect> rects;
    auto add = [&](const FramePatch::Box& box) {
        const int x0 = std::max(box.x0, 0), y0 = std::max(box.y0, 0), x1 = std::min(box.x1, width), y1 = std::min(box.y1, height);
        if (x0 < x1 && y0 < y1) rects.push_back({x0, y0, x1 - x0, y1 - y0});
    };
    if (presentWhole) {
        add({0, 0, width, height});
    } else if (presentBoxes.size() <= 8) {
        for (const FramePatch::Box& box : presentBoxes) add(box);
    } else {
        FramePatch::Box all;
        for (const FramePatch::Box& box : presentBoxes) all.Add(box);
        add(all);
    }
    presentWhole = false;
    presentBoxes.clear();
    if (rects.empty()) return;
    for (const SDL_Rect& r : rects) lastPresentedPixels += static_cast<long long>(r.w) * r.h;
    if (SDL_UpdateWindowSurfaceRects(window, rects.data(), static_cast<int>(rects.size())) != 0) {
        // The window's pixels went away under the frame (a size change on its way): all of the next one.
        presentWhole = true;
        LoseHeldPicture();
    }
}

bool Renderer::KeepingPaysOff(const FrameRecorder& frame) const {
    const std::size_t steady = *std::min_element(std::begin(samePrefix), std::end(samePrefix));
    if (steady == 0) return false;
    // Worth a copy of the whole picture: a beginning that holds the blur; without a blur, the
    // whole frame or most of it. A beginning that stops short of the blur saves nothing.
    std::size_t effectsAt = frame.Count();
    for (std::size_t i = 0; i < frame.Count(); ++i)
        if (frame.At(i).kind == FrameRecorder::Step::Kind::Effects) effectsAt = i;
    return effectsAt < frame.Count() ? steady > effectsAt : steady == frame.Count() || (steady >= 8 && steady * 2 >= frame.Count());
}

bool Renderer::DrawRecorded(const FrameRecorder& frame, const std::vector<PostEffect*>& effects, bool mayDrawOnScreen) {
    holdsLastFrame = false;
    presentWhole = true;
    const std::size_t steady = *std::min_element(std::begin(samePrefix), std::end(samePrefix));
    std::size_t keepAt = 0;
    if (partialFrames && KeepingPaysOff(frame)) keepAt = steady;
    // A picture made since the kept one was drawn may be one of the calls it holds draws with now.
    const bool reuse = partialFrames && kept.texture && keptSteps > 0 && keptTextures == sprites->Rasterised() + sprites->PreparedTaken() && keptSteps <= frame.Count() && frame.SamePrefix(*keptFrom) >= keptSteps;
    if (!reuse) keptSteps = 0;
    std::size_t from = reuse ? keptSteps : 0;
    if (keepAt <= from) keepAt = 0;
    // What lies under the topmost call that covers the whole screen opaquely (a level's backdrop
    // over the wider one kept for camera shakes, an exit wipe at rest) does not show: the drawing
    // starts there. Not when the picture of a beginning below it is to be kept.
    std::size_t start = from;
    for (std::size_t i = frame.Count(); i-- > from + 1;)
        if (frame.At(i).kind == FrameRecorder::Step::Kind::Sprite && CoversScreenOpaquely(frame.At(i))) {
            start = i;
            break;
        }
    if (keepAt > 0 && keepAt <= start) start = from;
    if (start > from) {
        // The pictures under it are asked for all the same, so the cache keeps them as drawn.
        for (const SpriteCache::Want& want : WantedBy(frame, nullptr)) sprites->Get(want.name, want.width, want.height);
        for (std::size_t i = from; i < start; ++i)
            if (frame.At(i).kind == FrameRecorder::Step::Kind::Effects) {
                shrunkWorld = 0;
                staleWorld.clear();
            }
        from = start;
    }
    // In a window a frame goes straight to the screen unless its picture is needed: for the blur
    // to shrink, or to be kept. The frame picture costs a full-screen copy more.
    bool pictureNeeded = keepAt > 0;
    for (std::size_t i = from; i < frame.Count() && !pictureNeeded; ++i) pictureNeeded = frame.At(i).kind == FrameRecorder::Step::Kind::Effects;
    const bool onScreen = mayDrawOnScreen && !pictureNeeded;
    SDL_SetRenderTarget(sdl, onScreen ? nullptr : frameTarget);
    if (reuse && from == keptSteps) {
        SDL_RenderCopy(sdl, kept.texture, nullptr, nullptr);
        ++keptReuses;
    }
    for (std::size_t i = from; i < frame.Count(); ++i) {
        if (keepAt > 0 && i == keepAt) KeepPicture(keepAt);
        const FrameRecorder::Step& step = frame.At(i);
        if (step.kind == FrameRecorder::Step::Kind::Clear) {
            if (!(i + 1 < frame.Count() && CoversScreenOpaquely(frame.At(i + 1)))) Clear(step.color);
        }
        else if (step.kind == FrameRecorder::Step::Kind::Effects) {
            ApplyPostEffects(effects);
            if (softShrunk) shrunkWorld = WorldKey(frame, i);
        } else
            FrameRecorder::Play(step, *this);
    }
    if (keepAt > 0 && keepAt == frame.Count()) KeepPicture(keepAt);
    return onScreen;
}

bool Renderer::PatchHeldPicture(const FrameRecorder& frame, const std::vector<PostEffect*>& effects) {
    using Kind = FrameRecorder::Step::Kind;
    FramePatch::Settings settings;
    settings.width = width;
    settings.height = height;
    settings.effectsAt = frame.Count();
    for (std::size_t i = 0; i < frame.Count(); ++i)
        if (frame.At(i).kind == Kind::Effects) settings.effectsAt = i;
    const bool effect = settings.effectsAt < frame.Count();
    int factor = 1;
    if (effect) {
        // Only the shrink-first paths keep the small picture and its result to work on: in memory
        // headless, read back from the card in a window.
        if (effects.size() != 1 || shrunkWorld == 0 || shrunkWorld != WorldKey(*previous, settings.effectsAt)) return false;
        factor = effects.front()->ShrinkFactor();
        const PixelBuffer& small = frameTarget ? effectSource : effectShrunk;
        if (factor <= 1 || small.width != width / factor || small.height != height / factor || effectDest.width <= 0) return false;
        // SDL's software renderer stretches a cut copy otherwise than a whole one: the card's
        // stretch of the small result is cut to each part only on a graphics card.
        if (frameTarget && (software || shrinkRefused || !shrunkResult.texture)) return false;
        const int reach = effects.front()->ShrunkReach();
        settings.block = factor;
        settings.reach = reach < 0 ? -1 : (reach + 2) * factor;
    }
    // Every picture asked for as drawing the whole frame would ask, so the cache keeps each at the
    // size it would hand out then, and a picture it makes anew shows below.
    for (const SpriteCache::Want& want : WantedBy(frame, nullptr)) sprites->Get(want.name, want.width, want.height);
    const std::optional<FramePatch::Plan> plan = FramePatch::Make(
        *previous, frame, settings, [this](const FrameRecorder::Step& s) { return CallBounds(s); },
        [this](const FrameRecorder::Step& s) { return CutChangesCall(s); }, [this](const FrameRecorder::Step& s) { return OpaqueBox(s); });
    // A picture made since the held frame was drawn (a sprite of a steady size rasterised at its
    // exact size, a prepared one taken in) may be one an unchanged call now draws with.
    if (!plan || sprites->Rasterised() + sprites->PreparedTaken() != texturesSeen) return false;
    if (effect) {
        // Where the blur is about to show again near blocks of the world left unblurred under a
        // panel, the whole frame is drawn, which blurs everything afresh.
        for (const FramePatch::Box& box : plan->screen)
            for (const FramePatch::Box& stale : staleWorld)
                if (settings.reach < 0 || box.Overlaps(stale.Grown(settings.reach))) return false;
        staleWorld.insert(staleWorld.end(), plan->hiddenWorld.begin(), plan->hiddenWorld.end());
    }
    const Color background = frame.At(0).color;
    // Calls from..to drawn again in the box: the background first, then every call touching it.
    auto redraw = [&](const FramePatch::Box& box, std::size_t from, std::size_t to, bool clear) {
        SetClip(&box);
        // What lies under a call that covers the box opaquely is not drawn.
        const std::size_t top = plan->FirstShown(box, from, to);
        if (plan->Covers(top, box)) clear = false;
        from = top;
        if (clear) {
            SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(sdl, background.r, background.g, background.b, 255);
            const SDL_Rect r{box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0};
            SDL_RenderFillRect(sdl, &r);
            SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
        }
        for (std::size_t i = from; i < to; ++i) {
            const FrameRecorder::Step& step = frame.At(i);
            if (step.kind == Kind::Clear || step.kind == Kind::Effects || !box.Overlaps(plan->bounds[i])) continue;
            // Opaque all over the box, the lowest call shown is copied, not blended.
            coverCopy = i == top && plan->Covers(i, box);
            FrameRecorder::Play(step, *this);
            coverCopy = false;
        }
    };
    SDL_SetRenderTarget(sdl, frameTarget);
    if (effect) {
        for (const FramePatch::Box& box : plan->world) redraw(box, 0, settings.effectsAt, true);
        if (!plan->world.empty()) {
            SetClip(nullptr);
            SDL_RenderFlush(sdl);
            PixelBuffer& small = frameTarget ? effectSource : effectShrunk;
            FramePatch::Box changed;
            for (const FramePatch::Box& box : plan->world) {
                if (frameTarget)
                    CardShrinkBlocks(factor, box);
                else
                    ShrinkBlocks(factor, box);
                changed.Add(box);
            }
            // The effect works out again only what the change reaches, when nothing else ran it since.
            PostEffect& e = *effects.front();
            if (e.ShrunkRuns() != shrunkRunsSeen || !e.OnRenderShrunkPart(small, changed.x0 / factor, changed.y0 / factor,
                                                                           (changed.x1 + factor - 1) / factor, (changed.y1 + factor - 1) / factor,
                                                                           effectDest))
                e.OnRenderShrunk(small, effectDest);
            shrunkRunsSeen = e.ShrunkRuns();
            if (frameTarget) SDL_UpdateTexture(shrunkResult.texture, nullptr, effectDest.rgba.data(), effectDest.width * 4);
        }
        // The small picture is of this world but for the blocks left stale under a panel.
        shrunkWorld = WorldKey(frame, settings.effectsAt);
        for (const FramePatch::Box& box : plan->screen) {
            // The blurred world shows unless a call after the effect covers the box.
            const std::size_t ui = settings.effectsAt + 1;
            const std::size_t top = plan->FirstShown(box, ui, frame.Count());
            if (!plan->Covers(top, box)) {
                if (frameTarget) {
                    // The card stretches the small result; the clip keeps it to the box.
                    SetClip(&box);
                    SDL_RenderCopy(sdl, shrunkResult.texture, nullptr, nullptr);
                } else {
                    SetClip(nullptr);
                    SDL_RenderFlush(sdl);
                    StretchResult(box);
                }
            }
            redraw(box, ui, frame.Count(), false);
        }
    } else {
        for (const FramePatch::Box& box : plan->screen) redraw(box, 0, frame.Count(), true);
    }
    SetClip(nullptr);
    presentBoxes.insert(presentBoxes.end(), plan->world.begin(), plan->world.end());
    presentBoxes.insert(presentBoxes.end(), plan->screen.begin(), plan->screen.end());
    ++patchedFrames;
    patchedPixels += plan->Area();
    return true;
}

void Renderer::SetClip(const FramePatch::Box* box) {
    clipOn = box != nullptr;
    if (!box) {
        SDL_RenderSetClipRect(sdl, nullptr);
        return;
    }
    clip = *box;
    const SDL_Rect r{box->x0, box->y0, box->x1 - box->x0, box->y1 - box->y0};
    SDL_RenderSetClipRect(sdl, &r);
}

std::uint64_t Renderer::WorldKey(const FrameRecorder& frame, std::size_t effectsAt) {
    SignaturePainter key;
    for (std::size_t i = 0; i <= effectsAt && i < frame.Count(); ++i) {
        const std::uint64_t s = frame.At(i).signature;
        key.Add(&s, sizeof s);
    }
    return key.Value();
}

FramePatch::Box Renderer::CallBounds(const FrameRecorder::Step& step) {
    using Kind = FrameRecorder::Step::Kind;
    // Rounded out, with a pixel to spare for SDL's own rounding of fractional places.
    auto around = [](float x0, float y0, float x1, float y1, int spare) {
        return FramePatch::Box{static_cast<int>(std::floor(x0)) - spare, static_cast<int>(std::floor(y0)) - spare,
                               static_cast<int>(std::ceil(x1)) + spare, static_cast<int>(std::ceil(y1)) + spare};
    };
    switch (step.kind) {
    case Kind::Sprite: {
        const SpriteDraw& how = step.sprite;
        if (how.angle == 0.0f || how.sliceBorder > 0.0f) return around(how.dest.x, how.dest.y, how.dest.x + how.dest.w, how.dest.y + how.dest.h, 1);
        // Turned about its pivot: the box round the turned corners.
        const float px = how.dest.x + how.pivot.x * how.dest.w, py = how.dest.y + how.pivot.y * how.dest.h;
        const float c = std::cos(how.angle * kDegToRad), s = std::sin(how.angle * kDegToRad);
        float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
        for (const Vec2 corner : {Vec2{how.dest.x, how.dest.y}, Vec2{how.dest.x + how.dest.w, how.dest.y}, Vec2{how.dest.x, how.dest.y + how.dest.h},
                                  Vec2{how.dest.x + how.dest.w, how.dest.y + how.dest.h}}) {
            const float dx = corner.x - px, dy = corner.y - py;
            const float x = px + dx * c + dy * s, y = py - dx * s + dy * c;
            x0 = std::min(x0, x);
            y0 = std::min(y0, y);
            x1 = std::max(x1, x);
            y1 = std::max(y1, y);
        }
        return around(x0, y0, x1, y1, 3);
    }
    case Kind::Text: {
        TextPlace at;
        if (!PlaceText(step.name, step.rect, step.text, at)) return {};
        const float x = std::round(at.x), y = std::round(at.y);
        FramePatch::Box box = around(x, y, x + at.w, y + at.h, 1);
        if (step.text.shadowColor.a > 0) {
            const float sx = std::round(at.x + step.text.shadowOffset.x), sy = std::round(at.y + step.text.shadowOffset.y);
            box.Add(around(sx, sy, sx + at.w, sy + at.h, 1));
        }
        return box;
    }
    case Kind::Fill:
    case Kind::RoundedFill: return around(step.rect.x, step.rect.y, step.rect.x + step.rect.w, step.rect.y + step.rect.h, 1);
    case Kind::Stroke: {
        if (step.points.empty()) return {};
        float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
        for (const Vec2 p : step.points) {
            x0 = std::min(x0, p.x);
            y0 = std::min(y0, p.y);
            x1 = std::max(x1, p.x);
            y1 = std::max(y1, p.y);
        }
        const float r = step.size * 0.5f;
        return around(x0 - r, y0 - r, x1 + r, y1 + r, 2);
    }
    case Kind::Clear:
    case Kind::Effects: break;
    }
    return {0, 0, width, height};
}

FramePatch::Cover Renderer::OpaqueBox(const FrameRecorder::Step& step) {
    using Kind = FrameRecorder::Step::Kind;
    // Rounded in, a pixel from each edge.
    auto inside = [](float x0, float y0, float x1, float y1) {
        return FramePatch::Box{static_cast<int>(std::ceil(x0)) + 1, static_cast<int>(std::ceil(y0)) + 1, static_cast<int>(std::floor(x1)) - 1,
                               static_cast<int>(std::floor(y1)) - 1};
    };
    if (step.kind == Kind::Fill && step.color.a == 255)
        return {inside(step.rect.x, step.rect.y, step.rect.x + step.rect.w, step.rect.y + step.rect.h), FramePatch::Box{}};
    if (step.kind != Kind::Sprite) return {};
    const SpriteDraw& how = step.sprite;
    if (how.tint.a != 255 || how.dest.w < 0.5f || how.dest.h < 0.5f) return {};
    const bool whole = how.source.x == 0.0f && how.source.y == 0.0f && how.source.w == 1.0f && how.source.h == 1.0f;
    if (how.sliceBorder > 0.0f) {
        // A panel: the band across it between its top and bottom corners and the band down it
        // between its side corners, as far as the picture is opaque there.
        std::optional<Vec2> own = SvgLibrary::Size(step.name);
        if (!own) return {};
        const SliceCover& c = SlicedCover(step.name, *own, how.sliceBorder);
        if (!c.opaque) return {};
        const float border = std::min(how.sliceBorder, std::min(own->x, own->y) * 0.5f);
        float dstB = border * std::max(how.sliceScale, 0.01f);
        dstB *= std::min({1.0f, how.dest.w / (2.0f * dstB), how.dest.h / (2.0f * dstB)});
        const float k = dstB / border;
        const float x0 = how.dest.x, y0 = how.dest.y, x1 = how.dest.x + how.dest.w, y1 = how.dest.y + how.dest.h;
        return {inside(x0 + c.left * k, y0 + dstB, x1 - c.right * k, y1 - dstB), inside(x0 + dstB, y0 + c.top * k, x1 - dstB, y1 - c.bottom * k)};
    }
    if (!whole || how.angle != 0.0f) return {};
    const int x0 = static_cast<int>(std::lround(how.dest.x)), y0 = static_cast<int>(std::lround(how.dest.y));
    const int x1 = static_cast<int>(std::lround(how.dest.x + how.dest.w)), y1 = static_cast<int>(std::lround(how.dest.y + how.dest.h));
    if (x1 - x0 < 1 || y1 - y0 < 1) return {};
    SpriteCache::Found tex = sprites->Get(step.name, x1 - x0, y1 - y0);
    const bool opaque = tex.texture && (tex.solid ? tex.solidColor.a == 255 : tex.opaque);
    if (!opaque && tex.texture && !tex.solid) return {OpaqueBand(tex, x0, y0, x1, y1), FramePatch::Box{}};
    return {opaque ? FramePatch::Box{x0, y0, x1, y1} : FramePatch::Box{}, FramePatch::Box{}};
}

const Renderer::SliceCover& Renderer::SlicedCover(const std::string& sprite, Vec2 own, float border) {
    char key[64];
    std::snprintf(key, sizeof key, "|%g", border);
    const auto known = sliceCovers.find(sprite + key);
    if (known != sliceCovers.end()) return known->second;
    // Rasterised once at its own size. The middle, inside the corners with a unit to spare, must
    // be opaque; each band reaches out from it as far as every row (or column) of it is opaque.
    SliceCover c;
    const int w = std::max(1, static_cast<int>(std::ceil(own.x))), h = std::max(1, static_cast<int>(std::ceil(own.y)));
    const int b = static_cast<int>(std::ceil(std::min(border, std::min(own.x, own.y) * 0.5f))) + 1;
    std::vector<std::uint32_t> argb;
    if (b * 2 < w && b * 2 < h && SvgLibrary::Rasterise(sprite, w, h, argb) && argb.size() == static_cast<std::size_t>(w) * h) {
        auto solid = [&](int x, int y) { return (argb[static_cast<std::size_t>(y) * w + x] >> 24) == 255; };
        c.opaque = true;
        for (int y = b; c.opaque && y < h - b; ++y)
            for (int x = b; x < w - b; ++x)
                if (!solid(x, y)) {
                    c.opaque = false;
                    break;
                }
        int left = 0, right = 0, top = 0, bottom = 0;
        for (int y = b; c.opaque && y < h - b; ++y) {
            int x = b;
            while (x > 0 && solid(x - 1, y)) --x;
            left = std::max(left, x);
            x = w - b;
            while (x < w && solid(x, y)) ++x;
            right = std::max(right, w - x);
        }
        for (int x = b; c.opaque && x < w - b; ++x) {
            int y = b;
            while (y > 0 && solid(x, y - 1)) --y;
            top = std::max(top, y);
            y = h - b;
            while (y < h && solid(x, y)) ++y;
            bottom = std::max(bottom, h - y);
        }
        // In picture units, a unit to spare; never past the corners.
        c.left = std::min(static_cast<float>(left + 1), border);
        c.right = std::min(static_cast<float>(right + 1), border);
        c.top = std::min(static_cast<float>(top + 1), border);
        c.bottom = std::min(static_cast<float>(bottom + 1), border);
    }
    return sliceCovers.emplace(sprite + key, c).first->second;
}

bool Renderer::CutChangesCall(const FrameRecorder::Step& step) {
    using Kind = FrameRecorder::Step::Kind;
    // A graphics card cuts every call exactly (its clip only masks pixels); SDL's software renderer
    // works a stretched copy out again for the part it keeps.
    if (!software) return false;
    switch (step.kind) {
    case Kind::Sprite: {
        const SpriteDraw& how = step.sprite;
        // Copied at its own size (snapped to whole pixels), as a panel built once per size, or as
        // a fill: SDL cuts those exactly. A stretched or turned copy, or the stand-in of a missing
        // picture, may sample otherwise when cut.
        if (how.sliceBorder > 0.0f) return false;
        const bool whole = how.source.x == 0.0f && how.source.y == 0.0f && how.source.w == 1.0f && how.source.h == 1.0f;
        if (!(whole && how.angle == 0.0f && !how.flipX && !how.flipY)) return true;
        const int x0 = static_cast<int>(std::lround(how.dest.x)), y0 = static_cast<int>(std::lround(how.dest.y));
        const int w = std::max(1, static_cast<int>(std::lround(how.dest.x + how.dest.w)) - x0);
        const int h = std::max(1, static_cast<int>(std::lround(how.dest.y + how.dest.h)) - y0);
        // The cache may hand a picture of a nearby size while the asked size keeps changing: stretched.
        const SpriteCache::Found tex = sprites->Get(step.name, w, h);
        return !tex.texture || (!tex.solid && (tex.width != w || tex.height != h));
    }
    case Kind::Text: {
        TextPlace at;
        return PlaceText(step.name, step.rect, step.text, at) && at.scaled;
    }
    case Kind::Fill: return false;
    case Kind::RoundedFill:
    case Kind::Stroke: return true;
    case Kind::Clear:
    case Kind::Effects: break;
    }
    return true;
}

void Renderer::DrawWorld(Engine& engine, const Camera& camera, Painter& painter) {
    struct Item {
        const SpriteRenderer* sprite;
        int group;
        int order;
    };
    std::vector<Item> items;
    for (GameObject* o : engine.Objects()) {
        if (o->destroyRequested) continue;
        bool checked = false;
        for (const auto& c : o->Components()) {
            auto* sr = dynamic_cast<const SpriteRenderer*>(c.get());
            if (!sr || !sr->Enabled()) continue;
            if (!checked) {
                if (!o->ActiveInHierarchy()) break;
                checked = true;
            }
            items.push_back({sr, o->sortingGroup, o->sortingOrder});
        }
    }
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        return a.group != b.group ? a.group < b.group : a.order < b.order;
    });
    for (const Item& item : items) item.sprite->Draw(painter, camera);
}

void Renderer::Clear(Color background) {
    SDL_SetRenderDrawColor(sdl, background.r, background.g, background.b, 255);
    SDL_RenderClear(sdl);
}

bool Renderer::CoversScreenOpaquely(const FrameRecorder::Step& step) {
    // The same pixels DrawSprite's upright copy covers, and its picture without a see-through pixel.
    if (step.kind != FrameRecorder::Step::Kind::Sprite) return false;
    const SpriteDraw& how = step.sprite;
    const bool whole = how.source.x == 0.0f && how.source.y == 0.0f && how.source.w == 1.0f && how.source.h == 1.0f;
    if (how.sliceBorder > 0.0f || !whole || how.angle != 0.0f || how.flipX || how.flipY || how.tint.a != 255) return false;
    const int x0 = static_cast<int>(std::lround(how.dest.x)), y0 = static_cast<int>(std::lround(how.dest.y));
    const int x1 = static_cast<int>(std::lround(how.dest.x + how.dest.w)), y1 = static_cast<int>(std::lround(how.dest.y + how.dest.h));
    // As wide as the screen and at least as tall (a wipe may reach beyond it with its see-through edge).
    if (x0 > 0 || x1 < width || x1 - x0 < 1 || y1 - y0 < height) return false;
    SpriteCache::Found tex = sprites->Get(step.name, x1 - x0, y1 - y0);
    if (!tex.texture || tex.solid) return false;
    if (tex.opaque && y0 <= 0 && y1 >= height) return true;
    const FramePatch::Box band = OpaqueBand(tex, x0, y0, x1, y1);
    return band.y0 <= 0 && band.y1 >= height;
}

FramePatch::Box Renderer::OpaqueBand(const SpriteCache::Found& tex, int x0, int y0, int x1, int y1) {
    if (tex.opaqueTo <= tex.opaqueFrom || tex.height < 1) return {};
    // Rows of the texture to rows of the screen; drawn at another size, a row is kept from each
    // end of the band, as the stretch blends across its edges.
    const double scale = static_cast<double>(y1 - y0) / tex.height;
    const int spare = tex.height == y1 - y0 ? 0 : 1;
    const int from = y0 + static_cast<int>(std::ceil((tex.opaqueFrom + spare) * scale));
    const int to = y0 + static_cast<int>(std::floor((tex.opaqueTo - spare) * scale));
    if (to <= from) return {};
    return {x0, from, x1, to};
}

void Renderer::PrefetchPictures(const FrameRecorder& frame) {
    // Walked first as drawing walks it, so pictures and faces are read (and anything about them
    // logged) in the order drawing would read them.
    DryPainter dry(width, height);
    sprites->Prefetch(WantedBy(frame, &dry));
}

void Renderer::KeepPictureReady(const std::string& sprite, int w, int h) {
    if (!window || sprite.empty()) return;
    sprites->KeepReady(sprite, w, h);
}

void Renderer::PrepareScene(const std::string& scene) {
    if (onDemand) return;
    const ScenePictures& list = ScenePictures::Shipped();
    sprites->Prepare(list.For(scene, width, height), list.SoonFor(scene, width, height));
    texts->Prepare(list.TextsFor(scene, width, height));
    sprites->PreparePanels(list.PanelsFor(scene, width, height));
}

std::vector<SpriteCache::Want> Renderer::PicturesWanted(Engine& engine, std::vector<TextCache::Want>* wantedTexts,
                                                        std::vector<SpriteCache::PanelWant>* panels) {
    SyncSize();
    FrameRecorder frame;
    Camera* camera = Camera::Main();
    frame.Begin(camera ? camera->backgroundColor : Palette::black, width, height);
    if (camera) DrawWorld(engine, *camera, frame);
    Canvas::DrawAll(engine, frame);
    if (wantedTexts) {
        // Placed as drawing places them, which asks the cache for each size and colour drawn.
        texts->NoteAsked(wantedTexts);
        for (std::size_t i = 0; i < frame.Count(); ++i) {
            const FrameRecorder::Step& step = frame.At(i);
            TextPlace at;
            if (step.kind == FrameRecorder::Step::Kind::Text && PlaceText(step.name, step.rect, step.text, at) && step.text.shadowColor.a > 0)
                ShadowOf(step.name, step.text, at);
        }
        texts->NoteAsked(nullptr);
    }
    if (panels) {
        // The nine-slice panels as DrawSprite hands them to DrawSliced, each once.
        for (std::size_t i = 0; i < frame.Count(); ++i) {
            const FrameRecorder::Step& step = frame.At(i);
            const SpriteDraw& how = step.sprite;
            if (step.kind != FrameRecorder::Step::Kind::Sprite || how.sliceBorder <= 0.0f || how.dest.w < 0.5f || how.dest.h < 0.5f ||
                how.tint.a == 0)
                continue;
            SpriteCache::PanelWant want{step.name, how.sliceScale, how.sliceBorder, how.dest};
            auto same = [&want](const SpriteCache::PanelWant& o) {
                return o.sprite == want.sprite && o.sliceScale == want.sliceScale && o.sliceBorder == want.sliceBorder && o.dest.x == want.dest.x &&
                       o.dest.y == want.dest.y && o.dest.w == want.dest.w && o.dest.h == want.dest.h;
            };
            if (std::find_if(panels->begin(), panels->end(), same) == panels->end()) panels->push_back(want);
        }
    }
    return WantedBy(frame, nullptr);
}

std::vector<SpriteCache::Want> Renderer::WantedBy(const FrameRecorder& frame, Painter* walk) {
    std::vector<SpriteCache::Want> wanted;
    for (std::size_t i = 0; i < frame.Count(); ++i) {
        const FrameRecorder::Step& step = frame.At(i);
        if (walk && step.kind == FrameRecorder::Step::Kind::Text) FrameRecorder::Play(step, *walk);
        if (step.kind != FrameRecorder::Step::Kind::Sprite) continue;
        if (walk) FrameRecorder::Play(step, *walk);
        // The size DrawSprite asks the cache for.
        const SpriteDraw& how = step.sprite;
        if (how.dest.w < 0.5f || how.dest.h < 0.5f || how.tint.a == 0) continue;
        const bool whole = how.source.x == 0.0f && how.source.y == 0.0f && how.source.w == 1.0f && how.source.h == 1.0f;
        int w = 0, h = 0;
        if (how.sliceBorder > 0.0f) {
            std::optional<Vec2> own = SvgLibrary::Size(step.name);
            if (!own) continue;
            const float k = std::max(how.sliceScale, 0.01f);
            w = static_cast<int>(std::ceil(own->x * k));
            h = static_cast<int>(std::ceil(own->y * k));
        } else if (whole && how.angle == 0.0f && !how.flipX && !how.flipY) {
            const int x0 = static_cast<int>(std::lround(how.dest.x)), y0 = static_cast<int>(std::lround(how.dest.y));
            w = std::max(1, static_cast<int>(std::lround(how.dest.x + how.dest.w)) - x0);
            h = std::max(1, static_cast<int>(std::lround(how.dest.y + how.dest.h)) - y0);
            if (x0 >= width || y0 >= height || x0 + w <= 0 || y0 + h <= 0) continue;
        } else {
            w = static_cast<int>(std::ceil(how.dest.w / std::max(how.source.w, 0.01f)));
            h = static_cast<int>(std::ceil(how.dest.h / std::max(how.source.h, 0.01f)));
        }
        wanted.push_back({step.name, w, h});
    }
    return wanted;
}

void Renderer::KeepPicture(std::size_t steps) {
    keptSteps = 0;
    if (!Ensure(kept, width, height, frameTarget ? SDL_TEXTUREACCESS_TARGET : SDL_TEXTUREACCESS_STREAMING)) return;
    if (frameTarget) {
        // On the card: the frame so far copied into the kept picture.
        SDL_BlendMode blend = SDL_BLENDMODE_NONE;
        SDL_GetTextureBlendMode(frameTarget, &blend);
        SDL_SetTextureBlendMode(frameTarget, SDL_BLENDMODE_NONE);
        const bool ok = SDL_SetRenderTarget(sdl, kept.texture) == 0 && SDL_RenderCopy(sdl, frameTarget, nullptr, nullptr) == 0;
        SDL_SetTextureBlendMode(frameTarget, blend);
        SDL_SetRenderTarget(sdl, frameTarget);
        if (!ok) return;
    } else {
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
        if (SDL_RenderReadPixels(sdl, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), width * 4) != 0 ||
            SDL_UpdateTexture(kept.texture, nullptr, pixels.data(), width * 4) != 0)
            return;
    }
    keptSteps = steps;
    keptTextures = sprites->Rasterised() + sprites->PreparedTaken();
    std::swap(keptFrom, recorded);
    // The recording goes on in the copy: the kept one must stay as it was.
    *recorded = *keptFrom;
    ++keptPictures;
}

bool Renderer::ApplySoftShrunkEffect(PostEffect& effect, int factor) {
    if (factor & (factor - 1) || factor > 16 || width / factor <= 0 || height / factor <= 0 || !surface || SDL_MUSTLOCK(surface)) return false;
    if (SDL_RenderFlush(sdl) != 0) return false;
    effectShrunk.Resize(width / factor, height / factor);
    ShrinkBlocks(factor, {0, 0, width, height});
    effect.OnRenderShrunk(effectShrunk, effectDest);
    shrunkRunsSeen = effect.ShrunkRuns();
    if (effectDest.width <= 0 || effectDest.height <= 0) return false;
    StretchResult({0, 0, width, height});
    softShrunk = true;
    return true;
}

namespace {

// Rows of the off-screen picture. Its bytes are in its own channel order, which the shrink and
// the stretch keep: every channel is worked out alike.
std::uint32_t* SurfaceRow(SDL_Surface* surface, int y) {
    return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface->pixels) + static_cast<std::size_t>(y) * surface->pitch);
}

// The frame picture set up as the source of the card's halvings (copied without blending,
// sampled with linear filtering, so a halving averages each 2 x 2 square), and put back as it
// was when this goes.
class HalvingSource {
public:
    explicit HalvingSource(SDL_Texture* frame) : texture(frame) {
        SDL_GetTextureBlendMode(texture, &blend);
        SDL_GetTextureScaleMode(texture, &scale);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    }
    ~HalvingSource() {
        SDL_SetTextureBlendMode(texture, blend);
        SDL_SetTextureScaleMode(texture, scale);
    }
    HalvingSource(const HalvingSource&) = delete;
    HalvingSource& operator=(const HalvingSource&) = delete;

private:
    SDL_Texture* texture = nullptr;
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
    SDL_ScaleMode scale = SDL_ScaleModeNearest;
};

// How many halvings make a shrink by `factor` (at most `most`).
int HalvingsFor(int factor, int most) {
    int steps = 0;
    while ((2 << steps) <= factor && steps < most) ++steps;
    return steps;
}

} // namespace

void Renderer::ShrinkBlocks(int factor, const FramePatch::Box& box) {
    // Each small pixel is the average of its factor x factor square, as the card's halvings make
    // it. Two channels at a time in 16-bit lanes (a square of up to 16 x 16 bytes fits a lane).
    constexpr std::uint32_t lanes = 0x00FF00FFu;
    PixelBuffer& shrunk = effectShrunk;
    const int shift = factor == 2 ? 2 : factor == 4 ? 4 : factor == 8 ? 6 : 8;
    const std::uint32_t half = (1u << (shift - 1)) * 0x00010001u;
    const int sx0 = std::max(0, box.x0 / factor), sx1 = std::min(shrunk.width, (box.x1 + factor - 1) / factor);
    const int sy0 = std::max(0, box.y0 / factor), sy1 = std::min(shrunk.height, (box.y1 + factor - 1) / factor);
    if (sx0 >= sx1) return;
    std::vector<std::uint32_t> rbSums(static_cast<std::size_t>(sx1 - sx0)), agSums(static_cast<std::size_t>(sx1 - sx0));
    for (int y = sy0; y < sy1; ++y) {
        std::fill(rbSums.begin(), rbSums.end(), 0u);
        std::fill(agSums.begin(), agSums.end(), 0u);
        for (int dy = 0; dy < factor; ++dy) {
            const std::uint32_t* in = SurfaceRow(surface, y * factor + dy);
            for (int x = sx0; x < sx1; ++x) {
                std::uint32_t rb = 0, ag = 0;
                for (int dx = 0; dx < factor; ++dx) {
                    const std::uint32_t p = in[x * factor + dx];
                    rb += p & lanes;
                    ag += (p >> 8) & lanes;
                }
                rbSums[static_cast<std::size_t>(x - sx0)] += rb;
                agSums[static_cast<std::size_t>(x - sx0)] += ag;
            }
        }
        auto* out = reinterpret_cast<std::uint32_t*>(shrunk.At(0, y));
        for (int x = sx0; x < sx1; ++x)
            out[x] = (((rbSums[static_cast<std::size_t>(x - sx0)] + half) >> shift) & lanes) |
                     ((((agSums[static_cast<std::size_t>(x - sx0)] + half) >> shift) & lanes) << 8);
    }
}

void Renderer::CardShrinkBlocks(int factor, const FramePatch::Box& box) {
    // The box's part of the frame halved on the card as the whole frame is (the same pixel centres
    // sampled), and only its small part read back into the small picture.
    const int steps = HalvingsFor(factor, kMaxHalvings);
    SDL_Rect part{box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0};
    {
        HalvingSource source(frameTarget);
        SDL_Texture* from = frameTarget;
        for (int i = 0; i < steps && halvings[i].texture; ++i) {
            const SDL_Rect half{part.x / 2, part.y / 2, part.w / 2, part.h / 2};
            SDL_SetRenderTarget(sdl, halvings[i].texture);
            SDL_RenderCopy(sdl, from, &part, &half);
            from = halvings[i].texture;
            part = half;
        }
    }
    part.w = std::min(part.w, effectSource.width - part.x);
    part.h = std::min(part.h, effectSource.height - part.y);
    if (part.w > 0 && part.h > 0)
        SDL_RenderReadPixels(sdl, &part, SDL_PIXELFORMAT_RGBA32, effectSource.At(part.x, part.y), effectSource.width * 4);
    SDL_SetRenderTarget(sdl, frameTarget);
}

void Renderer::StretchResult(const FramePatch::Box& box) {
    // Stretched back over the picture with linear filtering (pixel centres matched, edges held),
    // in 8-bit weights: the two rows of the small picture blended for the row, then across.
    constexpr std::uint32_t lanes = 0x00FF00FFu;
    const PixelBuffer& small = effectDest;
    struct Tap {
        int i0 = 0;
        int i1 = 0;
        std::uint32_t t = 0;
    };
    auto taps = [](int dest, int source, int from, int to) {
        std::vector<Tap> out(static_cast<std::size_t>(std::max(0, to - from)));
        const float step = static_cast<float>(source) / static_cast<float>(dest);
        for (int i = from; i < to; ++i) {
            const float p = (static_cast<float>(i) + 0.5f) * step - 0.5f;
            const float f = std::floor(p);
            const int i0 = static_cast<int>(f);
            out[static_cast<std::size_t>(i - from)] = {std::clamp(i0, 0, source - 1), std::clamp(i0 + 1, 0, source - 1),
                                                       std::min(256u, static_cast<std::uint32_t>(std::lround((p - f) * 256.0f)))};
        }
        return out;
    };
    auto mix = [](std::uint32_t a, std::uint32_t b, std::uint32_t t) {
        const std::uint32_t u = 256u - t;
        const std::uint32_t rb = ((((a & lanes) * u + (b & lanes) * t) + 0x00800080u) >> 8) & lanes;
        const std::uint32_t ag = (((((a >> 8) & lanes) * u + ((b >> 8) & lanes) * t) + 0x00800080u) >> 8) & lanes;
        return rb | (ag << 8);
    };
    const FramePatch::Box b = box.Clamped(width, height);
    if (b.Empty() || small.width <= 0 || small.height <= 0) return;
    const std::vector<Tap> across = taps(width, small.width, b.x0, b.x1), down = taps(height, small.height, b.y0, b.y1);
    // Only the small columns this box reads are blended for each row.
    const int c0 = across.front().i0, c1 = across.back().i1 + 1;
    std::vector<std::uint32_t> blended(static_cast<std::size_t>(small.width));
    for (int y = b.y0; y < b.y1; ++y) {
        const Tap& ty = down[static_cast<std::size_t>(y - b.y0)];
        const auto* r0 = reinterpret_cast<const std::uint32_t*>(small.At(0, ty.i0));
        const auto* r1 = reinterpret_cast<const std::uint32_t*>(small.At(0, ty.i1));
        for (int x = c0; x < c1; ++x) blended[static_cast<std::size_t>(x)] = mix(r0[x], r1[x], ty.t);
        std::uint32_t* out = SurfaceRow(surface, y);
        for (int x = b.x0; x < b.x1; ++x) {
            const Tap& tx = across[static_cast<std::size_t>(x - b.x0)];
            out[x] = mix(blended[static_cast<std::size_t>(tx.i0)], blended[static_cast<std::size_t>(tx.i1)], tx.t);
        }
    }
}

void Renderer::ApplyPostEffects(const std::vector<PostEffect*>& effects) {
    // The small pictures kept are of this world only if the shrink-first path makes them again.
    shrunkWorld = 0;
    softShrunk = false;
    staleWorld.clear();
    // A lone shrinking effect: shrink first and stretch the small result back. In a window the
    // card shrinks and stretches, so only a small picture crosses back to the processor (a full
    // high-DPI frame read back every frame costs 60 fps).
    if (effects.size() == 1 && effects.front()->ShrinkFactor() > 1) {
        const int factor = effects.front()->ShrinkFactor();
        if (frameTarget && !shrinkRefused && ApplyShrunkEffect(*effects.front(), factor)) return;
        if (!frameTarget && ApplySoftShrunkEffect(*effects.front(), factor)) return;
    }
    if (!ReadTarget(effectSource)) return;
    for (PostEffect* e : effects) {
        effectDest.Resize(effectSource.width, effectSource.height);
        e->OnRenderImage(effectSource, effectDest);
        std::swap(effectSource, effectDest);
    }
    if (!effectTexture || effectWidth != width || effectHeight != height) {
        if (effectTexture) SDL_DestroyTexture(effectTexture);
        effectTexture = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, width, height);
        effectWidth = width;
        effectHeight = height;
        if (!effectTexture) return;
        SDL_SetTextureBlendMode(effectTexture, SDL_BLENDMODE_NONE);
    }
    SDL_UpdateTexture(effectTexture, nullptr, effectSource.rgba.data(), effectSource.width * 4);
    SDL_RenderCopy(sdl, effectTexture, nullptr, nullptr);
}

bool Renderer::Ensure(SizedTexture& t, int w, int h, int access) {
    if (t.texture && t.width == w && t.height == h) return true;
    if (t.texture) SDL_DestroyTexture(t.texture);
    // Targets and the kept picture in the frame's own format; uploads in the byte order of the
    // effects' pictures.
    const Uint32 format = access == SDL_TEXTUREACCESS_TARGET || &t == &kept ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_RGBA32;
    t.texture = SDL_CreateTexture(sdl, format, access, w, h);
    t.width = w;
    t.height = h;
    if (!t.texture) {
        Log::Warning(std::string("Cannot shrink the frame on the graphics card, blurring it in full instead: ") + SDL_GetError());
        shrinkRefused = true;
        return false;
    }
    SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(t.texture, SDL_ScaleModeLinear);
    return true;
}

bool Renderer::ApplyShrunkEffect(PostEffect& effect, int factor) {
    const int steps = HalvingsFor(factor, kMaxHalvings);
    if ((1 << steps) != factor || width >> steps <= 0 || height >> steps <= 0) return false;
    // Each halving samples the middle of every 2 x 2 square with linear filtering: its average.
    int w = width, h = height;
    bool ok = true;
    {
        HalvingSource source(frameTarget);
        SDL_Texture* from = frameTarget;
        for (int i = 0; i < steps && ok; ++i) {
            w /= 2;
            h /= 2;
            ok = Ensure(halvings[i], w, h, SDL_TEXTUREACCESS_TARGET) && SDL_SetRenderTarget(sdl, halvings[i].texture) == 0 &&
                 SDL_RenderCopy(sdl, from, nullptr, nullptr) == 0;
            from = halvings[i].texture;
        }
    }
    if (ok) {
        effectSource.Resize(w, h);
        ok = SDL_RenderReadPixels(sdl, nullptr, SDL_PIXELFORMAT_RGBA32, effectSource.rgba.data(), w * 4) == 0;
    }
    SDL_SetRenderTarget(sdl, frameTarget);
    if (!ok) {
        if (!shrinkRefused) Log::Warning(std::string("Cannot shrink the frame on the graphics card, blurring it in full instead: ") + SDL_GetError());
        shrinkRefused = true;
        return false;
    }
    effect.OnRenderShrunk(effectSource, effectDest);
    shrunkRunsSeen = effect.ShrunkRuns();
    if (effectDest.width <= 0 || effectDest.height <= 0 ||
        !Ensure(shrunkResult, effectDest.width, effectDest.height, SDL_TEXTUREACCESS_STREAMING))
        return false;
    // Stretched back over the screen with linear filtering.
    SDL_UpdateTexture(shrunkResult.texture, nullptr, effectDest.rgba.data(), effectDest.width * 4);
    SDL_RenderCopy(sdl, shrunkResult.texture, nullptr, nullptr);
    ++cardShrinks;
    softShrunk = true;
    return true;
}

bool Renderer::ReadTarget(PixelBuffer& out) {
    out.Resize(width, height);
    if (SDL_RenderReadPixels(sdl, nullptr, SDL_PIXELFORMAT_RGBA32, out.rgba.data(), width * 4) != 0) {
        Log::Error(std::string("Cannot read the drawn picture: ") + SDL_GetError());
        return false;
    }
    return true;
}

std::vector<std::uint8_t> Renderer::ReadPixels() {
    DrawIfWalked();
    // The last frame went straight to the window, or the card lost it since: drawn again into the
    // frame picture to be read.
    if ((lastOnScreen || lostSinceDrawn) && lastEngine && Engine::Exists() && &Engine::Get() == lastEngine) DrawFrame(*lastEngine, false);
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * height * 3);
    if (frameTarget) SDL_SetRenderTarget(sdl, frameTarget);
    if (SDL_RenderReadPixels(sdl, nullptr, SDL_PIXELFORMAT_RGB24, rgb.data(), width * 3) != 0)
        Log::Error(std::string("Cannot read the drawn picture: ") + SDL_GetError());
    if (frameTarget) SDL_SetRenderTarget(sdl, nullptr);
    return rgb;
}

bool Renderer::SaveScreenshot(const std::string& path) {
    std::vector<std::uint8_t> rgb = ReadPixels();
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormatFrom(rgb.data(), width, height, 24, width * 3, SDL_PIXELFORMAT_RGB24);
    if (!shot) {
        Log::Error(std::string("Cannot make the screenshot: ") + SDL_GetError());
        return false;
    }
    // Encoded in memory first, then written with every step checked: writing the PNG straight to
    // the file reports success even when the disk (or /dev/full) took none of it.
    std::string png(rgb.size() + rgb.size() / 8 + 65536, '\0');
    SDL_RWops* memory = SDL_RWFromMem(png.data(), static_cast<int>(png.size()));
    bool ok = memory && IMG_SavePNG_RW(shot, memory, 0) == 0;
    if (ok) png.resize(static_cast<std::size_t>(SDL_RWtell(memory)));
    if (memory) SDL_RWclose(memory);
    SDL_FreeSurface(shot);
    if (!ok) {
        Log::Error("Cannot encode the screenshot " + path + ": " + IMG_GetError());
        return false;
    }
    return Files::WriteAll(path, png);
}

// ---------------------------------------------------------------- painting

void Renderer::DrawSprite(const std::string& sprite, const SpriteDraw& how) {
    if (how.dest.w < 0.5f || how.dest.h < 0.5f || how.tint.a == 0) return;
    if (how.sliceBorder > 0.0f) {
        DrawSliced(sprite, how);
        return;
    }
    const bool whole = how.source.x == 0.0f && how.source.y == 0.0f && how.source.w == 1.0f && how.source.h == 1.0f;
    if (whole && how.angle == 0.0f && !how.flipX && !how.flipY) {
        // Snapped to whole pixels, so a sprite of steady size is copied without scaling.
        int x0 = static_cast<int>(std::lround(how.dest.x)), y0 = static_cast<int>(std::lround(how.dest.y));
        SDL_Rect dst{x0, y0, std::max(1, static_cast<int>(std::lround(how.dest.x + how.dest.w)) - x0),
                     std::max(1, static_cast<int>(std::lround(how.dest.y + how.dest.h)) - y0)};
        if (dst.x >= width || dst.y >= height || dst.x + dst.w <= 0 || dst.y + dst.h <= 0) return;
        SpriteCache::Found tex = sprites->Get(sprite, dst.w, dst.h);
        if (!tex.texture) {
            DrawMissing(sprite, how);
            return;
        }
        if (tex.solid) {
            // One colour all over (a dimming overlay): a blended fill instead of a tinted copy.
            FillRect(Rect{static_cast<float>(dst.x), static_cast<float>(dst.y), static_cast<float>(dst.w), static_cast<float>(dst.h)},
                     MultiplyColor(tex.solidColor, how.tint));
            return;
        }
        SetTint(tex.texture, how.tint);
        SDL_SetTextureBlendMode(tex.texture, (tex.opaque || coverCopy) && how.tint.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        if (BlendInMemory(tex.texture, dst.x, dst.y, dst.w, dst.h, how.tint)) return;
        SDL_RenderCopy(sdl, tex.texture, nullptr, &dst);
        return;
    }
    float fracW = std::max(how.source.w, 0.01f);
    float fracH = std::max(how.source.h, 0.01f);
    int pw = static_cast<int>(std::ceil(how.dest.w / fracW));
    int ph = static_cast<int>(std::ceil(how.dest.h / fracH));
    SpriteCache::Found tex = sprites->Get(sprite, pw, ph);
    if (!tex.texture) {
        DrawMissing(sprite, how);
        return;
    }
    SetTint(tex.texture, how.tint);
    SDL_SetTextureBlendMode(tex.texture, SDL_BLENDMODE_BLEND);
    SDL_Rect src{static_cast<int>(std::lround(how.source.x * tex.width)), static_cast<int>(std::lround(how.source.y * tex.height)),
                 std::max(1, static_cast<int>(std::lround(how.source.w * tex.width))),
                 std::max(1, static_cast<int>(std::lround(how.source.h * tex.height)))};
    // A picture of one colour is one pixel: any part of it is all of it.
    const SDL_Rect* part = tex.solid ? nullptr : &src;
    SDL_FRect dst{how.dest.x, how.dest.y, how.dest.w, how.dest.h};
    if (how.angle == 0.0f && !how.flipX && !how.flipY) {
        SDL_RenderCopyF(sdl, tex.texture, part, &dst);
        return;
    }
    SDL_FPoint centre{how.pivot.x * how.dest.w, how.pivot.y * how.dest.h};
    int flip = (how.flipX ? SDL_FLIP_HORIZONTAL : 0) | (how.flipY ? SDL_FLIP_VERTICAL : 0);
    // Drawn in memory, the turned copy is sampled and blended in one pass.
    SDL_Rect cut{};
    if (ReadyInMemory() && BlendTurned(tex.texture, part, dst.x, dst.y, dst.w, dst.h, centre.x, centre.y, how.angle, how.flipX, how.flipY,
                                       surface, ClipRect(cut), how.tint))
        return;
    // SDL turns clockwise on screen; the game's angles turn counter-clockwise.
    SDL_RenderCopyExF(sdl, tex.texture, part, &dst, -how.angle, &centre, static_cast<SDL_RendererFlip>(flip));
}

void Renderer::DrawSliced(const std::string& sprite, const SpriteDraw& how) {
    std::optional<Vec2> own = SvgLibrary::Size(sprite);
    if (!own) {
        DrawMissing(sprite, how);
        return;
    }
    float k = std::max(how.sliceScale, 0.01f);
    SpriteCache::Found tex = sprites->Get(sprite, static_cast<int>(std::ceil(own->x * k)), static_cast<int>(std::ceil(own->y * k)));
    if (!tex.texture) {
        DrawMissing(sprite, how);
        return;
    }
    if (tex.solid) {
        // Nine slices of one colour are one rectangle of it.
        FillRect(how.dest, MultiplyColor(tex.solidColor, how.tint));
        return;
    }
    int left = 0, top = 0;
    std::optional<SpriteCache::Panel> cut = SpriteCache::CutPanel(sprite, *own, how.sliceScale, how.sliceBorder, how.dest, tex.width, tex.height, left, top);
    if (!cut) return;
    const int w = cut->Width(), h = cut->Height();
    // The nine pieces are stretched once per size into a picture of their own, which is then
    // copied as one: a panel that keeps its size is not stretched again every frame (and one a
    // scene's first frame draws is put together during the transition that leads to it).
    SDL_Texture* panel = sprites->Composed(cut->Name(), w, h, [&](SDL_Texture* target) {
        SDL_Texture* was = SDL_GetRenderTarget(sdl);
        if (SDL_SetRenderTarget(sdl, target) != 0) return false;
        SpriteCache::DrawPanel(sdl, tex.texture, *cut);
        SDL_SetRenderTarget(sdl, was);
        // Another target and back drops the clip of a part being drawn again.
        if (clipOn) SetClip(&clip);
        return true;
    });
    if (panel) {
        SetTint(panel, how.tint);
        SDL_SetTextureBlendMode(panel, coverCopy && how.tint.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_Rect dst{left, top, w, h};
        if (!BlendInMemory(panel, dst.x, dst.y, w, h, how.tint)) SDL_RenderCopy(sdl, panel, nullptr, &dst);
        return;
    }
    SetTint(tex.texture, how.tint);
    SDL_SetTextureBlendMode(tex.texture, SDL_BLENDMODE_BLEND);
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            SDL_Rect src{cut->sx[i], cut->sy[j], cut->sx[i + 1] - cut->sx[i], cut->sy[j + 1] - cut->sy[j]};
            SDL_Rect dst{left + cut->dx[i], top + cut->dy[j], cut->dx[i + 1] - cut->dx[i], cut->dy[j + 1] - cut->dy[j]};
            if (src.w <= 0 || src.h <= 0 || dst.w <= 0 || dst.h <= 0) continue;
            SDL_RenderCopy(sdl, tex.texture, &src, &dst);
        }
    }
}

void Renderer::DrawMissing(const std::string& sprite, const SpriteDraw& how) {
    if (std::optional<Color> plain = Palette::FallbackFor(sprite)) {
        float radius = sprite.rfind("bg_", 0) == 0 || sprite.rfind("overlay", 0) == 0
                           ? 0.0f
                           : std::min(how.dest.w, how.dest.h) * (sprite.rfind("button_round", 0) == 0 || sprite.rfind("switch", 0) == 0 ? 0.5f : 0.2f);
        FillRoundedRect(how.dest, radius, MultiplyColor(*plain, how.tint));
    } else {
        FillRect(how.dest, MultiplyColor(Color{255, 0, 255, 255}, how.tint));
    }
}

bool Renderer::PlaceText(const std::string& text, const Rect& dest, const TextDraw& how, TextPlace& out) {
    if (text.empty() || how.color.a == 0 || dest.w <= 0.0f) return false;
    int size = std::max(4, static_cast<int>(std::lround(how.pixelSize)));
    int align = HorizontalAlign(how.anchor);
    int wrapWidth = how.wrap ? std::max(1, static_cast<int>(dest.w)) : 0;
    // Texts are made in their colour: drawing them only fades, never tints, every pixel.
    const Color face{how.color.r, how.color.g, how.color.b, 255};
    TextCache::Found found = texts->Get(text, how.bold, size, wrapWidth, align, face);
    if (!found.texture) return false;
    float scale = 1.0f;
    if (how.shrinkToFit && (found.width > dest.w || found.height > dest.h)) {
        float fit = std::min(dest.w / found.width, dest.h / found.height);
        // A smaller face reads better than a squeezed picture.
        int smaller = std::max(4, static_cast<int>(std::floor(size * fit)));
        if (smaller < size) {
            TextCache::Found again = texts->Get(text, how.bold, smaller, wrapWidth, align, face);
            if (again.texture) {
                found = again;
                size = smaller;
            }
        }
        if (found.width > dest.w || found.height > dest.h) scale = std::min(dest.w / found.width, dest.h / found.height);
    }
    out.texture = found.texture;
    out.size = size;
    out.wrapWidth = wrapWidth;
    out.align = align;
    out.w = found.width * scale;
    out.h = found.height * scale;
    out.x = dest.x + (dest.w - out.w) * 0.5f * static_cast<float>(align);
    out.y = dest.y + (dest.h - out.h) * 0.5f * static_cast<float>(VerticalAlign(how.anchor));
    out.scaled = scale != 1.0f;
    return true;
}

TextCache::Found Renderer::ShadowOf(const std::string& text, const TextDraw& how, const TextPlace& at) {
    return texts->Get(text, how.bold, at.size, at.wrapWidth, at.align, Color{how.shadowColor.r, how.shadowColor.g, how.shadowColor.b, 255});
}

void Renderer::DrawText(const std::string& text, const Rect& dest, const TextDraw& how) {
    TextPlace at;
    if (!PlaceText(text, dest, how, at)) return;
    const float x = at.x, y = at.y, w = at.w, h = at.h;
    if (how.shadowColor.a > 0) {
        TextCache::Found shade = ShadowOf(text, how, at);
        if (shade.texture) {
            SetTint(shade.texture, Color{255, 255, 255, how.shadowColor.a});
            SDL_FRect shadow{std::round(x + how.shadowOffset.x), std::round(y + how.shadowOffset.y), w, h};
            if (at.scaled || !BlendInMemory(shade.texture, static_cast<int>(shadow.x), static_cast<int>(shadow.y), static_cast<int>(w),
                                            static_cast<int>(h), Color{255, 255, 255, how.shadowColor.a}))
                SDL_RenderCopyF(sdl, shade.texture, nullptr, &shadow);
        }
    }
    SetTint(at.texture, Color{255, 255, 255, how.color.a});
    SDL_FRect dst{std::round(x), std::round(y), w, h};
    if (at.scaled || !BlendInMemory(at.texture, static_cast<int>(dst.x), static_cast<int>(dst.y), static_cast<int>(w), static_cast<int>(h),
                                    Color{255, 255, 255, how.color.a}))
        SDL_RenderCopyF(sdl, at.texture, nullptr, &dst);
}

bool Renderer::BlendInMemory(SDL_Texture* texture, int x, int y, int w, int h, Color tint) {
    // Only where SDL would take its slow generic blend: a picture blended with a fading or a tint,
    // at its own size, into the picture in memory (not into a texture being drawn into).
    if (tint == Color{}) return false;
    int tw = 0, th = 0;
    SDL_BlendMode mode = SDL_BLENDMODE_NONE;
    if (SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th) != 0 || tw != w || th != h || SDL_GetTextureBlendMode(texture, &mode) != 0 ||
        mode != SDL_BLENDMODE_BLEND || !ReadyInMemory())
        return false;
    SDL_Rect cut{};
    return BlendTinted(texture, surface, x, y, ClipRect(cut), tint);
}

bool Renderer::ReadyInMemory() {
    return surface && !coverCopy && SDL_GetRenderTarget(sdl) == nullptr && SDL_RenderFlush(sdl) == 0;
}

const SDL_Rect* Renderer::ClipRect(SDL_Rect& out) const {
    if (!clipOn) return nullptr;
    out = {clip.x0, clip.y0, clip.x1 - clip.x0, clip.y1 - clip.y0};
    return &out;
}

bool Renderer::FillOffScreen(const Rect& dest, Color color) {
    // SDL cuts a filled rectangle to whole pixels by dropping the fractions, as here.
    int x0 = static_cast<int>(dest.x), y0 = static_cast<int>(dest.y);
    int x1 = x0 + static_cast<int>(dest.w), y1 = y0 + static_cast<int>(dest.h);
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, surface->w);
    y1 = std::min(y1, surface->h);
    if (clipOn) {
        x0 = std::max(x0, clip.x0);
        y0 = std::max(y0, clip.y0);
        x1 = std::min(x1, clip.x1);
        y1 = std::min(y1, clip.y1);
    }
    if (x0 >= x1 || y0 >= y1) return true;
    if (SDL_RenderFlush(sdl) != 0 || SDL_MUSTLOCK(surface)) return false;
    // SDL's own blend: each channel c * a / 255 plus what was there times (255 - a) / 255.
    // Two channels at a time in 16-bit lanes; v / 255 is (v + (v >> 8) + 1) >> 8 for every
    // product of two bytes.
    const std::uint32_t a = color.a, keep = 255u - a;
    const std::uint32_t add = (a << 24) | (color.r * a / 255u << 16) | (color.g * a / 255u << 8) | (color.b * a / 255u);
    const std::uint32_t lanes = 0x00FF00FFu, ones = 0x00010001u;
    for (int y = y0; y < y1; ++y) {
        auto* __restrict row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface->pixels) + static_cast<std::size_t>(y) * surface->pitch);
        for (int x = x0; x < x1; ++x) {
            const std::uint32_t p = row[x];
            std::uint32_t rb = (p & lanes) * keep;
            std::uint32_t ag = ((p >> 8) & lanes) * keep;
            rb = ((rb + ((rb >> 8) & lanes) + ones) >> 8) & lanes;
            ag = ((ag + ((ag >> 8) & lanes) + ones) >> 8) & lanes;
            row[x] = (rb | (ag << 8)) + add;
        }
    }
    return true;
}

void Renderer::FillRect(const Rect& dest, Color color) {
    if (color.a == 0) return;
    // Large see-through fills (the dim behind a panel) off screen: SDL's software fill is
    // several times slower than this loop.
    if (surface && color.a < 255 && dest.w * dest.h >= 4096.0f && FillOffScreen(dest, color)) return;
    SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(sdl, color.r, color.g, color.b, color.a);
    SDL_FRect r{dest.x, dest.y, dest.w, dest.h};
    SDL_RenderFillRectF(sdl, &r);
}

void Renderer::FillRoundedRect(const Rect& dest, float radius, Color color) {
    if (color.a == 0 || dest.w < 0.5f || dest.h < 0.5f) return;
    if (radius < 0.5f) {
        FillRect(dest, color);
        return;
    }
    SpriteCache::Found tex = sprites->RoundedRect(static_cast<int>(std::ceil(dest.w)), static_cast<int>(std::ceil(dest.h)),
                                                  static_cast<int>(std::lround(radius)));
    if (!tex.texture) {
        FillRect(dest, color);
        return;
    }
    SetTint(tex.texture, color);
    SDL_SetTextureBlendMode(tex.texture, SDL_BLENDMODE_BLEND);
    SDL_FRect dst{dest.x, dest.y, dest.w, dest.h};
    SDL_RenderCopyF(sdl, tex.texture, nullptr, &dst);
}

void Renderer::DrawStroke(const std::vector<Vec2>& points, float width, Color color) {
    if (color.a == 0 || points.empty() || !(width > 0.0f)) return;
    const float r = width * 0.5f;
    const SDL_Color c{color.r, color.g, color.b, color.a};
    std::vector<SDL_Vertex> v;
    auto add = [&v, c](Vec2 p) { v.push_back(SDL_Vertex{SDL_FPoint{p.x, p.y}, c, SDL_FPoint{0.0f, 0.0f}}); };
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        const Vec2 a = points[i];
        const Vec2 b = points[i + 1];
        const Vec2 d = b - a;
        const float len = d.Length();
        if (len <= 0.0f) continue;
        const Vec2 n{-d.y / len * r, d.x / len * r};
        add(a + n); add(b + n); add(b - n);
        add(a + n); add(b - n); add(a - n);
    }
    // Round joins and ends: a small fan at every point, with more sides on thick lines.
    const int sides = std::clamp(static_cast<int>(r * 1.5f), 8, 24);
    for (const Vec2 p : points) {
        for (int k = 0; k < sides; ++k) {
            const float a0 = 6.2831853f * static_cast<float>(k) / static_cast<float>(sides);
            const float a1 = 6.2831853f * static_cast<float>(k + 1) / static_cast<float>(sides);
            add(p);
            add(p + Vec2{std::cos(a0) * r, std::sin(a0) * r});
            add(p + Vec2{std::cos(a1) * r, std::sin(a1) * r});
        }
    }
    // The triangles overlap at the joins, so a see-through colour would show darker knots there.
    SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(sdl, nullptr, v.data(), static_cast<int>(v.size()), nullptr, 0);
}

} // namespace mz
