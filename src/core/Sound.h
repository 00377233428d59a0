#pragma once
// One entry of the sound catalogue: the name the game plays it by, its clip and playback
// settings, and the audio source the AudioManager gives it.
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioBackend.h"

namespace mz {

// Music starts only while the "Music" switch reads "on", effects only while "Sound" does.
enum class SoundKind { Music, Effect };

struct Sound {
    std::string name;
    // Left empty by the catalogue: the manager loads the clip by name when it starts.
    AudioClip clip;
    float volume = 1.0f; // 0..1
    float pitch = 1.0f;  // 1 = as recorded
    bool loop = false;
    SoundKind kind = SoundKind::Effect;
    // Seconds of unscaled time when the source last started from the beginning; -1 = never.
    double startedAt = -1.0;
    // The scene that started it last: a looping effect ends with it.
    std::string startedInScene;
    // Created by AudioManager when it starts.
    std::unique_ptr<AudioSource> source;
};

// All 27 names the game plays, with their kind, volume, pitch and looping (music loops).
std::vector<Sound> DefaultSoundCatalogue();

} // namespace mz
