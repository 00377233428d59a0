#pragma once
// The silent audio backend: every source keeps the state a real one would have (playing until
// stopped, paused, resumed) without a sound device. Tests, headless runs and machines without
// sound use it.
#include <string>
#include <vector>

#include "platform/audio/AudioBackend.h"

namespace mz {

class NullAudioSource : public AudioSource {
public:
    void SetClip(const AudioClip& c) override { clip = c; }
    void SetVolume(float v) override { volume = v; }
    void SetPitch(float p) override { pitch = p; }
    void SetLoop(bool l) override { loop = l; }
    void Play() override;
    void Stop() override;
    void Pause() override;
    void UnPause() override;
    bool IsPlaying() const override { return playing; }
    bool IsPaused() const override { return paused; }

    AudioClip clip;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    // How many times playback started from the beginning (a restart counts again).
    int playCount = 0;

private:
    bool playing = false;
    bool paused = false;
};

class NullAudioBackend : public AudioBackend {
public:
    AudioClip LoadClip(const std::string& name) override { return AudioClip{name, true}; }
    std::unique_ptr<AudioSource> CreateSource() override { return std::make_unique<NullAudioSource>(); }
    bool HasDevice() const override { return false; }
    void Prepare(const std::string& name) override { prepared.push_back(name); }

    std::vector<std::string> prepared; // the names asked to be prepared, in order
};

} // namespace mz
