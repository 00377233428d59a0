#include "core/Sound.h"

namespace mz {
namespace {

Sound Entry(const char* name, SoundKind kind, float volume, bool loop = false, float pitch = 1.0f) {
    Sound s;
    s.name = name;
    s.kind = kind;
    s.volume = volume;
    s.pitch = pitch;
    s.loop = loop;
    return s;
}

} // namespace

// The built-in clips are mastered to one loudness, effects over their loudest moment and themes
// over their loop, so every effect plays at full volume and the themes sit 5 dB under them.
std::vector<Sound> DefaultSoundCatalogue() {
    constexpr auto M = SoundKind::Music;
    constexpr auto E = SoundKind::Effect;
    constexpr float music = 0.56f; // -5 dB
    std::vector<Sound> c;
    c.push_back(Entry("GameMusic", M, music, true));
    c.push_back(Entry("LevelMusic1", M, music, true));
    c.push_back(Entry("LevelMusic2", M, music, true));
    c.push_back(Entry("StoryMusic", M, music, true));
    for (const char* effect : {"ButtonClickSound", "SuccessSound", "GameOverSound"}) c.push_back(Entry(effect, E, 1.0f));
    c.push_back(Entry("SirenSound", E, 1.0f, true)); // sounds for the whole low-time warning
    for (const char* effect : {"SwitchCollideSound", "TileCollideSound", "WalkingSound", "OhNoSound", "SneezeSound",
                               "BallSound", "BoxHitSound", "BoxHitSound2", "BoxWreckSound", "MetalHitSound",
                               "RopeCutSound", "SpringSound", "ElevatorSound", "LockerOpenSound", "LockerCloseSound",
                               "ExplosionSound", "VirusAppearSound"})
        c.push_back(Entry(effect, E, 1.0f));
    c.push_back(Entry("VirusSoundLoop", E, 1.0f, true));
    c.push_back(Entry("ForkLiftingSound", E, 1.0f));
    return c;
}

} // namespace mz
