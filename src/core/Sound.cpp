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

std::vector<Sound> DefaultSoundCatalogue() {
    constexpr auto M = SoundKind::Music;
    constexpr auto E = SoundKind::Effect;
    std::vector<Sound> c;
    c.push_back(Entry("GameMusic", M, 0.6f, true));
    c.push_back(Entry("LevelMusic1", M, 0.5f, true));
    c.push_back(Entry("LevelMusic2", M, 0.6f, true));
    c.push_back(Entry("StoryMusic", M, 0.6f, true));
    c.push_back(Entry("ButtonClickSound", E, 0.9f));
    c.push_back(Entry("SuccessSound", E, 1.0f));
    c.push_back(Entry("GameOverSound", E, 1.0f));
    c.push_back(Entry("SirenSound", E, 0.8f));
    c.push_back(Entry("SwitchCollideSound", E, 1.0f));
    c.push_back(Entry("TileCollideSound", E, 0.7f));
    c.push_back(Entry("WalkingSound", E, 0.7f));
    c.push_back(Entry("OhNoSound", E, 1.0f));
    c.push_back(Entry("SneezeSound", E, 1.0f));
    c.push_back(Entry("BallSound", E, 0.8f));
    c.push_back(Entry("BoxHitSound", E, 0.8f));
    c.push_back(Entry("BoxHitSound2", E, 0.8f, false, 0.9f));
    c.push_back(Entry("BoxWreckSound", E, 1.0f));
    c.push_back(Entry("MetalHitSound", E, 0.8f));
    c.push_back(Entry("RopeCutSound", E, 0.9f));
    c.push_back(Entry("SpringSound", E, 0.9f));
    c.push_back(Entry("ElevatorSound", E, 0.8f));
    c.push_back(Entry("LockerOpenSound", E, 0.9f));
    c.push_back(Entry("LockerCloseSound", E, 0.9f));
    c.push_back(Entry("ExplosionSound", E, 1.0f));
    c.push_back(Entry("VirusAppearSound", E, 0.9f));
    c.push_back(Entry("VirusSoundLoop", E, 0.6f, true));
    c.push_back(Entry("ForkLiftingSound", E, 0.8f));
    return c;
}

} // namespace mz
