#include "platform/render/SpriteCache.h"

#include <SDL.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <vector>

#include "platform/render/SoftwareBlit.h"
#include "platform/render/SvgLibrary.h"

namespace mz {
namespace {
// Frames a texture may go unused before it is let go (10 s at 60 frames a second).
constexpr long kKeepFrames = 600;
} // namespace

namespace {
// The pictures asked for before any window's cache existed, held by a cache without a renderer.
std::unique_ptr<SpriteCache>& Ahead() {
    static std::unique_ptr<SpriteCache> ahead;
    return ahead;
}
} // namespace

SpriteCache::SpriteCache(SDL_Renderer* r) : renderer(r) {
    // The first cache of a renderer takes over what was prepared ahead of it.
    if (!r || !Ahead() || !Ahead()->preparer) return;
    preparer = std::move(Ahead()->preparer);
    preparing = std::move(Ahead()->preparing);
    preparingBytes = Ahead()->preparingBytes;
    soonKeys = std::move(Ahead()->soonKeys);
    Ahead()->preparing.clear();
    Ahead()->soonKeys.clear();
    Ahead()->preparingBytes = 0;
    Ahead().reset();
}

void SpriteCache::PrepareAhead(const std::vector<Want>& wanted, const std::vector<Want>& soon) {
    if (wanted.empty() && soon.empty()) {
        Ahead().reset();
        return;
    }
    if (!Ahead()) Ahead() = std::make_unique<SpriteCache>(nullptr);
    Ahead()->Prepare(wanted, soon);
}

SpriteCache::~SpriteCache() { Clear(); }

int SpriteCache::Bucket(int pixels) {
    if (pixels <= 8) return std::max(1, pixels);
    int octave = 1;
    while (octave * 2 <= pixels) octave *= 2;
    for (int step = 0; step <= 8; ++step) {
        int size = octave + (octave * step + 7) / 8;
        if (size >= pixels) return std::min(size, kMaxSide);
    }
    return std::min(octave * 2, kMaxSide);
}

SDL_Texture* SpriteCache::Upload(const std::uint32_t* argb, int width, int height) { return UploadPicture(renderer, argb, width, height, width * 4); }

SpriteCache::Entry SpriteCache::Rasterise(const std::string& name, int width, int height) {
    ++rasterised;
    std::vector<std::uint32_t> pixels;
    if (SvgLibrary::Rasterise(name, width, height, pixels)) return FromPixels(pixels, width, height);
    Entry e;
    e.lastUsed = frame;
    return e;
}

SpriteCache::Key SpriteCache::PrefetchKey(const std::string& name, int width, int height) {
    // What Get makes of a size not held steady yet: the bucket's picture. A large picture (a
    // backdrop) is made at its exact size at once: it rarely changes size, and rasterising it
    // again a few frames later would be a second hitch.
    Key key{name, Bucket(width), Bucket(height), false};
    if (width * height >= kExactAtOnceArea) key = Key{name, width, height, true};
    if (key.width == width && key.height == height) key.exact = true;
    return key;
}

void SpriteCache::Prefetch(const std::vector<Want>& wanted) {
    std::vector<SvgLibrary::Raster> missing;
    std::vector<Key> keys;
    for (const Want& want : wanted) {
        const int width = std::clamp(want.width, 1, kMaxSide), height = std::clamp(want.height, 1, kMaxSide);
        const Key exact{want.name, width, height, true};
        if (textures.count(exact)) continue;
        const Key bucket = PrefetchKey(want.name, width, height);
        if (textures.count(bucket) || std::find(keys.begin(), keys.end(), bucket) != keys.end()) continue;
        // Under way: taken in below.
        if (std::find(preparing.begin(), preparing.end(), exact) != preparing.end() ||
            std::find(preparing.begin(), preparing.end(), bucket) != preparing.end())
            continue;
        keys.push_back(bucket);
        missing.push_back({want.name, bucket.width, bucket.height, {}, false});
    }
    if (missing.size() >= 2) {
        rasterised += static_cast<long>(missing.size());
        // Each picture becomes a texture as soon as it is made, and its pixels are let go.
        SvgLibrary::RasteriseMany(missing, [&](std::size_t i, SvgLibrary::Raster& made) {
            // A picture that failed is left to Get, which tries again and says why.
            if (!made.ok) return;
            Entry e = FromPixels(made.argb, made.width, made.height, Flags{made.opaque, made.uniform});
            textures.emplace(keys[i], e);
            Added(keys[i], e);
        });
    }
    FinishPreparing();
    // On a worker, so the first frame does not wait for it (it takes milliseconds on big heaps).
    if (PicturePreparer::WorkerCount() == 0) {
        HandBackFreedMemory();
    } else {
        if (!preparer) preparer = std::make_unique<PicturePreparer>();
        preparer->HandBackMemory();
    }
}

void SpriteCache::HandBackFreedMemory() {
#ifdef __GLIBC__
    // The pictures' pixels were freed on several threads' heaps, which keep the pages: they go
    // back to the system here, so what the scene draws next is not added on top of them.
    malloc_trim(0);
#endif
}

void SpriteCache::Prepare(const std::vector<Want>& wanted, const std::vector<Want>& soon) {
    if (PicturePreparer::WorkerCount() == 0) return;
    leavingUntil = frame + kLeavingFrames;
    const std::string folder = SvgLibrary::ArtFolder();
    for (const bool later : {false, true})
        for (const Want& want : later ? soon : wanted) {
            if (want.name.empty() || want.width < 1 || want.height < 1) continue;
            PrepareKey(Key{want.name, std::min(want.width, kMaxSide), std::min(want.height, kMaxSide), true}, folder, later);
        }
}

void SpriteCache::KeepReady(const std::string& name, int width, int height) {
    if (PicturePreparer::WorkerCount() == 0 || name.empty() || width < 1 || height < 1) return;
    width = std::min(width, kMaxSide);
    height = std::min(height, kMaxSide);
    PrepareKey(Key{name, width, height, true}, SvgLibrary::ArtFolder());
}

void SpriteCache::PrepareKey(const Key& key, const std::string& folder, bool soon) {
    auto held = textures.find(key);
    if (held != textures.end()) {
        held->second.reserved = true;
        held->second.soon = held->second.soon || soon;
        return;
    }
    if (soon && std::find(soonKeys.begin(), soonKeys.end(), key) == soonKeys.end()) soonKeys.push_back(key);
    if (std::find(preparing.begin(), preparing.end(), key) != preparing.end()) return;
    const std::size_t size = static_cast<std::size_t>(key.width) * key.height * 4;
    if (preparingBytes + size > kPrepareBudget) return;
    if (!preparer) preparer = std::make_unique<PicturePreparer>();
    preparing.push_back(key);
    preparingBytes += size;
    preparer->Add({folder, key.name, key.width, key.height, key.exact});
}

void SpriteCache::FinishPreparing() {
    if (preparer && !preparing.empty()) TakePrepared(preparer->WaitForAll());
}

void SpriteCache::TakePrepared(std::vector<PicturePreparer::Done> done) {
    for (PicturePreparer::Done& d : done) {
        const Key key{d.job.name, d.job.width, d.job.height, d.job.exact, d.job.composed ? -1 : 0};
        auto under = std::find(preparing.begin(), preparing.end(), key);
        if (under == preparing.end()) continue;
        preparing.erase(under);
        preparingBytes -= static_cast<std::size_t>(key.width) * key.height * 4;
        // A picture that failed is left to Get, which tries again on this thread and says why;
        // one drawn meanwhile is kept as it is.
        if (!d.raster.ok) continue;
        if (auto held = textures.find(key); held != textures.end()) {
            held->second.reserved = true;
            continue;
        }
        Entry e;
        if (d.job.composed) {
            // A panel: made as Composed makes one in software (a readable picture, blended).
            e.texture = Upload(d.raster.argb.data(), d.raster.width, d.raster.height);
            if (!e.texture) continue;
            e.width = d.raster.width;
            e.height = d.raster.height;
        } else {
            e = FromPixels(d.raster.argb, d.raster.width, d.raster.height, Flags{d.raster.opaque, d.raster.uniform});
        }
        // Uploaded: the pixels go now, not with the last of the batch.
        std::vector<std::uint32_t>().swap(d.raster.argb);
        // Not drawn yet: a new scene's first frame lets it go when it does not draw it.
        e.lastUsed = frame - 1;
        e.reserved = true;
        if (auto wasSoon = std::find(soonKeys.begin(), soonKeys.end(), key); wasSoon != soonKeys.end()) {
            e.soon = true;
            soonKeys.erase(wasSoon);
        }
        textures.emplace(key, e);
        Added(key, e);
        ++preparedTaken;
        if (auto stood = std::find(stoodIn.begin(), stoodIn.end(), key); stood != stoodIn.end()) {
            stoodIn.erase(stood);
            ++renewed;
        }
    }
}

SpriteCache::Entry SpriteCache::FromPixels(const std::vector<std::uint32_t>& pixels, int width, int height, std::optional<Flags> known) {
    Entry e;
    e.width = width;
    e.height = height;
    const std::uint32_t first = pixels.empty() ? 0u : pixels.front();
    if (known) {
        e.opaque = known->opaque;
        e.solid = known->uniform;
    } else {
        e.opaque = std::all_of(pixels.begin(), pixels.end(), [](std::uint32_t p) { return (p >> 24) == 255; });
        e.solid = !pixels.empty() && std::all_of(pixels.begin(), pixels.end(), [first](std::uint32_t p) { return p == first; });
    }
    e.solidColor = Color{static_cast<std::uint8_t>(first >> 16), static_cast<std::uint8_t>(first >> 8), static_cast<std::uint8_t>(first),
                         static_cast<std::uint8_t>(first >> 24)};
    if (e.opaque) {
        e.opaqueTo = height;
    } else if (static_cast<long>(width) * height >= kBandArea && static_cast<long>(pixels.size()) >= static_cast<long>(width) * height) {
        // The longest band of rows covered all across (a row stops being looked at at its first
        // see-through pixel).
        int runFrom = 0;
        for (int y = 0; y <= height; ++y) {
            const std::uint32_t* row = pixels.data() + static_cast<std::size_t>(y < height ? y : 0) * width;
            const bool covered = y < height && std::all_of(row, row + width, [](std::uint32_t p) { return (p >> 24) == 255; });
            if (covered) continue;
            if (y - runFrom > e.opaqueTo - e.opaqueFrom) {
                e.opaqueFrom = runFrom;
                e.opaqueTo = y;
            }
            runFrom = y + 1;
        }
    }
    // A picture of one colour is held as one pixel of it (a full-screen dim would hold megabytes).
    e.texture = e.solid ? Upload(&first, 1, 1) : Upload(pixels.data(), width, height);
    if (e.solid) {
        e.width = 1;
        e.height = 1;
    }
    e.lastUsed = frame;
    return e;
}

SpriteCache::Found SpriteCache::Get(const std::string& name, int width, int height) {
    width = std::clamp(width, 1, kMaxSide);
    height = std::clamp(height, 1, kMaxSide);
    Key exact{name, width, height, true};
    auto it = textures.find(exact);
    if (it == textures.end()) {
        Streak& streak = streaks[exact];
        if (streak.lastFrame != frame) {
            streak.frames = streak.lastFrame == frame - 1 ? streak.frames + 1 : 1;
            streak.lastFrame = frame;
        }
        const bool steady = streak.frames >= kSteadyFrames;
        // A leaving scene's picture held steady (its exit wipe), and in a window any picture
        // held steady, is made at its exact size on a worker, and the bucket's picture serves
        // until it is taken in: the wipe, or the frame, is not held up.
        const bool onWorker = (frame <= leavingUntil || exactOnWorkers) && PicturePreparer::WorkerCount() > 0;
        if (steady && onWorker) {
            streaks.erase(exact);
            PrepareKey(exact, SvgLibrary::ArtFolder());
            StoodIn(exact);
        }
        if (steady && !onWorker) {
            streaks.erase(exact);
            it = textures.emplace(exact, Rasterise(name, width, height)).first;
            Added(exact, it->second);
            it = textures.find(exact);
        } else {
            Key bucket{name, Bucket(width), Bucket(height), false};
            if (bucket.width == width && bucket.height == height) bucket.exact = true;
            it = textures.find(bucket);
            // In a window, a size not made yet of a picture held at another size (a pulsing or
            // popping sprite) is drawn from that one this frame and made on a worker.
            if (it == textures.end() && onWorker) {
                it = StandIn(name, bucket.width, bucket.height);
                if (it != textures.end()) {
                    PrepareKey(bucket, SvgLibrary::ArtFolder());
                    StoodIn(bucket);
                    ++standIns;
                }
            }
            if (it == textures.end()) {
                it = textures.emplace(bucket, Rasterise(name, bucket.width, bucket.height)).first;
                Added(bucket, it->second);
                it = textures.find(bucket);
            }
        }
    }
    it->second.lastUsed = frame;
    return {it->second.texture, it->second.width,      it->second.height,    it->second.opaque,
            it->second.solid,   it->second.solidColor, it->second.opaqueFrom, it->second.opaqueTo};
}

std::unordered_map<SpriteCache::Key, SpriteCache::Entry, SpriteCache::KeyHash>::iterator SpriteCache::StandIn(const std::string& name, int width,
                                                                                                          int height) {
    auto best = textures.end();
    const double wanted = static_cast<double>(width) * height;
    double bestMiss = 0.0;
    for (auto it = textures.begin(); it != textures.end(); ++it) {
        if (it->first.turn != 0 || it->first.name != name) continue;
        const double area = static_cast<double>(it->first.width) * it->first.height;
        // The nearest size, a larger one before a smaller one as far.
        const double miss = area >= wanted ? area / wanted : 1.5 * wanted / std::max(area, 1.0);
        if (best == textures.end() || miss < bestMiss) {
            best = it;
            bestMiss = miss;
        }
    }
    return best;
}

void SpriteCache::StoodIn(const Key& key) {
    if (std::find(stoodIn.begin(), stoodIn.end(), key) == stoodIn.end()) stoodIn.push_back(key);
}

SpriteCache::Found SpriteCache::GetTurned(const std::string& name, int width, int height, float angle, bool flipX, bool flipY) {
    width = std::clamp(width, 1, kMaxSide);
    height = std::clamp(height, 1, kMaxSide);
    int boxW = 0, boxH = 0;
    SvgLibrary::TurnedBox(width, height, 45.0f, boxW, boxH);
    if (boxW * boxH > kMaxTurnedArea) return {};
    // Small pictures turn in 1 degree steps, larger ones in 2 (half the copies to keep).
    int step = width * height <= 64 * 64 ? 1 : 2;
    int steps = 360 / step;
    int index = static_cast<int>(std::lround(angle / step)) % steps;
    if (index < 0) index += steps;
    Key key{name, width, height, true, 1 + index * step * 4 + (flipX ? 1 : 0) + (flipY ? 2 : 0)};
    auto it = textures.find(key);
    if (it == textures.end()) {
        Entry e;
        std::vector<std::uint32_t> pixels;
        int w = 0, h = 0;
        ++rasterised;
        if (SvgLibrary::RasteriseTurned(name, width, height, static_cast<float>(index * step), flipX, flipY, pixels, w, h)) {
            e.texture = Upload(pixels.data(), w, h);
            e.width = w;
            e.height = h;
        }
        e.lastUsed = frame;
        textures.emplace(key, e);
        Added(key, e);
        it = textures.find(key);
    }
    it->second.lastUsed = frame;
    return {it->second.texture, it->second.width, it->second.height, false};
}

SpriteCache::Found SpriteCache::RoundedRect(int width, int height, int radius) {
    Key key{"\x01rounded" + std::to_string(radius), Bucket(std::max(1, width)), Bucket(std::max(1, height)), false};
    auto it = textures.find(key);
    if (it == textures.end()) {
        int w = key.width, h = key.height;
        double r = std::clamp(static_cast<double>(radius) * w / std::max(1, width), 0.0, std::min(w, h) * 0.5);
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
        cairo_t* cr = cairo_create(surface);
        cairo_new_sub_path(cr);
        cairo_arc(cr, w - r, r, r, -M_PI / 2, 0);
        cairo_arc(cr, w - r, h - r, r, 0, M_PI / 2);
        cairo_arc(cr, r, h - r, r, M_PI / 2, M_PI);
        cairo_arc(cr, r, r, r, M_PI, 3 * M_PI / 2);
        cairo_close_path(cr);
        cairo_set_source_rgba(cr, 1, 1, 1, 1);
        cairo_fill(cr);
        cairo_destroy(cr);
        cairo_surface_flush(surface);
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(w) * h);
        const unsigned char* data = cairo_image_surface_get_data(surface);
        int stride = cairo_image_surface_get_stride(surface);
        for (int y = 0; y < h; ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::size_t>(y) * stride);
            for (int x = 0; x < w; ++x) {
                std::uint32_t a = row[x] >> 24;
                pixels[static_cast<std::size_t>(y) * w + x] = a ? ((a << 24) | 0xFFFFFFu) : 0u;
            }
        }
        cairo_surface_destroy(surface);
        Entry e;
        e.texture = Upload(pixels.data(), w, h);
        e.width = w;
        e.height = h;
        e.lastUsed = frame;
        textures.emplace(key, e);
        Added(key, e);
        it = textures.find(key);
    }
    it->second.lastUsed = frame;
    return {it->second.texture, it->second.width, it->second.height};
}

