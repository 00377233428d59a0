#include "platform/audio/SdlMixerBackend.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <future>
#include <map>
#include <vector>

#if defined(__unix__)
#include <sys/mman.h>
#endif

#include "platform/audio/OutputLimiter.h"
#include "platform/audio/PackedStream.h"
#include "platform/audio/SoundRecipes.h"
#include "platform/audio/ThemeRenderer.h"
#include "platform/core/Log.h"
#include "platform/storage/AssetFolder.h"

namespace mz {

namespace {

constexpr float minPitch = 0.25f;
constexpr float maxPitch = 4.0f;

bool deviceTaken = false; // SDL_mixer has one device and one channel table per process

float ClampPitch(float pitch) {
    if (!std::isfinite(pitch)) return 1.0f;
    return std::clamp(pitch, minPitch, maxPitch);
}

int PitchKey(float pitch) { return static_cast<int>(std::lround(ClampPitch(pitch) * 1000.0f)); }

// Only plain names are looked up as files, so a name can never point outside the audio folder.
bool IsPlainName(const std::string& name) {
    if (name.empty()) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    });
}

// Linear interpolation through the frames; the last frame leans on the first, as a loop would.
std::vector<int16_t> Resample(const std::vector<int16_t>& base, int channels, float pitch) {
    const std::size_t frames = base.size() / static_cast<std::size_t>(channels);
    const auto outFrames = static_cast<std::size_t>(std::max(1.0, std::floor(static_cast<double>(frames) / pitch)));
    std::vector<int16_t> out(outFrames * static_cast<std::size_t>(channels));
    for (std::size_t i = 0; i < outFrames; ++i) {
        const double position = static_cast<double>(i) * pitch;
        const auto index = static_cast<std::size_t>(position);
        const double fraction = position - static_cast<double>(index);
        const std::size_t a = std::min(index, frames - 1);
        const std::size_t b = (a + 1) % frames;
        for (int c = 0; c < channels; ++c) {
            const double va = base[a * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)];
            const double vb = base[b * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)];
            out[i * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)] =
                static_cast<int16_t>(std::lround(va + (vb - va) * fraction));
        }
    }
    return out;
}

std::string MixError() {
    const char* error = Mix_GetError();
    return error && *error ? error : "unknown error";
}

std::filesystem::path ResolveAudioDir() {
    return std::filesystem::path(AssetFolder::Root()) / "audio";
}

// Runs on the mixed stream, after every channel and before the device.
void LimitOutput(int, void* stream, int bytes, void* limiter) {
    static_cast<OutputLimiter*>(limiter)->Process(static_cast<int16_t*>(stream),
                                                  static_cast<std::size_t>(bytes) / sizeof(int16_t));
}

// What the mixer reads for a sound played from its packed frames: a chunk of the sound's length
// whose bytes are never looked at (the playback's effect writes the sound over them), so the mixer
// counts the sound's frames, loops and ends it as it would its samples. The pages are mapped
// read-only and never written: they all show the system's one page of zeros and hold no memory.
struct SilentPages {
    explicit SilentPages(std::size_t size) : bytes(size) {
#if defined(__unix__)
        void* pages = mmap(nullptr, bytes, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (pages != MAP_FAILED) data = static_cast<const uint8_t*>(pages);
#endif
        if (!data) {
            zeros.assign(bytes, 0);
            data = zeros.data();
        }
    }
    ~SilentPages() {
#if defined(__unix__)
        if (zeros.empty() && data) munmap(const_cast<uint8_t*>(data), bytes);
#endif
    }
    SilentPages(const SilentPages&) = delete;
    SilentPages& operator=(const SilentPages&) = delete;

    std::size_t bytes = 0;
    const uint8_t* data = nullptr;
    std::vector<uint8_t> zeros; // where pages cannot be mapped
};

struct ClipData {
    std::string name;
    bool recording = false;
    std::string file;
    std::vector<int16_t> base; // the device's format: 16-bit, deviceChannels interleaved
    // A built-in sound rendered in the device's format is held packed instead of in base, a third
    // of its size, and played from it a block at a time (PackedStream).
    PackedPcm packed;
    std::unique_ptr<SilentPages> silence; // what the mixer reads while it plays packed
    // A theme being rendered in the background; base is filled in when it is first needed.
    std::shared_future<PcmClip> rendering;
    // A theme is rendered when it is played or prepared, and let go again once two other themes
    // have been played or prepared since and it is not sounding; played again, it is rendered
    // again, the same samples.
    bool onDemand = false;
    bool failed = false;       // its rendering gave nothing: not tried again
    uint64_t lastPlayed = 0;   // when it was last played or prepared, counted in themes

