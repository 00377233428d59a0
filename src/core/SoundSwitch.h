#pragma once
// The player's two switches as the callers of the audio manager read them: music starts only
// while "Music" reads "on", effects only while "Sound" reads "on". Stopping needs no switch.
#include <string>

namespace mz {

class SoundSwitch {
public:
    static bool MusicOn();
    static bool SoundOn();
    // Start a music or an effect through AudioManager::instance when its switch is on (and a
    // manager is live); true when it was started.
    static bool PlayMusic(const std::string& name);
    static bool PlayEffect(const std::string& name);
};

} // namespace mz