void SpriteCache::EndFrame() {
    if (preparer && !preparing.empty()) TakePrepared(preparer->TakeDone(kTakenPerFrame));
    ++frame;
    if (frame % 60 != 0) return;
    std::erase_if(streaks, [this](const auto& s) { return s.second.lastFrame < frame - 1; });
    for (auto it = textures.begin(); it != textures.end();) {
        // A picture kept for the next scene or for a moment of this one waits for the next scene.
        if (frame - it->second.lastUsed > kKeepFrames && !it->second.reserved)
            it = Drop(it);
        else
            ++it;
    }
}

void SpriteCache::ReleaseUnusedThisFrame() {
    for (auto it = textures.begin(); it != textures.end();) {
        if (it->second.soon) {
            // For this scene's first seconds: kept until the first frame of the scene after.
            it->second.soon = false;
            it->second.reserved = true;
            ++it;
        } else if (it->second.lastUsed != frame) {
            it = Drop(it);
        } else {
            it->second.reserved = false;
            ++it;
        }
    }
    leavingUntil = -1;
    streaks.clear();
}

void SpriteCache::Added(const Key& keep, const Entry& e) {
    if (e.texture) bytes += static_cast<std::size_t>(e.width) * e.height * 4;
    if (bytes <= kByteBudget) return;
    // The least recently used go first, until well under the budget; what this frame uses stays.
    std::vector<std::pair<long, Key>> byAge;
    for (const auto& [k, v] : textures)
        if (!(k == keep) && v.lastUsed != frame && !v.reserved) byAge.emplace_back(v.lastUsed, k);
    std::sort(byAge.begin(), byAge.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [used, k] : byAge) {
        if (bytes <= kByteBudget * 3 / 4) break;
        Drop(textures.find(k));
    }
}