    std::size_t loopStart = 0; // frames of an opening that a loop plays only once
    // The pitch-1 variant has turned base's loop round in place (see Variant); base's first
    // baseOpening frames are still the opening.
    bool baseTurned = false;
    std::size_t baseOpening = 0;

    struct Variant {
        // Another pitch's samples, owned here; at pitch 1 the variant plays base itself.
        std::vector<int16_t> resampled;
        const int16_t* samples = nullptr; // the variant's samples: base or resampled
        std::size_t sampleCount = 0;
        // A clip with an opening loops its loop turned round by the opening's length, so that once
        // the opening has been laid over its start, the loop comes out in order. The samples after
        // the opening are turned so in place (turned), and the loop chunk plays straight from them;
        // only an opening longer than its loop needs a turned copy (loopSamples).
        bool turned = false;
        std::vector<int16_t> loopSamples;
        Mix_Chunk* loopChunk = nullptr;
        std::size_t openingFrames = 0;
        // Played as it is: the samples, or for a turned variant a copy in order made the first time
        // it is played without its loop.
        std::vector<int16_t> inOrder;
        Mix_Chunk* chunk = nullptr;
        // Played from the clip's packed frames: chunk reads silence of the clip's length.
        bool streamed = false;
    };

    bool Held() const { return !base.empty() || !packed.Empty(); }
    std::size_t Frames(std::size_t channels) const { return packed.Empty() ? base.size() / channels : packed.Frames(); }
    // Lets go of the samples and of every chunk made of them.
    void Drop() {
        for (auto& [key, variant] : variants) {
            if (variant.chunk) Mix_FreeChunk(variant.chunk);
            if (variant.loopChunk) Mix_FreeChunk(variant.loopChunk);
        }
        variants.clear();
        std::vector<int16_t>().swap(base);
        packed = PackedPcm();
        silence.reset();
        baseTurned = false;
        baseOpening = 0;
    }

    // The samples after the opening turned round by the opening's length, or back: the two parts
    // [opening, frames - opening) and [frames - opening, frames) change places.
    static void TurnLoop(int16_t* samples, std::size_t frames, std::size_t opening, std::size_t channels, bool back) {
        const std::size_t loopFrames = frames - opening;
        int16_t* first = samples + opening * channels;
        int16_t* middle = first + (back ? opening : loopFrames - opening) * channels;
        std::rotate(first, middle, samples + frames * channels);
    }

    // base as it sounds, even while the pitch-1 variant has its loop turned.
    std::vector<int16_t> BaseInOrder(std::size_t channels) const {
        std::vector<int16_t> copy = base;
        if (baseTurned) TurnLoop(copy.data(), copy.size() / channels, baseOpening, channels, true);
        return copy;
    }
    std::map<int, Variant> variants; // by pitch in thousandths

    ~ClipData() {
        if (rendering.valid()) rendering.wait();
        for (auto& [key, variant] : variants) {
            if (variant.chunk) Mix_FreeChunk(variant.chunk);
            if (variant.loopChunk) Mix_FreeChunk(variant.loopChunk);
        }
    }
};

class SdlMixerSource;

} // namespace

struct SdlMixerBackend::State {
    bool open = true;
    int deviceRate = requestedRate;
    int deviceChannels = requestedChannels;
    std::filesystem::path audioDir;
    std::map<std::string, std::unique_ptr<ClipData>> clips;
    int allocatedChannels = 0;
    std::vector<int> freeChannels;
    std::unique_ptr<OutputLimiter> output;
    std::unique_ptr<ThemeRenderer> themes;  // made when the first theme is loaded
    std::unique_ptr<ThemeRenderer> effects; // made when the first effect is loaded
    std::vector<SdlMixerSource*> waiting;  // played before their theme was ready
    uint64_t themePlays = 0;                // themes played or prepared so far
    // The renderers start once the game's first frame is on the screen (the second Update), or
    // as soon as a sound is needed at once.
    int updates = 0;
    bool renderersReleased = false;

