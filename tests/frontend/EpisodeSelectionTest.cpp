// The episode selection: the info panel on the first visit, the elevator's trips, the episode
// buttons' first and later use, the back key, and the swipe paging of the info pages.
#include "FrontEndFixture.h"
#include "platform/render/Screen.h"
#include "platform/storage/Settings.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/frontend/EpisodeManager.h"
#include "ui/frontend/SwipeMenu.h"

namespace mz::test {
namespace {

// Plays the episode selection scene as a user would and checks what shows, what is stored and
// which scene follows. SetUp writes a save with one episode and one level unlocked and turns both
// switches on. It leaves FingerTapEpisodeAppearance unset, so the info panel opens by itself
// unless a test stores that key before Open. The helpers look objects up by name on every call, so
// Open has to come first, and a missing object throws.
class EpisodeSelectionTest : public FrontEndFixture {
protected:
    void SetUp() override {
        FrontEndFixture::SetUp();
        // Comes after the fixture's SetUp, which sets the data folder this save goes to. The empty
        // change keeps the defaults of one episode and one level.
        SaveProgress([](DataManager&) {});
        Settings::SetString("Music", "on");
        Settings::SetString("Sound", "on");
    }
    EpisodeManager* Manager() { return Comp<EpisodeManager>("EpisodeManager"); }
    std::string FloorText() { return Comp<Text>("elevatorText")->text; }
    // The floor panels shown, as a string of four 0/1 flags.
    std::string Panels() {
        std::string s;
        // With floor three alone on show this gives "0010". A panel under a hidden parent counts
        // as 0, because Shown looks at the whole hierarchy.
        for (int i = 1; i <= 4; ++i) s += Shown("episode" + std::to_string(i)) ? '1' : '0';
        return s;
    }
};

TEST_F(EpisodeSelectionTest, FirstVisitOpensTheInfoPanelOnceAndTheElevatorArrivesAtFloorOne) {
    Open("EpisodeSelection");
    EXPECT_TRUE(Shown("infoUI"));
    // The key is already stored while the panel is still open, so closing the panel is not what
    // marks the visit.
    EXPECT_EQ(Settings::GetString("FingerTapEpisodeAppearance"), "DisplayOnce");
    EXPECT_EQ(FloorText(), "1");
    EXPECT_TRUE(Shown("elevatorDoor"));
    EXPECT_EQ(Panels(), "0000");
    EXPECT_FALSE(Comp<Button>("elevatorButtonUp")->interactable);
    EXPECT_FALSE(Comp<Button>("elevatorButtonDown")->interactable);
    Click("CloseInfoUI");
    // The two waits bracket the arrival: the door is still there after 1.1 s and gone 0.15 s
    // later.
    Run({"wait 1.1"});
    EXPECT_TRUE(Shown("elevatorDoor"));
    Run({"wait 0.15"});
    EXPECT_FALSE(Shown("elevatorDoor"));
    EXPECT_EQ(Panels(), "1000");
    EXPECT_FALSE(Comp<Button>("elevatorButtonUp")->interactable);
    EXPECT_TRUE(Comp<Button>("elevatorButtonDown")->interactable);
    // The save has one episode unlocked, yet three buttons are usable, so the unlock count does
    // not hold them back.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Manager()->EPButtons[i]->interactable, i < 3) << i;
        EXPECT_EQ(Manager()->EPTexts[i]->text, i < 3 ? "PLAY" : "") << i;
    }

