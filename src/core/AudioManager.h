#pragma once
// The one sound player of the game: it owns the catalogue of named sounds, gives each entry its
// own audio source when it wakes, and starts, stops, pauses and resumes them by name. It does not
// consult the "Music" and "Sound" switches; callers do (SoundSwitch). The first manager lives for
// the whole run; a later copy carried by a scene removes itself as soon as it wakes.
#include <string>
#include <vector>

#include "core/Sound.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace mz {

class AudioManager : public Component {
public:
    // The single live manager.
    static inline Ref<AudioManager> instance;

    // The catalogue, filled in by the scene that carries the manager.
    std::vector<Sound> sounds = DefaultSoundCatalogue();

    void Awake() override;
    // Lets the sound device start what waited for its clip, and stops a looping effect that is
    // still sounding once the scene that started it is gone.
    void Update() override;

    // An effect started again this soon after its last start goes on instead of starting over, so
    // a sound asked for in every frame of a short window plays once instead of stuttering.
    static constexpr double restartGuard = 0.15; // seconds of unscaled time

    // Starts the sound from the beginning of its clip (a playing one starts over, except an effect
    // within restartGuard of its last start). Starting a music theme stops every other theme and
    // any looping effect (a siren left over from a level that was won), and has the device
    // prepare the theme that usually comes next (FollowingTheme).
    void Play(const std::string& name);
    // The theme the game usually asks for after this one: the level theme after the menu's, the
    // level-complete theme after the level's and the other way round, the menu's after the
    // story's. Empty for an effect or a theme without one.
    static std::string FollowingTheme(const std::string& theme);
    void StopPlaying(const std::string& sound);
    void PauseAll();
    // Resumes only the sources that were paused.
    void UnPauseAll();
    void StopPlayingAll();

    // The first entry with this exact name, or null.
    Sound* Find(const std::string& name);
    const Sound* Find(const std::string& name) const;
    bool IsPlaying(const std::string& name) const;

    void AddToDump(nlohmann::json& out) const override;

private:
    void CreateSources();
    const std::string& SceneName() const;
};

} // namespace mz