std::unordered_map<SpriteCache::Key, SpriteCache::Entry, SpriteCache::KeyHash>::iterator SpriteCache::Drop(
    std::unordered_map<Key, Entry, KeyHash>::iterator it) {
    if (it->second.texture) {
        bytes -= static_cast<std::size_t>(it->second.width) * it->second.height * 4;
        SDL_DestroyTexture(it->second.texture);
    }
    return textures.erase(it);
}

SDL_Texture* SpriteCache::Composed(const std::string& name, int width, int height, const std::function<bool(SDL_Texture*)>& draw) {
    Key key{name, width, height, true, -1};
    auto it = textures.find(key);
    if (it == textures.end()) {
        Entry e;
        ++composedHere;
        e.texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
        if (e.texture && !draw(e.texture)) {
            SDL_DestroyTexture(e.texture);
            e.texture = nullptr;
        }
        if (e.texture && DrawsInSoftware(renderer)) {
            // Drawn in software, the put-together picture is made readable like every other, so a
            // fading panel is blended in memory (SoftwareBlit) instead of by SDL's generic blitter.
            std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
            // Another target and back drops the clip of a part being drawn again: kept and put back.
            SDL_Texture* was = SDL_GetRenderTarget(renderer);
            const bool clipped = SDL_RenderIsClipEnabled(renderer) == SDL_TRUE;
            SDL_Rect clip{};
            SDL_RenderGetClipRect(renderer, &clip);
            const bool read = SDL_SetRenderTarget(renderer, e.texture) == 0 &&
                              SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), width * 4) == 0;
            SDL_SetRenderTarget(renderer, was);
            if (clipped) SDL_RenderSetClipRect(renderer, &clip);
            if (SDL_Texture* readable = read ? Upload(pixels.data(), width, height) : nullptr) {
                SDL_DestroyTexture(e.texture);
                e.texture = readable;
            }
        }
        if (e.texture) {
            SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(e.texture, SDL_ScaleModeLinear);
        }
        e.width = width;
        e.height = height;
        e.lastUsed = frame;
        textures.emplace(key, e);
        Added(key, e);
        it = textures.find(key);
    }
    it->second.lastUsed = frame;
    return it->second.texture;
}

