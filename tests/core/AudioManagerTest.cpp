// The audio manager: its catalogue, the five operations, the not-found warning, the single
// manager across scene loads, and the callers' switches.
#include <set>

#include "FoundationFixture.h"
#include "core/SoundSwitch.h"

namespace mz::test {
namespace {

class AudioManagerTest : public FoundationFixture {
protected:
    NullAudioSource& Source(AudioManager* a, const std::string& name) {
        Sound* s = a->Find(name);
        EXPECT_TRUE(s && s->source) << name;
        return static_cast<NullAudioSource&>(*s->source);
    }
};

TEST_F(AudioManagerTest, CatalogueHoldsEveryNameOnceAndMusicLoops) {
    const std::set<std::string> music = {"GameMusic", "LevelMusic1", "LevelMusic2", "StoryMusic"};
    const std::vector<std::string> effects = {
        "ButtonClickSound", "SuccessSound", "GameOverSound", "SirenSound", "SwitchCollideSound", "TileCollideSound",
        "WalkingSound", "OhNoSound", "SneezeSound", "BallSound", "BoxHitSound", "BoxHitSound2", "BoxWreckSound",
        "MetalHitSound", "RopeCutSound", "SpringSound", "ElevatorSound", "LockerOpenSound", "LockerCloseSound",
        "ExplosionSound", "VirusAppearSound", "VirusSoundLoop", "ForkLiftingSound"};
    auto catalogue = DefaultSoundCatalogue();
    ASSERT_EQ(catalogue.size(), 27u);
    std::set<std::string> names;
    for (const Sound& s : catalogue) {
        names.insert(s.name);
        EXPECT_EQ(s.kind == SoundKind::Music, music.count(s.name) == 1) << s.name;
        if (s.kind == SoundKind::Music) {
            EXPECT_TRUE(s.loop) << s.name;
        }
        EXPECT_GT(s.volume, 0.0f);
        EXPECT_LE(s.volume, 1.0f);
    }
    EXPECT_EQ(names.size(), 27u);
    for (const auto& e : effects) EXPECT_EQ(names.count(e), 1u) << e;
}

TEST_F(AudioManagerTest, SourcesTakeTheEntrySettingsOnWaking) {
    auto* a = MakeAudioManager();
    ASSERT_EQ(AudioManager::instance.Get(), a);
    for (const Sound& s : a->sounds) {
        auto& src = static_cast<const NullAudioSource&>(*s.source);
        EXPECT_EQ(src.clip.name, s.name);
        EXPECT_TRUE(src.clip.valid);
        EXPECT_EQ(src.volume, s.volume);
        EXPECT_EQ(src.pitch, s.pitch);
        EXPECT_EQ(src.loop, s.loop);
        EXPECT_FALSE(src.IsPlaying());
    }
}

// Playing a theme has the device prepare the one the game usually asks for next; an effect
// prepares nothing.
TEST_F(AudioManagerTest, PlayingAThemePreparesTheOneThatFollows) {
    auto* a = MakeAudioManager();
    auto& backend = dynamic_cast<NullAudioBackend&>(AudioBackend::Current());
    const std::pair<const char*, const char*> follows[] = {
        {"GameMusic", "LevelMusic1"}, {"LevelMusic1", "LevelMusic2"}, {"LevelMusic2", "LevelMusic1"}, {"StoryMusic", "GameMusic"}};
    for (const auto& [theme, next] : follows) {
        SCOPED_TRACE(theme);
        backend.prepared.clear();
        a->Play(theme);
        EXPECT_EQ(backend.prepared, std::vector<std::string>{next});
    }
    backend.prepared.clear();
    a->Play("ButtonClickSound");
    EXPECT_TRUE(backend.prepared.empty());
}

TEST_F(AudioManagerTest, PlayRestartsAndStopSilences) {
    auto* a = MakeAudioManager();
    a->Play("SirenSound");
    Frames(12); // 0.2 s: past the guard against stutter
    a->Play("SirenSound");
    EXPECT_EQ(Source(a, "SirenSound").playCount, 2) << "a second start begins the clip again";
    EXPECT_TRUE(a->IsPlaying("SirenSound"));
    a->StopPlaying("SirenSound");
    EXPECT_FALSE(a->IsPlaying("SirenSound"));

    // The first entry with the name is the one used.
    Sound extra;
    extra.name = "SirenSound";
    a->sounds.push_back(std::move(extra));
    a->Play("SirenSound");
    EXPECT_NE(a->Find("SirenSound"), &a->sounds.back());
    EXPECT_EQ(Source(a, "SirenSound").playCount, 3);
}

// A story or level asks for an effect in every frame of a short window: it sounds once and plays
// on, while the trace still shows every request.
TEST_F(AudioManagerTest, AnEffectAskedForAgainSoonAfterItsStartGoesOn) {
    auto* a = MakeAudioManager();
    for (const char* name : {"ExplosionSound", "WalkingSound", "SirenSound", "VirusSoundLoop"}) {
        SCOPED_TRACE(name);
        events.clear();
        for (int frame = 0; frame < 6; ++frame) { // a 0.1 s window at 60 frames a second
            a->Play(name);
            Frames(1);
        }
        EXPECT_EQ(Source(a, name).playCount, 1) << "restarted inside the window";
        EXPECT_EQ(Events("sound").size(), 6u) << "every call is still traced";
        Frames(3); // 0.15 s after the first start the guard is over
        a->Play(name);
        EXPECT_EQ(Source(a, name).playCount, 2);
        a->StopPlaying(name);
    }
    // A stopped effect starts at once, however recently it began.
    a->Play("OhNoSound");
    a->StopPlaying("OhNoSound");
    a->Play("OhNoSound");
    EXPECT_EQ(Source(a, "OhNoSound").playCount, 2);
    EXPECT_TRUE(a->IsPlaying("OhNoSound"));
    // A theme asked for twice starts over, as a music switch turned on expects.
    a->Play("LevelMusic1");
    a->Play("LevelMusic1");
    EXPECT_EQ(Source(a, "LevelMusic1").playCount, 2);
}

TEST_F(AudioManagerTest, StartingAThemeStopsEveryOtherTheme) {
    auto* a = MakeAudioManager();
    a->Play("StoryMusic");
    a->Play("ExplosionSound");
    a->Play("GameMusic"); // a story watched to its end, then the episode selection
    EXPECT_TRUE(a->IsPlaying("GameMusic"));
    EXPECT_FALSE(a->IsPlaying("StoryMusic"));
    EXPECT_TRUE(a->IsPlaying("ExplosionSound")) << "effects are not themes";

    // A paused theme does not come back when everything resumes.
    a->PauseAll();
    a->Play("LevelMusic1");
    a->UnPauseAll();
    EXPECT_TRUE(a->IsPlaying("LevelMusic1"));
    EXPECT_FALSE(a->IsPlaying("GameMusic"));
    EXPECT_FALSE(Source(a, "GameMusic").IsPaused());
    EXPECT_TRUE(a->IsPlaying("ExplosionSound"));

    // A level won while its siren wails: the level-complete theme ends the endless siren too.
    a->Play("SirenSound");
    a->Play("SuccessSound");
    a->Play("LevelMusic2");
    EXPECT_FALSE(a->IsPlaying("SirenSound"));
    EXPECT_TRUE(a->IsPlaying("SuccessSound"));

    for (const char* theme : {"LevelMusic2", "StoryMusic", "GameMusic", "LevelMusic1"}) {
        a->Play(theme);
        int themes = 0;
        for (const Sound& s : a->sounds) themes += s.kind == SoundKind::Music && s.source->IsPlaying();
        EXPECT_EQ(themes, 1) << theme;
        EXPECT_TRUE(a->IsPlaying(theme));
    }
}

TEST_F(AudioManagerTest, UnknownNamesAreLoggedAndChangeNothing) {
    auto* a = MakeAudioManager();
    a->Play("GameMusic");
    a->Play("gamemusic");
    EXPECT_TRUE(Logged(LogLevel::Warning, "Sound: gamemusic not found!"));
    a->StopPlaying("NoSuchSound");
    EXPECT_TRUE(Logged(LogLevel::Warning, "Sound: NoSuchSound not found!"));
    EXPECT_TRUE(a->IsPlaying("GameMusic"));
    int playing = 0;
    for (const Sound& s : a->sounds) playing += s.source->IsPlaying();
    EXPECT_EQ(playing, 1);
}

TEST_F(AudioManagerTest, UnPauseAllResumesOnlyWhatWasPaused) {
    auto* a = MakeAudioManager();
    a->Play("LevelMusic1");
    a->Play("WalkingSound");
    a->Play("SneezeSound");
    a->StopPlaying("SneezeSound");
    a->PauseAll();
    EXPECT_FALSE(a->IsPlaying("LevelMusic1"));
    EXPECT_TRUE(Source(a, "WalkingSound").IsPaused());
    a->UnPauseAll();
    EXPECT_TRUE(a->IsPlaying("LevelMusic1"));
    EXPECT_TRUE(a->IsPlaying("WalkingSound"));
    EXPECT_EQ(Source(a, "WalkingSound").playCount, 1) << "resumed where it stood, not restarted";
    EXPECT_FALSE(a->IsPlaying("SneezeSound")) << "a stopped sound stays silent";
    EXPECT_FALSE(a->IsPlaying("GameMusic"));

    a->StopPlayingAll();
    for (const Sound& s : a->sounds) EXPECT_FALSE(s.source->IsPlaying() || s.source->IsPaused()) << s.name;
}

TEST_F(AudioManagerTest, EveryCallIsTraced) {
    auto* a = MakeAudioManager();
    a->Play("BallSound");
    a->StopPlaying("BallSound");
    a->PauseAll();
    a->UnPauseAll();
    a->StopPlayingAll();
    a->Play("Missing");
    auto sounds = Events("sound");
    ASSERT_EQ(sounds.size(), 6u);
    const std::vector<std::string> ops = {"play", "stop", "pause_all", "unpause_all", "stop_all", "play"};
    for (std::size_t i = 0; i < ops.size(); ++i) EXPECT_EQ(sounds[i]["op"], ops[i]);
    EXPECT_EQ(sounds[0]["name"], "BallSound");
    EXPECT_FALSE(sounds[2].contains("name"));
    EXPECT_EQ(sounds[5]["name"], "Missing");
}

// A siren or bubbling loop goes on until it is stopped: one its scene left sounding (the story
// skipped in the middle of the alarm) stops when the next scene is there. One-shots and themes
// play on across the load, and a loop the new scene starts at once is its own.
TEST_F(AudioManagerTest, ALoopingEffectEndsWithTheSceneThatStartedIt) {
    E().SetSceneList({
        {"Story 2", [](Engine& e) { e.CreateObject("AudioManager")->AddComponent<AudioManager>(); }},
        {"EpisodeSelection", [](Engine& e) { e.CreateObject("Lift"); }},
    });
    ASSERT_TRUE(E().LoadSceneNow("Story 2"));
    AudioManager* a = AudioManager::instance.Get();
    ASSERT_NE(a, nullptr);
    a->Play("StoryMusic");
    a->Play("SirenSound");
    a->Play("VirusSoundLoop");
    a->Play("ForkLiftingSound");
    Frames(2);
    EXPECT_TRUE(a->IsPlaying("SirenSound")) << "still the scene that started it";
    a->PauseAll();
    E().LoadScene("EpisodeSelection");
    Frames(1);
    a->Play("VirusSoundLoop"); // started by the new scene
    Frames(2);
    EXPECT_FALSE(a->IsPlaying("SirenSound"));
    EXPECT_FALSE(Source(a, "SirenSound").IsPaused()) << "a paused loop does not come back either";
    EXPECT_TRUE(Source(a, "ForkLiftingSound").IsPaused());
    EXPECT_TRUE(Source(a, "StoryMusic").IsPaused());
    a->UnPauseAll();
    EXPECT_TRUE(a->IsPlaying("VirusSoundLoop"));
    EXPECT_TRUE(a->IsPlaying("StoryMusic"));
    EXPECT_TRUE(a->IsPlaying("ForkLiftingSound"));
}

TEST_F(AudioManagerTest, FirstManagerKeepsPlayingAcrossSceneLoads) {
    E().SetSceneList({
        {"MainMenu", [](Engine& e) { e.CreateObject("AudioManager")->AddComponent<AudioManager>(); }},
        {"Level", [](Engine& e) { e.CreateObject("Board"); }},
    });
    ASSERT_TRUE(E().LoadSceneNow("MainMenu"));
    Ref<AudioManager> first = AudioManager::instance;
    ASSERT_TRUE(first);
    first->Play("GameMusic");
    for (const char* scene : {"Level", "MainMenu"}) {
        E().LoadScene(scene);
        Frames(2);
        EXPECT_EQ(AudioManager::instance.Get(), first.Get()) << scene;
        EXPECT_TRUE(first->IsPlaying("GameMusic")) << scene;
    }
    int managers = 0;
    for (GameObject* o : E().Objects()) managers += o->GetComponent<AudioManager>() != nullptr;
    EXPECT_EQ(managers, 1);
}

TEST_F(AudioManagerTest, SwitchesGateStartsNotStops) {
    auto* a = MakeAudioManager();
    EXPECT_FALSE(SoundSwitch::MusicOn()) << "never written reads as off";
    EXPECT_FALSE(SoundSwitch::PlayMusic("GameMusic"));
    Settings::SetString("Music", "on");
    Settings::SetString("Sound", "on");
    EXPECT_TRUE(SoundSwitch::PlayMusic("LevelMusic1"));
    EXPECT_TRUE(SoundSwitch::PlayEffect("SirenSound"));

    // The music switch turned off in a pause menu: everything stops, effects still start later.
    Settings::SetString("Music", "off");
    a->StopPlayingAll();
    EXPECT_FALSE(a->IsPlaying("SirenSound"));
    EXPECT_FALSE(SoundSwitch::PlayMusic("LevelMusic1"));
    EXPECT_TRUE(SoundSwitch::PlayEffect("BallSound"));
    EXPECT_FALSE(a->IsPlaying("LevelMusic1"));
    EXPECT_TRUE(a->IsPlaying("BallSound"));

    Settings::SetString("Sound", "off");
    EXPECT_FALSE(SoundSwitch::PlayEffect("BallSound"));
    EXPECT_EQ(Source(a, "BallSound").playCount, 1);
}

} // namespace
} // namespace mz::test