    void ReleaseRenderers() {
        renderersReleased = true;
        if (themes) themes->Release();
        if (effects) effects->Release();
    }
    // The theme playing and the one prepared after it (or else the one played before it).
    static constexpr int themesKept = 2;

    ClipData* Find(const std::string& name) {
        const auto it = clips.find(name);
        return it == clips.end() ? nullptr : it->second.get();
    }

    bool Pending(const ClipData& clip) const {
        return clip.rendering.valid() || (clip.onDemand && !clip.Held() && !clip.failed);
    }

    // Starts rendering a theme that is not held.
    void Request(ClipData& clip) {
        if (!clip.onDemand || clip.failed || clip.Held() || clip.rendering.valid()) return;
        if (!themes) themes = std::make_unique<ThemeRenderer>(!renderersReleased);
        clip.rendering = themes->Add(clip.name);
    }

    // Whether a mixer channel is playing one of the clip's chunks.
    bool Sounding(const ClipData& clip) const {
        for (int channel = 0; channel < allocatedChannels; ++channel) {
            if (Mix_Playing(channel) == 0) continue;
            const Mix_Chunk* chunk = Mix_GetChunk(channel);
            for (const auto& [key, variant] : clip.variants)
                if (chunk && (chunk == variant.chunk || chunk == variant.loopChunk)) return true;
        }
        return false;
    }

    // Lets go of the themes that are neither among the last played nor sounding: their samples,
    // their chunks, and a rendering nobody waits for any more.
    void DropUnusedThemes() {
        std::vector<ClipData*> themesByPlay;
        for (auto& [name, clip] : clips)
            if (clip->onDemand && (clip->Held() || clip->rendering.valid())) themesByPlay.push_back(clip.get());
        if (themesByPlay.size() <= static_cast<std::size_t>(themesKept)) return;
        std::sort(themesByPlay.begin(), themesByPlay.end(),
                  [](const ClipData* a, const ClipData* b) { return a->lastPlayed > b->lastPlayed; });
        for (std::size_t i = themesKept; i < themesByPlay.size(); ++i) {
            ClipData& clip = *themesByPlay[i];
            if (clip.rendering.valid()) {
                if (StillRendering(clip)) continue;
                clip.rendering = {};
            }
            if (Sounding(clip)) continue;
            clip.Drop();
        }
    }
    bool StillRendering(const ClipData& clip) const {
        return clip.rendering.valid() && clip.rendering.wait_for(std::chrono::seconds(0)) != std::future_status::ready;
    }