std::string SpriteCache::Panel::Name() const {
    char key[96];
    std::snprintf(key, sizeof key, "|%dx%d|%d,%d,%d,%d,%d,%d|%dx%d", dx[3], dy[3], sx[1], sy[1], dx[1], dy[1], dx[3] - dx[2], dy[3] - dy[2],
                  sourceWidth, sourceHeight);
    return sprite + key;
}

std::optional<SpriteCache::Panel> SpriteCache::CutPanel(const std::string& sprite, Vec2 own, float sliceScale, float sliceBorder,
                                                        const Rect& dest, int sourceWidth, int sourceHeight, int& left, int& top) {
    const float k = std::max(sliceScale, 0.01f);
    const float border = std::min(sliceBorder, std::min(own.x, own.y) * 0.5f);
    const float srcBX = border * sourceWidth / own.x;
    const float srcBY = border * sourceHeight / own.y;
    float dstB = border * k;
    dstB *= std::min({1.0f, dest.w / (2.0f * dstB), dest.h / (2.0f * dstB)});
    Panel p;
    p.sprite = sprite;
    p.sourceWidth = sourceWidth;
    p.sourceHeight = sourceHeight;
    const int sx[4] = {0, static_cast<int>(std::lround(srcBX)), sourceWidth - static_cast<int>(std::lround(srcBX)), sourceWidth};
    const int sy[4] = {0, static_cast<int>(std::lround(srcBY)), sourceHeight - static_cast<int>(std::lround(srcBY)), sourceHeight};
    const int dx[4] = {static_cast<int>(std::lround(dest.x)), static_cast<int>(std::lround(dest.x + dstB)),
                       static_cast<int>(std::lround(dest.x + dest.w - dstB)), static_cast<int>(std::lround(dest.x + dest.w))};
    const int dy[4] = {static_cast<int>(std::lround(dest.y)), static_cast<int>(std::lround(dest.y + dstB)),
                       static_cast<int>(std::lround(dest.y + dest.h - dstB)), static_cast<int>(std::lround(dest.y + dest.h))};
    for (int i = 0; i < 4; ++i) {
        p.sx[i] = sx[i];
        p.sy[i] = sy[i];
        p.dx[i] = dx[i] - dx[0];
        p.dy[i] = dy[i] - dy[0];
    }
    left = dx[0];
    top = dy[0];
    if (p.Width() <= 0 || p.Height() <= 0) return std::nullopt;
    return p;
}

