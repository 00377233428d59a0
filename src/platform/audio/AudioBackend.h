#pragma once
// The sound device as the game sees it: clips loaded by catalogue name, and one voice (audio
// source) per catalogue entry that can play from the start, stop, pause and resume. The SDL2_mixer
// backend plays through the sound card; the null backend keeps the same state silently (tests,
// headless runs, no audio device).
#include <memory>
#include <string>

namespace mz {

struct AudioClip {
    std::string name; // catalogue name the clip was made for
    bool valid = false;
};

class AudioSource {
public:
    virtual ~AudioSource() = default;
    virtual void SetClip(const AudioClip& clip) = 0;
    virtual void SetVolume(float volume) = 0; // 0..1
    virtual void SetPitch(float pitch) = 0;   // 1 = as recorded
    virtual void SetLoop(bool loop) = 0;
    // Starts from the beginning of the clip, cutting an earlier playback of this source.
    virtual void Play() = 0;
    virtual void Stop() = 0;
    // Pausing a source that does not play does nothing; UnPause resumes only a paused source.
    virtual void Pause() = 0;
    virtual void UnPause() = 0;
    virtual bool IsPlaying() const = 0;
    virtual bool IsPaused() const = 0;
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // The clip for a catalogue name: a recording from assets/audio when there is one, else synthesised.
    virtual AudioClip LoadClip(const std::string& name) = 0;
    virtual std::unique_ptr<AudioSource> CreateSource() = 0;
    virtual bool HasDevice() const = 0;
    // Gets a clip ready ahead of its first Play where that takes a while (a theme rendered in the
    // background), so it starts at once when it is played; a backend with nothing to prepare
    // does nothing.
    virtual void Prepare(const std::string& name) { (void)name; }
    // Called once a frame by the audio manager: a backend finishes here what it put off (a theme
    // asked for while it was still being rendered starts once it is ready).
    virtual void Update() {}

    // The backend in use; the null backend until the application installs another.
    static AudioBackend& Current();
    static void Install(std::unique_ptr<AudioBackend> backend);
};

} // namespace mz
