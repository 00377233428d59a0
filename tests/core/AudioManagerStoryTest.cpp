// The story watched to its end, as a player sees it, heard through the audio manager: the effects
// its script asks for in every frame of a short window sound once each, and the story's theme
// gives way to the menu theme in the episode selection.
#include "FoundationFixture.h"
#include "platform/render/Screen.h"
#include "scenes/SceneList.h"

namespace mz::test {
namespace {

class AudioManagerStoryTest : public FoundationFixture {
protected:
    void SetUp() override {
        FoundationFixture::SetUp();
        Screen::width = 540;
        Screen::height = 960;
        Settings::SetString("Music", "on");
        Settings::SetString("Sound", "on");
        E().SetSceneList(GameSceneList());
    }

    int Requests(const std::string& name) const {
        int n = 0;
        for (const auto& e : events)
            n += e.value("event", "") == "sound" && e.value("op", "") == "play" && e.value("name", "") == name;
        return n;
    }
};

TEST_F(AudioManagerStoryTest, TheStorysEffectsSoundOnceAndItsThemeGivesWayToTheMenuTheme) {
    ASSERT_TRUE(E().LoadSceneNow("Story 1"));
    Frames(60 * 48);
    ASSERT_EQ(E().ActiveSceneName(), "EpisodeSelection");
    AudioManager* audio = AudioManager::instance.Get();
    ASSERT_NE(audio, nullptr);
    for (const char* name : {"ExplosionSound", "VirusAppearSound", "OhNoSound", "ForkLiftingSound", "SirenSound",
                             "VirusSoundLoop"}) {
        SCOPED_TRACE(name);
        const auto& source = static_cast<const NullAudioSource&>(*audio->Find(name)->source);
        EXPECT_GT(Requests(name), 1) << "the script asks in every frame of its window";
        EXPECT_EQ(source.playCount, 1) << "it started over, frame after frame";
    }
    EXPECT_TRUE(audio->IsPlaying("GameMusic"));
    EXPECT_FALSE(audio->IsPlaying("StoryMusic")) << "two themes at once";
}

} // namespace
} // namespace mz::test