    // Waits for a theme still being rendered and converts it for the device.
    bool Ready(ClipData& clip) {
        Request(clip);
        if (!clip.rendering.valid()) return clip.Held();
        if (!renderersReleased && clip.rendering.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
            ReleaseRenderers(); // wanted now: waiting for the first frame to end would hang here
        PcmClip pcm;
        try {
            // The renderer has let go of its promise, so this future is the result's only holder:
            // the minute of samples is moved out rather than copied.
            pcm = std::move(const_cast<PcmClip&>(clip.rendering.get()));
        } catch (const std::future_error&) { // given up as the device closed
        }
        clip.rendering = {};
        if (pcm.Empty() || !Convert(clip, std::move(pcm))) {
            clip.failed = true;
            Log::Warning("Sound " + clip.name + " has no built-in sound");
            return false;
        }
        return true;
    }

    ClipData::Variant* ChunkFor(ClipData& clip, float pitch) {
        if (!Ready(clip)) return nullptr;
        const int key = PitchKey(pitch);
        auto it = clip.variants.find(key);
        if (it != clip.variants.end()) return &it->second;
        const auto channels = static_cast<std::size_t>(deviceChannels);
        ClipData::Variant variant;
        if (key == 1000 && !clip.packed.Empty()) {
            const std::size_t bytes = clip.packed.Frames() * channels * sizeof(int16_t);
            if (!clip.silence) clip.silence = std::make_unique<SilentPages>(bytes);
            variant.streamed = true;
            variant.chunk = Mix_QuickLoad_RAW(const_cast<Uint8*>(clip.silence->data), static_cast<Uint32>(bytes));
            if (!variant.chunk) {
                Log::Warning("Sound " + clip.name + " could not be prepared for the mixer (" + MixError() + ")");
                return nullptr;
            }
            return &clip.variants.emplace(key, std::move(variant)).first->second;
        }
        // Another pitch of a packed sound is resampled from a passing copy of its frames.
        if (key != 1000)
            variant.resampled = Resample(!clip.packed.Empty() ? clip.packed.Unpack()
                                         : clip.baseTurned   ? clip.BaseInOrder(channels)
                                                             : clip.base,
                                         deviceChannels, static_cast<float>(key) / 1000.0f);
        std::vector<int16_t>& own = key == 1000 ? clip.base : variant.resampled;
        variant.samples = own.data();
        variant.sampleCount = own.size();
        const std::size_t frames = variant.sampleCount / channels;
        const auto opening = static_cast<std::size_t>(std::llround(static_cast<double>(clip.loopStart) * 1000.0 / key));
        if (opening > 0 && opening < frames) {
            const std::size_t loopFrames = frames - opening;
            variant.openingFrames = opening;
            const int16_t* loop = nullptr;
            if (opening <= loopFrames) {
                TurnLoopOf(clip, key, own, opening);
                variant.turned = true;
                loop = variant.samples + opening * channels;
            } else {
                variant.loopSamples.resize(loopFrames * channels);
                for (std::size_t k = 0; k < loopFrames; ++k) {
                    const std::size_t from = opening + (k + loopFrames - opening % loopFrames) % loopFrames;
                    std::copy_n(variant.samples + from * channels, channels,
                                variant.loopSamples.begin() + static_cast<std::ptrdiff_t>(k * channels));
                }
                loop = variant.loopSamples.data();
            }
            variant.loopChunk = QuickChunk(loop, loopFrames * channels);
        }
        if (!variant.turned && !(variant.chunk = QuickChunk(variant.samples, variant.sampleCount))) {
            Log::Warning("Sound " + clip.name + " could not be prepared for the mixer (" + MixError() + ")");
            return nullptr;
        }
        // Moving the variant keeps its buffers where the chunks point.
        return &clip.variants.emplace(key, std::move(variant)).first->second;
    }

    void TurnLoopOf(ClipData& clip, int key, std::vector<int16_t>& own, std::size_t opening) const {
        const auto channels = static_cast<std::size_t>(deviceChannels);
        ClipData::TurnLoop(own.data(), own.size() / channels, opening, channels, false);
        if (key != 1000) return;
        clip.baseTurned = true;
        clip.baseOpening = opening;
    }

    // The mixer only reads a quick-loaded chunk's samples.
    static Mix_Chunk* QuickChunk(const int16_t* samples, std::size_t count) {
        return Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(const_cast<int16_t*>(samples)),
                                 static_cast<Uint32>(count * sizeof(int16_t)));
    }

    // The chunk that plays the variant once through, in order.
    Mix_Chunk* PlainChunk(ClipData& clip, ClipData::Variant& variant) const {
        if (variant.chunk || !variant.turned) return variant.chunk;
        const auto channels = static_cast<std::size_t>(deviceChannels);
        variant.inOrder.assign(variant.samples, variant.samples + variant.sampleCount);
        ClipData::TurnLoop(variant.inOrder.data(), variant.sampleCount / channels, variant.openingFrames, channels, true);
        variant.chunk = QuickChunk(variant.inOrder.data(), variant.inOrder.size());
        if (!variant.chunk)
            Log::Warning("Sound " + clip.name + " could not be prepared for the mixer (" + MixError() + ")");
        return variant.chunk;
    }