void SpriteCache::DrawPanel(SDL_Renderer* renderer, SDL_Texture* source, const Panel& panel) {
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
    SDL_RenderClear(renderer);
    SDL_SetTextureColorMod(source, 255, 255, 255);
    SDL_SetTextureAlphaMod(source, 255);
    SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            SDL_Rect src{panel.sx[i], panel.sy[j], panel.sx[i + 1] - panel.sx[i], panel.sy[j + 1] - panel.sy[j]};
            SDL_Rect dst{panel.dx[i], panel.dy[j], panel.dx[i + 1] - panel.dx[i], panel.dy[j + 1] - panel.dy[j]};
            if (src.w <= 0 || src.h <= 0 || dst.w <= 0 || dst.h <= 0) continue;
            SDL_RenderCopy(renderer, source, &src, &dst);
        }
    }
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
}

bool SpriteCache::PutTogether(const std::string& folder, const Panel& panel, std::vector<std::uint32_t>& argb) {
#ifdef __EMSCRIPTEN__
    // The web page has no picture workers, and its pictures come rasterised: nothing made aside.
    (void)folder;
    (void)panel;
    (void)argb;
    return false;
#else
    const int w = panel.Width(), h = panel.Height();
    if (w <= 0 || h <= 0 || panel.sourceWidth <= 0 || panel.sourceHeight <= 0) return false;
    SvgLibrary::Raster source = std::move(SvgLibrary::RasteriseAside(folder, panel.sprite, {{panel.sourceWidth, panel.sourceHeight}}).front());
    if (!source.ok || source.uniform || source.width != panel.sourceWidth || source.height != panel.sourceHeight) return false;
    // A software renderer of its own on a picture of its own: the same stretch, to the pixel, as
    // the game's software renderer makes into a target.
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* soft = target ? SDL_CreateSoftwareRenderer(target) : nullptr;
    SDL_Texture* picture = soft ? UploadPicture(soft, source.argb.data(), source.width, source.height, source.width * 4) : nullptr;
    bool ok = false;
    if (picture) {
        DrawPanel(soft, picture, panel);
        argb.assign(static_cast<std::size_t>(w) * h, 0u);
        ok = SDL_RenderReadPixels(soft, nullptr, SDL_PIXELFORMAT_ARGB8888, argb.data(), w * 4) == 0;
        SDL_DestroyTexture(picture);
    }
    if (soft) SDL_DestroyRenderer(soft);
    if (target) SDL_FreeSurface(target);
    return ok;
#endif
}

