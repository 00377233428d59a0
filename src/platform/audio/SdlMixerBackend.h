#pragma once
// The sound card through SDL2_mixer: one mixer channel per audio source, clips from the recordings
// in assets/audio or else from the built-in synthesiser, pitch by resampling. The channels are mixed
// with headroom and the mix passes the OutputLimiter, so overlapping sounds never clip. Built-in
// sounds are held packed (a third of their samples' size) and played from there a block at a
// time. The effects are rendered in the background when first loaded and kept; a theme is
// rendered (on a thread of its own) when it is first played or prepared, and let go once two
// other themes have been played or prepared since. One played before it is ready starts as soon as it is. When no
// device can be opened, TryCreate says so once and the application keeps the silent null backend.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioBackend.h"

namespace mz {

class SdlMixerBackend : public AudioBackend {
public:
    static constexpr int requestedRate = 44100;   // frames per second asked of the device
    static constexpr int requestedChannels = 2;   // stereo
    static constexpr int bufferFrames = 1024;     // mixer latency, frames per device buffer

    // Opens the default audio device (16-bit stereo at 44100 Hz). Returns null after logging the
    // warning "No audio device: the game runs silently (<reason>)" when there is none, or when
    // another SdlMixerBackend already holds it.
    static std::unique_ptr<SdlMixerBackend> TryCreate();
    ~SdlMixerBackend() override;
    SdlMixerBackend(const SdlMixerBackend&) = delete;
    SdlMixerBackend& operator=(const SdlMixerBackend&) = delete;

    // Loads a clip once per name: assets/audio/NAME.ogg or NAME.wav when present and readable,
    // else the synthesised sound. A name with neither gives an invalid clip and a warning.
    AudioClip LoadClip(const std::string& name) override;
    std::unique_ptr<AudioSource> CreateSource() override;
    // Renders a theme in the background and counts it as the latest in use, so it is held.
    void Prepare(const std::string& name) override;
    bool HasDevice() const override { return true; }
    // Starts the sources whose theme was still being rendered when they were played, once it is.
    void Update() override;

    // What a loaded clip is made of.
    struct ClipInfo {
        bool loaded = false;
        bool recording = false; // false: synthesised
        std::string file;       // the recording's path
        double seconds = 0.0;   // length at pitch 1
    };
    // Waits for a theme still being rendered.
    ClipInfo Info(const std::string& name) const;
    // The folder searched for recordings: the audio folder of the game's assets (see AssetFolder).
    const std::filesystem::path& AudioDir() const;
    // The themes whose samples are held (rendered; one still being rendered does not count), by name.
    std::vector<std::string> HeldThemes() const;
    // Mixer channels in use or kept for reuse: one per source created so far.
    int AllocatedChannels() const;

    struct State;

private:
    explicit SdlMixerBackend(std::shared_ptr<State> state);
    std::shared_ptr<State> state;
};

} // namespace mz