    bool LoadRecording(ClipData& clip) {
        if (!IsPlainName(clip.name)) return false;
        for (const char* extension : {".ogg", ".wav"}) {
            const std::filesystem::path path = audioDir / (clip.name + extension);
            std::error_code ec;
            if (!std::filesystem::is_regular_file(path, ec)) continue;
            // Closed here rather than by the mixer, which leaks the handle on some failed loads.
            SDL_RWops* file = SDL_RWFromFile(path.string().c_str(), "rb");
            Mix_Chunk* chunk = file ? Mix_LoadWAV_RW(file, 0) : nullptr;
            if (file) SDL_RWclose(file);
            if (!chunk || chunk->alen < static_cast<Uint32>(sizeof(int16_t) * deviceChannels)) {
                const std::string reason = chunk ? "it holds no sound" : MixError();
                if (chunk) Mix_FreeChunk(chunk);
                Log::Warning("Sound recording " + path.string() + " could not be loaded (" + reason +
                             "); using the built-in sound");
                continue;
            }
            clip.base.resize(chunk->alen / sizeof(int16_t));
            std::memcpy(clip.base.data(), chunk->abuf, clip.base.size() * sizeof(int16_t));
            Mix_FreeChunk(chunk);
            clip.recording = true;
            clip.file = path.string();
            return true;
        }
        return false;
    }

    bool Synthesise(ClipData& clip) {
        if (!SoundRecipes::Has(clip.name)) return false;
        if (SoundRecipes::IsMusic(clip.name)) {
            // A minute of music is 11 MB in the device's format and takes about 0.2 s to render:
            // a theme is rendered beside the game when it is first played (see Request), and only
            // the themes in use are held.
            clip.onDemand = true;
            return true;
        }
        // The effects are short (about 40 ms for all of them) but the first frame need not wait
        // for them, nor share the processor with them: they are rendered on a thread of their
        // own once that frame is on the screen, and one played before it is ready is rendered
        // next and waited for.
        if (!effects) effects = std::make_unique<ThemeRenderer>(!renderersReleased);
        clip.rendering = effects->Add(clip.name);
        return true;
    }

    // Keeps one copy of the clip, in the device's format.
    bool Convert(ClipData& clip, PcmClip&& pcm) {
        SDL_AudioCVT cvt;
        const int needed = SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(pcm.channels), pcm.sampleRate,
                                             AUDIO_S16SYS, static_cast<Uint8>(deviceChannels), deviceRate);
        if (needed < 0) {
            Log::Warning("Sound " + clip.name + " cannot be converted for this device (" + SDL_GetError() + ")");
            return false;
        }
        clip.loopStart = static_cast<std::size_t>(
            std::llround(static_cast<double>(pcm.loopStart) * deviceRate / std::max(1, pcm.sampleRate)));
        if (!pcm.packed.Empty()) {
            if (needed == 0 && deviceChannels == 2) { // held as it came, and played from it
                clip.packed = std::move(pcm.packed);
                return true;
            }
            pcm.samples = pcm.packed.Unpack();
            pcm.packed = PackedPcm();
        }
        if (needed == 0) {
            clip.base = std::move(pcm.samples);
            return true;
        }
        const std::size_t bytes = pcm.samples.size() * sizeof(int16_t);
        std::vector<Uint8> buffer(bytes * static_cast<std::size_t>(std::max(1, cvt.len_mult)));
        std::memcpy(buffer.data(), pcm.samples.data(), bytes);
        pcm.samples = {};
        cvt.buf = buffer.data();
        cvt.len = static_cast<int>(bytes);
        if (SDL_ConvertAudio(&cvt) != 0) {
            Log::Warning("Sound " + clip.name + " cannot be converted for this device (" + SDL_GetError() + ")");
            return false;
        }
        clip.base.resize(static_cast<std::size_t>(cvt.len_cvt) / sizeof(int16_t));
        std::memcpy(clip.base.data(), buffer.data(), clip.base.size() * sizeof(int16_t));
        return true;
    }

    ClipData* Load(const std::string& name) {
        if (ClipData* known = Find(name)) return known;
        auto clip = std::make_unique<ClipData>();
        clip->name = name;
        if (!LoadRecording(*clip) && !Synthesise(*clip)) {
            Log::Warning("Sound " + name + " has no recording in " + audioDir.string() + " and no built-in sound");
            return nullptr;
        }
        ClipData* loaded = clip.get();
        clips.emplace(name, std::move(clip));
        return loaded;
    }

    int AcquireChannel() {
        if (!freeChannels.empty()) {
            const int channel = freeChannels.back();
            freeChannels.pop_back();
            return channel;
        }
        const int channel = allocatedChannels++;
        Mix_AllocateChannels(allocatedChannels);
        return channel;
    }

    void ReleaseChannel(int channel) {
        Mix_HaltChannel(channel);
        Mix_Volume(channel, OutputLimiter::ChannelVolume(1.0f));
        freeChannels.push_back(channel);
        std::sort(freeChannels.rbegin(), freeChannels.rend()); // lowest first when reused
    }
};

