// Controls that lead to a scene not built yet show their lock and "COMING SOON" and never react,
// instead of a button that bounces back; the fourth floor shows its name and its lock; the
// episode-complete panel announces no episode that was open all along.
#include "FrontEndFixture.h"
#include "platform/storage/Settings.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "scenes/SceneList.h"
#include "ui/frontend/LockedUntilBuilt.h"

namespace mz::test {
namespace {

class ComingSoonTest : public FrontEndFixture {
protected:
    // The game's scene list with these scenes not built.
    void WithoutScenes(const std::vector<std::string>& names) {
        std::vector<SceneEntry> list = GameSceneList();
        for (SceneEntry& e : list)
            for (const std::string& n : names)
                if (e.name == n) e.builder = nullptr;
        E().SetSceneList(list);
    }
    // The lock shown in place of the control bound to this handler, or null.
    GameObject* LockOf(const std::string& handler) {
        for (GameObject* o : E().Objects()) {
            auto* lock = o->GetComponent<LockedUntilBuilt>();
            if (lock && lock->control && lock->control->handler == handler) return o;
        }
        return nullptr;
    }
};

TEST_F(ComingSoonTest, ALevelSelectionLocksWhatIsNotBuiltAndNothingElse) {
    SaveProgress([](DataManager&) {});
    WithoutScenes({"TutorialEP1", "EP1Level5"});
    Open("LevelSelectionEP1");
    Run({"frames 2"});
    for (const char* handler : {"Tutorial", "LoadLevel(5)"}) {
        SCOPED_TRACE(handler);
        GameObject* lock = LockOf(handler);
        ASSERT_NE(lock, nullptr);
        EXPECT_TRUE(lock->ActiveInHierarchy()) << "the lock shows";
        EXPECT_FALSE(Clickable(handler)) << "and the control is gone from under the finger";
    }
    EXPECT_EQ(Obj("ComingSoonText")->GetComponent<Text>()->text, "COMING SOON");
    for (const char* handler : {"LoadLevel(4)", "LoadLevel(6)", "LockerDirect"}) {
        SCOPED_TRACE(handler);
        EXPECT_TRUE(Clickable(handler));
        if (GameObject* lock = LockOf(handler)) {
            EXPECT_FALSE(lock->ActiveInHierarchy());
        }
    }
    // A tap on the lock does nothing at all.
    const Vec2 at = LockOf("Tutorial")->GetComponent<RectTransform>()->ScreenRect().Center();
    ClearEvents();
    Run({"tap " + std::to_string(at.x) + " " + std::to_string(at.y), "wait 1.2"});
    EXPECT_FALSE(SceneRequested("TutorialEP1"));
    EXPECT_EQ(SoundCount("play", "ButtonClickSound"), 0);
}

TEST_F(ComingSoonTest, TheFourthFloorShowsItsNameAndItsLock) {
    Settings::SetString("FingerTapEpisodeAppearance", "DisplayOnce");
    Open("EpisodeSelection");
    Run({"wait 1.3", "click ButtonClickDown", "wait 1.3", "click ButtonClickDown", "wait 1.3", "click ButtonClickDown", "wait 1.3"});
    ASSERT_TRUE(Shown("episode4"));
    GameObject* floor = Obj("episode4");
    EXPECT_NE(floor->FindChild("Card")->FindChild("CardTitle")->GetComponent<Text>()->text.find("4 · "), std::string::npos);
    GameObject* lock = LockOf("LoadTutorialEpisode4");
    ASSERT_NE(lock, nullptr);
    EXPECT_TRUE(lock->ActiveInHierarchy());
    EXPECT_FALSE(Clickable("LoadTutorialEpisode4"));
    for (int floorWithGame = 1; floorWithGame <= 3; ++floorWithGame)
        EXPECT_FALSE(LockOf("LoadTutorialEpisode" + std::to_string(floorWithGame))->ActiveSelf()) << floorWithGame;
}

TEST_F(ComingSoonTest, TheEpisodeCompletePanelAnnouncesNoEpisodeThatWasAlreadyOpen) {
    for (int episode = 1; episode <= 3; ++episode) {
        SCOPED_TRACE(episode);
        Open("LevelSelectionEP" + std::to_string(episode));
        const std::string text = Obj("CongratsText")->GetComponent<Text>()->text;
        EXPECT_EQ(text.find("is open"), std::string::npos) << text;
        EXPECT_NE(text.find("locker"), std::string::npos) << text;
    }
}

} // namespace
} // namespace mz::test
