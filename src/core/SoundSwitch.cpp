/*
 * Starts a sound only if its stored setting, read afresh on each call, allows it.
 */
#include "core/SoundSwitch.h"

#include "core/AudioManager.h"
#include "platform/storage/Settings.h"

namespace mz {
namespace {
bool PlayIf(bool on, const std::string& name) {
    AudioManager* manager = AudioManager::instance;
    // True means that Play was called, not that the name was found.
    if (!on || !manager) return false;
    manager->Play(name);
    return true;
}
} // namespace

// The match is exact: any other text, "On" included, counts as off.
bool SoundSwitch::MusicOn() { return Settings::GetString("Music") == "on"; }
bool SoundSwitch::SoundOn() { return Settings::GetString("Sound") == "on"; }
bool SoundSwitch::PlayMusic(const std::string& name) { return PlayIf(MusicOn(), name); }
bool SoundSwitch::PlayEffect(const std::string& name) { return PlayIf(SoundOn(), name); }

} // namespace mz