namespace {

constexpr float fadeInSeconds = 0.002f;  // a start never clicks, however loud its first sample
constexpr float fadeOutSeconds = 0.025f; // a stop fades instead of cutting the wave off

// The gain ramp of one playback, run by the mixer on the channel's sound before it is mixed. Set
// up by the main thread before the mixer is told about it; afterwards the main thread only asks it
// to fade out.
struct Fade {
    int channels = 2;
    // A sound played from its packed frames: they take the place of the (silent) chunk's.
    PackedStream stream;
    // The opening of a looping clip, laid over the first frames of its (turned) loop.
    const int16_t* opening = nullptr;
    std::size_t openingFrames = 0;
    std::size_t played = 0; // frames of this playback mixed so far
    float gain = 0.0f;
    float inStep = 1.0f;  // gain per frame
    float outStep = 1.0f; // gain per frame
    std::atomic<bool> stopping{false};
};

void FadeEffect(int, void* stream, int bytes, void* data) {
    auto* fade = static_cast<Fade*>(data);
    auto* samples = static_cast<int16_t*>(stream);
    const auto count = static_cast<std::size_t>(bytes) / sizeof(int16_t);
    const auto channels = static_cast<std::size_t>(fade->channels);
    const bool stopping = fade->stopping.load(std::memory_order_acquire);
    if (fade->stream.Active()) fade->stream.Read(samples, count / channels);
    for (std::size_t i = 0; i + channels <= count; i += channels, ++fade->played) {
        if (fade->played < fade->openingFrames)
            std::copy_n(fade->opening + fade->played * channels, channels, samples + i);
        fade->gain = stopping ? std::max(0.0f, fade->gain - fade->outStep) : std::min(1.0f, fade->gain + fade->inStep);
        if (fade->gain >= 1.0f) continue;
        for (std::size_t c = 0; c < channels; ++c)
            samples[i + c] = static_cast<int16_t>(std::lround(static_cast<float>(samples[i + c]) * fade->gain));
    }
}

// One mixer channel of its own: the channel keeps the source's volume, and each Play starts the
// clip (at the source's pitch) over on it, fading in over a few samples; Stop fades it out.
class SdlMixerSource : public AudioSource {
public:
    using State = SdlMixerBackend::State;

    explicit SdlMixerSource(std::shared_ptr<State> owner) : state(std::move(owner)), channel(state->AcquireChannel()) {
        Mix_Volume(channel, OutputLimiter::ChannelVolume(volume));
    }

    ~SdlMixerSource() override {
        StopWaiting();
        if (state->open) state->ReleaseChannel(channel);
    }

    void SetClip(const AudioClip& newClip) override {
        StopWaiting();
        if (!state->open) return;
        if (Live()) Mix_HaltChannel(channel);
        clip = newClip.valid ? state->Load(newClip.name) : nullptr;
        if (clip && !state->Pending(*clip)) state->ChunkFor(*clip, pitch);
    }

    void SetVolume(float newVolume) override {
        volume = std::isfinite(newVolume) ? std::clamp(newVolume, 0.0f, 1.0f) : 1.0f;
        if (state->open) Mix_Volume(channel, OutputLimiter::ChannelVolume(volume));
    }

    // Takes effect from the next Play: the mixer cannot re-pitch a clip that is sounding.
    void SetPitch(float newPitch) override {
        pitch = ClampPitch(newPitch);
        if (state->open && clip && !state->Pending(*clip)) state->ChunkFor(*clip, pitch);
    }

    void SetLoop(bool newLoop) override { loop = newLoop; }