void SpriteCache::PreparePanels(const std::vector<Panel>& panels) {
    if (PicturePreparer::WorkerCount() == 0 || !DrawsInSoftware(renderer)) return;
    const std::string folder = SvgLibrary::ArtFolder();
    for (const Panel& panel : panels) {
        const Key key{panel.Name(), panel.Width(), panel.Height(), true, -1};
        if (key.width < 1 || key.height < 1 || key.width > kMaxSide || key.height > kMaxSide) continue;
        if (auto held = textures.find(key); held != textures.end()) {
            held->second.reserved = true;
            continue;
        }
        if (std::find(preparing.begin(), preparing.end(), key) != preparing.end()) continue;
        const std::size_t size = static_cast<std::size_t>(key.width) * key.height * 4;
        if (preparingBytes + size > kPrepareBudget) continue;
        if (!preparer) preparer = std::make_unique<PicturePreparer>();
        preparing.push_back(key);
        preparingBytes += size;
        PicturePreparer::Job job{folder, key.name, key.width, key.height, true, true, {}};
        job.make = [folder, panel] {
            SvgLibrary::Raster made;
            made.name = panel.Name();
            made.width = panel.Width();
            made.height = panel.Height();
            made.ok = PutTogether(folder, panel, made.argb);
            return made;
        };
        preparer->Add(std::move(job));
    }
}

void SpriteCache::DropComposed() {
    for (auto it = textures.begin(); it != textures.end();) {
        if (it->first.turn == -1)
            it = Drop(it);
        else
            ++it;
    }
}

void SpriteCache::LetGoLost(SDL_Renderer* now) {
    renderer = now;
    textures.clear();
    streaks.clear();
    bytes = 0;
}

void SpriteCache::Clear() {
    if (preparer) preparer->Cancel();
    soonKeys.clear();
    stoodIn.clear();
    preparing.clear();
    preparingBytes = 0;
    for (auto& [key, e] : textures)
        if (e.texture) SDL_DestroyTexture(e.texture);
    textures.clear();
    streaks.clear();
    bytes = 0;
}

} // namespace mz