    // Opening again rebuilds the scene but keeps the settings, so the stored key now holds the
    // panel back.
    Open("EpisodeSelection");
    EXPECT_FALSE(Shown("infoUI")) << "a second visit does not open it";
    Click("InfoButton");
    EXPECT_TRUE(Shown("infoUI"));
}

TEST_F(EpisodeSelectionTest, TheElevatorTravelsDownToFloorFourAndBackUp) {
    Settings::SetString("FingerTapEpisodeAppearance", "DisplayOnce");
    Open("EpisodeSelection");
    Run({"wait 1.3"});
    // Sounds played while the scene opened are subtracted below, so the count covers the three
    // trips down.
    int sounds = SoundCount("play", "ElevatorSound");
    for (int floor = 2; floor <= 4; ++floor) {
        Click("ButtonClickDown");
        EXPECT_EQ(FloorText(), std::to_string(floor));
        EXPECT_EQ(Panels(), "0000") << "no floor shows while travelling";
        // Both directions are blocked during a trip, so a second click cannot start another one
        // before the floor is reached.
        EXPECT_FALSE(Clickable("ButtonClickUp"));
        EXPECT_FALSE(Clickable("ButtonClickDown"));
        Run({"wait 1.25"});
        // For floor 3 this builds "00" + "1" + "0", which is "0010".
        EXPECT_EQ(Panels(), std::string(floor - 1, '0') + "1" + std::string(4 - floor, '0'));
    }
    EXPECT_EQ(SoundCount("play", "ElevatorSound") - sounds, 3);
    EXPECT_FALSE(Comp<Button>("elevatorButtonDown")->interactable) << "floor 4 is the last";
    EXPECT_TRUE(Comp<Button>("elevatorButtonUp")->interactable);
    EXPECT_FALSE(Clickable("LoadTutorialEpisode4")) << "the fourth episode is a disabled button";
    EXPECT_EQ(Manager()->EPTexts[3]->text, "");
    Click("ButtonClickUp");
    Run({"wait 1.25"});
    EXPECT_EQ(FloorText(), "3");
    EXPECT_EQ(Panels(), "0010");
}

TEST_F(EpisodeSelectionTest, AnEpisodeButtonLeadsToTheTutorialFirstAndToTheLevelSelectionAfterwards) {
    Settings::SetString("FingerTapEpisodeAppearance", "DisplayOnce");
    for (int episode = 1; episode <= 3; ++episode) {
        SCOPED_TRACE(episode);
        const std::string ep = std::to_string(episode);
        Open("EpisodeSelection");
        Run({"wait 1.3"});
        // A fresh scene starts at floor one, so episode 3 needs two trips down before its button
        // can be clicked.
        for (int floor = 1; floor < episode; ++floor) Run({"click ButtonClickDown", "wait 1.3"});
        // Dropped after the ride, so the single click sound expected below belongs to the episode
        // button.
        ClearEvents();
        Click("LoadTutorialEpisode" + ep);
        EXPECT_EQ(SoundCount("play", "ButtonClickSound"), 1);
        Run({"wait 1.1"});
        // Holds whether the tutorial loads or is reported unavailable, since SceneRequested
        // accepts both events.
        EXPECT_TRUE(SceneRequested("TutorialEP" + ep));
        EXPECT_EQ(Settings::GetString("TutorialEpisode" + ep), "Done");
        if (SceneName() == "EpisodeSelection") {
            // The tutorial is not built yet: the screen stays usable.
            EXPECT_TRUE(Shown("transitionEffect"));
            EXPECT_FALSE(Shown("transitionExitEffect"));
        }

        // The "Done" key survives the reopening and sends the same button to the level selection.
        // That scene must really become active, so its name is compared this time.
        Open("EpisodeSelection");
        Run({"wait 1.3"});
        for (int floor = 1; floor < episode; ++floor) Run({"click ButtonClickDown", "wait 1.3"});
        Click("LoadTutorialEpisode" + ep);
        Run({"wait 1.1"});
        EXPECT_EQ(SceneName(), "LevelSelectionEP" + ep);
    }
}

TEST_F(EpisodeSelectionTest, BackKeyAndButtonsLeaveAfterASecond) {
    struct Case {
        const char* action;
        const char* scene;
    };
    Settings::SetString("FingerTapEpisodeAppearance", "DisplayOnce");
    for (Case c : {Case{"key back", "MainMenu"}, Case{"click BackButton", "MainMenu"}, Case{"click Story", "Story 1"},
                   Case{"click Locker", "Locker"}}) {
        SCOPED_TRACE(c.action);
        Open("EpisodeSelection");
        // 0.9 s and then 0.2 s more put the change of scene between 0.9 and 1.1 s after the
        // action.
        Run({c.action, "wait 0.9"});
        EXPECT_EQ(SceneName(), "EpisodeSelection");
        Run({"wait 0.2"});
        EXPECT_EQ(SceneName(), c.scene);
    }
}

TEST_F(EpisodeSelectionTest, InfoPagesTurnOnlyOnALongEnoughSwipeAndStayInRange) {
    // The first visit key is not stored, so the info panel with its pages is already open.
    Open("EpisodeSelection");
    auto* swipe = Comp<SwipeMenu>("InfoPages");
    // Taken on page one as the reference: page 3 is expected 1080 pixels to the left of it.
    const Vec2 rest = swipe->PanelLocation();
    struct Step {
        float fraction; // of the screen width, positive towards the next page
        int page;
    };
    // Traced from page 1: 0.19 is too short, -0.3 has no earlier page, 0.2 is just enough for page
    // 2, 0.5 reaches page 3, another 0.5 finds no later page, and -0.25 goes back to 2.
    const Step steps[] = {{0.19f, 1}, {-0.3f, 1}, {0.2f, 2}, {0.5f, 3}, {0.5f, 3}, {-0.25f, 2}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.fraction);
        float dx = s.fraction * 540.0f;
        // A positive fraction drags to the left: 0.5 gives dx 270, so the finger goes from x 300
        // to 30. The wait lets the page settle before its position is read.
        Run({"drag 300 500 " + std::to_string(300.0f - dx) + " 500 0.2", "wait 0.6"});
        EXPECT_EQ(swipe->CurrentPage(), s.page);
        EXPECT_NEAR(swipe->PanelLocation().x, rest.x - 540.0f * static_cast<float>(s.page - 1), 0.01f);
        auto* rect = Obj("InfoPages")->GetComponent<RectTransform>();
        EXPECT_NEAR(rect->ScreenPosition().x, swipe->PanelLocation().x, 0.01f) << "settled on its page";
    }
}

TEST_F(EpisodeSelectionTest, InfoPagesStillTurnOneScreenWidthAfterTheWindowChangesSize) {
    Open("EpisodeSelection");
    auto* swipe = Comp<SwipeMenu>("InfoPages");
    auto* rect = Obj("InfoPages")->GetComponent<RectTransform>();
    // Resized after the scene was built, so a page width remembered from the 540 pixel start would
    // fail the last check.
    Screen::width = 720;
    Screen::height = 1280;
    Run({"frames 1"});
    // Read after a frame at the new size, otherwise the reference could still belong to the old
    // layout.
    const float rest = rect->ScreenPosition().x;
    // 300 of 720 pixels is about 0.42 of the width, well past what a page turn needs.
    Run({"drag 500 600 200 600 0.2", "wait 0.6"});
    EXPECT_EQ(swipe->CurrentPage(), 2);
    EXPECT_NEAR(rect->ScreenPosition().x, rest - 720.0f, 0.5f) << "settled one new screen width on";
}

} // namespace
} // namespace mz::test