    void Play() override {
        if (!state->open || !clip) return;
        if (clip->onDemand) {
            clip->lastPlayed = ++state->themePlays;
            state->Request(*clip);
        }
        if (state->StillRendering(*clip) && !SoundRecipes::IsMusic(clip->name)) {
            // An effect takes a few milliseconds: one asked for before its turn is rendered next
            // and waited for, so it sounds at once, as it always has.
            if (state->effects) state->effects->Hurry(clip->name);
            state->Ready(*clip);
        }
        if (state->StillRendering(*clip)) {
            // Counts as playing from now on; it sounds once the theme is ready (Update).
            if (state->themes) state->themes->Hurry(clip->name);
            if (!waiting) state->waiting.push_back(this);
            waiting = true;
            waitingPaused = false;
            if (Live()) Mix_HaltChannel(channel);
            return;
        }
        StopWaiting();
        ClipData::Variant* variant = state->ChunkFor(*clip, pitch);
        if (!variant) return;
        const bool opening = loop && variant->loopChunk;
        Mix_Chunk* chunk = opening ? variant->loopChunk : state->PlainChunk(*clip, *variant);
        if (!chunk) return;
        // The mixer lets go of the previous playback's fade when the new one starts, so the two
        // fades take turns: the one set up here was last used two playbacks ago.
        Fade& fade = fades[nextFade];
        fade.channels = state->deviceChannels;
        fade.opening = opening ? variant->samples : nullptr;
        fade.openingFrames = opening ? variant->openingFrames : 0;
        fade.played = 0;
        if (variant->streamed) fade.stream.Start(&clip->packed, clip->loopStart, loop);
        else fade.stream.Clear();
        fade.gain = 0.0f;
        fade.inStep = 1.0f / std::max(1.0f, fadeInSeconds * static_cast<float>(state->deviceRate));
        fade.outStep = 1.0f / std::max(1.0f, fadeOutSeconds * static_cast<float>(state->deviceRate));
        fade.stopping.store(false, std::memory_order_release);
        stopping = false;
        current = nullptr;
        if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
            Log::Warning("Sound " + clip->name + " could not be played (" + MixError() + ")");
            return;
        }
        nextFade = (nextFade + 1) % 2;
        if (Mix_RegisterEffect(channel, &FadeEffect, nullptr, &fade) != 0) current = &fade;
        else if (variant->streamed) Log::Warning("Sound " + clip->name + " could not be played (" + MixError() + ")");
        if (Mix_Paused(channel)) Mix_Resume(channel); // a source paused, then stopped, plays afresh
    }

    void Stop() override {
        if (waiting) return StopWaiting();
        if (!state->open || !Live() || stopping) return;
        if (!current || Mix_Paused(channel) != 0) { // nothing is heard: no fade needed
            Mix_HaltChannel(channel);
            return;
        }
        current->stopping.store(true, std::memory_order_release);
        stopping = true;
        // Silent once the fade is over; the mixer lets the channel go a little later.
        Mix_ExpireChannel(channel, static_cast<int>(fadeOutSeconds * 1000.0f) + 40);
    }

    void Pause() override {
        if (waiting) waitingPaused = true;
        else if (IsPlaying()) Mix_Pause(channel);
    }

    void UnPause() override {
        if (waiting) waitingPaused = false;
        else if (IsPaused()) Mix_Resume(channel);
    }

    // A source fading out after Stop counts as stopped; one waiting for its theme as playing.
    bool IsPlaying() const override {
        return waiting ? !waitingPaused : Live() && !stopping && Mix_Paused(channel) == 0;
    }
    // The mixer keeps a channel's pause mark after it is halted, so only a live channel counts.
    bool IsPaused() const override { return waiting ? waitingPaused : Live() && !stopping && Mix_Paused(channel) != 0; }

    // Starts a source that was played while its theme was being rendered, once the theme is ready.
    void StartIfReady() {
        if (!waiting || waitingPaused || !clip || state->StillRendering(*clip)) return;
        Play();
    }

private:
    bool Live() const { return state->open && Mix_Playing(channel) != 0; }

    void StopWaiting() {
        if (!waiting) return;
        waiting = false;
        waitingPaused = false;
        auto& list = state->waiting;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }

