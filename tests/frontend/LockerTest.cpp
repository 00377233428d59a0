// The locker: items by their keys, the first visit's hint, the first opening's info panel, the
// info texts by what the locker holds, the finger hint and the way back.
#include "FrontEndFixture.h"
#include "platform/storage/Settings.h"

namespace mz::test {
namespace {

// Opens the locker on chosen settings and checks items, door, hints and info texts. An item counts
// as earned when its key holds "Display". Two further keys remember that the first visit's hint
// and the first opening's explanation have been given, and tests store them beforehand to skip
// those steps. SetUp turns the sound on because several checks count sounds.
class LockerTest : public FrontEndFixture {
protected:
    void SetUp() override {
        FrontEndFixture::SetUp();
        SaveProgress([](DataManager&) {});
        Settings::SetString("Sound", "on");
    }
    // Which of the three info texts show: empty, not empty, complete.
    std::string InfoTexts() {
        // Each text keeps its place, so "-N-" means that only the not-empty text shows. Texts
        // inside a closed panel read as "---".
        return std::string(Shown("emptyLockerText") ? "E" : "-") + (Shown("lockerNotEmptyText") ? "N" : "-") +
               (Shown("completePPEText") ? "C" : "-");
    }
};

TEST_F(LockerTest, FirstVisitPointsAtTheLockerAndTheFirstOpeningExplainsItOnce) {
    Open("Locker");
    EXPECT_TRUE(Shown("infoUI"));
    EXPECT_TRUE(Shown("fingerTap"));
    EXPECT_TRUE(Shown("tapText"));
    EXPECT_EQ(Settings::GetString("FingerTapLockerAppearance"), "DisplayOnce");
    // The panel is closed first, so finding it open after OpenLocker proves that the opening
    // itself brought it back.
    Click("closeInfoUI");
    Click("OpenLocker");
    EXPECT_EQ(SoundCount("play", "LockerOpenSound"), 1);
    EXPECT_FALSE(Shown("lockerDoor"));
    EXPECT_FALSE(Shown("lockerButtonOpen"));
    EXPECT_TRUE(Shown("lockerButtonClose"));
    EXPECT_FALSE(Shown("fingerTap"));
    EXPECT_FALSE(Shown("tapText"));
    EXPECT_TRUE(Shown("infoUI"));
    EXPECT_EQ(InfoTexts(), "E--");
    EXPECT_EQ(Settings::GetString("EmptyLockerAppearance"), "DisplayOnce");

    Click("CloseLocker");
    EXPECT_EQ(SoundCount("play", "LockerCloseSound"), 1);
    EXPECT_TRUE(Shown("lockerDoor"));
    // EmptyLockerAppearance was stored by the first opening, which is why this one must leave the
    // panel closed.
    Click("OpenLocker");
    EXPECT_FALSE(Shown("infoUI")) << "the second opening stays quiet";
    EXPECT_EQ(InfoTexts(), "---");

    Open("Locker");
    EXPECT_FALSE(Shown("infoUI")) << "the hint comes on the first visit only";
    EXPECT_FALSE(Shown("fingerTap"));
}

TEST_F(LockerTest, EarnedItemsReplaceTheirOutlinesAndTheInfoTextFollowsThem) {
    struct Case {
        std::vector<std::string> earned;
        const char* texts;
    };
    // Three of the four items still give the not-empty text; the complete text needs CoverAllSuit
    // as well.
    const Case cases[] = {{{}, "E--"},
                          {{"HandSanitizer"}, "-N-"},
                          {{"HandSanitizer", "FaceMask", "FaceShield"}, "-N-"},
                          {{"HandSanitizer", "FaceMask", "FaceShield", "CoverAllSuit"}, "--C"}};
    const std::pair<const char*, const char*> items[] = {{"HandSanitizer", "handSanitizer"},
                                                         {"FaceMask", "faceMask"},
                                                         {"FaceShield", "faceShield"},
                                                         {"CoverAllSuit", "coverAllSuit"}};
    for (const Case& c : cases) {
        // Two cases expect "-N-", so the number of items tells them apart: "-N-1" and "-N-3".
        SCOPED_TRACE(c.texts + std::to_string(c.earned.size()));
        // Settings outlive the reopening, so the items of the previous case are taken back first.
        for (const auto& [key, item] : items) Settings::SetString(key, "");
        for (const std::string& key : c.earned) Settings::SetString(key, "Display");
        // Without this the first visit would open the info panel by itself, and the click on
        // InfoButton would prove nothing.
        Settings::SetString("FingerTapLockerAppearance", "DisplayOnce");
        Open("Locker");
        for (const auto& [key, item] : items) {
            bool earned = std::find(c.earned.begin(), c.earned.end(), key) != c.earned.end();
            // "handSanitizer" becomes "dottedHandSanitizer": the first letter is raised and the
            // rest is appended from the second character on.
            std::string outline = std::string("dotted") + static_cast<char>(std::toupper(item[0])) + (item + 1);
            EXPECT_EQ(Shown(item), earned) << item;
            // Looks at the outline's own flag, so a hidden parent makes no difference here.
            EXPECT_EQ(Obj(outline)->ActiveSelf(), !earned) << outline;
        }
        Click("InfoButton");
        EXPECT_TRUE(Shown("infoUI"));
        EXPECT_EQ(InfoTexts(), c.texts);
    }
}

TEST_F(LockerTest, TheInfoButtonShowsTheFingerOnlyWhileTheLockerIsClosed) {
    Settings::SetString("FingerTapLockerAppearance", "DisplayOnce");
    // Marks the explanation as given, so the opening below stays quiet although this locker now
    // holds an item.
    Settings::SetString("EmptyLockerAppearance", "DisplayOnce");
    Settings::SetString("FaceShield", "Display");
    Open("Locker");
    Click("InfoButton");
    EXPECT_TRUE(Shown("fingerTap"));
    EXPECT_TRUE(Shown("tapText"));
    Click("closeInfoUI");
    Click("OpenLocker");
    EXPECT_FALSE(Shown("infoUI")) << "already explained on an earlier, empty opening";
    // The same button as before, but with the door open: the text still appears while the finger
    // and its label stay away.
    Click("InfoButton");
    EXPECT_FALSE(Shown("fingerTap"));
    EXPECT_FALSE(Shown("tapText"));
    EXPECT_EQ(InfoTexts(), "-N-");
}

TEST_F(LockerTest, BackLeavesForTheEpisodeSelectionAfterASecond) {
    for (const char* action : {"key back", "click BackButton"}) {
        SCOPED_TRACE(action);
        Open("Locker");
        // Leaves out the sounds of opening and of the previous pass, so exactly one click is
        // counted per way back.
        ClearEvents();
        Run({action, "wait 0.9"});
        EXPECT_EQ(SceneName(), "Locker");
        EXPECT_EQ(SoundCount("play", "ButtonClickSound"), 1);
        Run({"wait 0.2"});
        EXPECT_EQ(SceneName(), "EpisodeSelection");
    }
}

} // namespace
} // namespace mz::test