    bool waiting = false;       // played before its theme was rendered
    bool waitingPaused = false; // and paused since
    Fade fades[2];
    int nextFade = 0;
    Fade* current = nullptr; // the fade of the playback under way, if the mixer took it
    bool stopping = false;   // Stop was asked and the fade-out is under way

    std::shared_ptr<State> state;
    int channel = -1;
    ClipData* clip = nullptr;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
};

} // namespace

std::unique_ptr<SdlMixerBackend> SdlMixerBackend::TryCreate() {
    auto fail = [](const std::string& reason) {
        Log::Warning("No audio device: the game runs silently (" + reason + ")");
        return std::unique_ptr<SdlMixerBackend>();
    };
    if (deviceTaken) return fail("the device is already open in this game");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        const std::string reason = SDL_GetError();
        return fail(reason.empty() ? "the audio system did not start" : reason);
    }
    if (Mix_OpenAudio(requestedRate, AUDIO_S16SYS, requestedChannels, bufferFrames) != 0) {
        const std::string reason = MixError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return fail(reason);
    }
    int rate = 0;
    Uint16 format = 0;
    int channels = 0;
    if (Mix_QuerySpec(&rate, &format, &channels) == 0 || format != AUDIO_S16SYS || channels < 1) {
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return fail("the device does not take 16-bit samples");
    }
    Mix_Init(MIX_INIT_OGG); // without it .ogg recordings fail to load and fall back, with a warning
    Mix_AllocateChannels(0);
    deviceTaken = true;

    auto state = std::make_shared<State>();
    state->deviceRate = rate;
    state->deviceChannels = channels;
    state->audioDir = ResolveAudioDir();
    state->output = std::make_unique<OutputLimiter>(channels, rate);
    if (Mix_RegisterEffect(MIX_CHANNEL_POST, &LimitOutput, nullptr, state->output.get()) == 0)
        Log::Warning("The output limiter could not be set up (" + MixError() + "); loud overlaps may clip");
    return std::unique_ptr<SdlMixerBackend>(new SdlMixerBackend(std::move(state)));
}

SdlMixerBackend::SdlMixerBackend(std::shared_ptr<State> shared) : state(std::move(shared)) {}

SdlMixerBackend::~SdlMixerBackend() {
    Mix_HaltChannel(-1);
    Mix_UnregisterAllEffects(MIX_CHANNEL_POST);
    state->themes.reset(); // the theme under way is finished, the rest given up
    state->effects.reset();
    state->clips.clear();
    state->open = false;
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    deviceTaken = false;
}

void SdlMixerBackend::Update() {
    if (++state->updates == 2 && !state->renderersReleased) state->ReleaseRenderers();
    const std::vector<SdlMixerSource*> waiting = state->waiting; // a start takes itself off the list
    for (SdlMixerSource* source : waiting) source->StartIfReady();
    state->DropUnusedThemes();
}

std::vector<std::string> SdlMixerBackend::HeldThemes() const {
    std::vector<std::string> held;
    for (const auto& [name, clip] : state->clips)
        if (clip->onDemand && (clip->Held() || (clip->rendering.valid() && !state->StillRendering(*clip))))
            held.push_back(name);
    return held;
}

AudioClip SdlMixerBackend::LoadClip(const std::string& name) {
    return AudioClip{name, state->Load(name) != nullptr};
}

std::unique_ptr<AudioSource> SdlMixerBackend::CreateSource() { return std::make_unique<SdlMixerSource>(state); }

void SdlMixerBackend::Prepare(const std::string& name) {
    ClipData* clip = state->Load(name);
    if (!clip || !clip->onDemand) return;
    clip->lastPlayed = ++state->themePlays;
    state->Request(*clip);
}

SdlMixerBackend::ClipInfo SdlMixerBackend::Info(const std::string& name) const {
    ClipData* clip = state->Find(name);
    if (!clip) return {};
    state->Ready(*clip);
    const double frames = static_cast<double>(clip->Frames(static_cast<std::size_t>(state->deviceChannels)));
    return {true, clip->recording, clip->file, frames / state->deviceRate};
}

const std::filesystem::path& SdlMixerBackend::AudioDir() const { return state->audioDir; }

int SdlMixerBackend::AllocatedChannels() const { return state->allocatedChannels; }

} // namespace mz
