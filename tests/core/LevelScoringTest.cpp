// Scoring a won level: whole seconds, the star table, best scores, the progress counter and the
// save, for each episode's record fields.
#include <map>

#include "FoundationFixture.h"
#include "core/LevelScoring.h"
#include "core/SaveSystem.h"

namespace mz::test {
namespace {

// Records what the level-complete panel would show.
struct FakeScoreView : ScoreView {
    std::string scoreText;
    std::string bestText = "untouched";
    std::array<int, 3> full{-1, -1, -1}; // -1: never set
    std::array<int, 3> shown{-1, -1, -1};
    int starCalls = 0;

    void ShowScore(float s) override { scoreText = LevelScoring::ScoreText(s); }
    void ShowBestScore(float b) override { bestText = LevelScoring::ScoreText(b); }
    void SetStar(int i, bool f) override {
        full[i] = f;
        ++starCalls;
    }
    void ShowStar(int i, bool s) override { shown[i] = s; }
    int StarImageCount() const override { return 3; }
    // Compares with 1 instead of testing for non-zero, because a slot that was never set holds -1
    // and would otherwise count as a full star.
    int FullStars() const { return (full[0] == 1) + (full[1] == 1) + (full[2] == 1); }
};

// A half goes to the even neighbour, so 2.5 gives 2 but 3.5 gives 4. Rounding halves up would turn
// 2.5 into 3 and could lift a score over a star bound.
TEST(WholeSecondsTest, NearestWithHalvesToEven) {
    const std::vector<std::pair<float, float>> cases = {
        {2.5f, 2.0f}, {3.5f, 4.0f}, {0.5f, 0.0f}, {1.5f, 2.0f}, {20.6f, 21.0f},
        {20.4f, 20.0f}, {29.99f, 30.0f}, {12.0f, 12.0f}, {0.49f, 0.0f},
    };
    for (auto [in, out] : cases) EXPECT_EQ(WholeSeconds(in), out) << in;
}

// The rows test both sides of each bound. For a budget of 15, 11 is the lowest score with three
// stars and 10 gives two; 6 still gives two and 5 gives one. An empty result means no rating,
// which differs from zero stars: it comes from a score of 0 and from a budget without a row, such
// as 25.
TEST(StarTableTest, BoundsOfEveryRow) {
    struct Case {
        int budget;
        float score;
        std::optional<int> stars;
    };
    const std::vector<Case> cases = {
        {15, 15, 3}, {15, 11, 3}, {15, 10, 2}, {15, 6, 2}, {15, 5, 1}, {15, 1, 1}, {15, 0, std::nullopt},
        {20, 20, 3}, {20, 13, 3}, {20, 12, 2}, {20, 7, 2}, {20, 6, 1}, {20, 1, 1},
        {30, 30, 3}, {30, 21, 3}, {30, 20, 2}, {30, 11, 2}, {30, 10, 1}, {30, 1, 1},
        {45, 45, 3}, {45, 31, 3}, {45, 30, 2}, {45, 16, 2}, {45, 15, 1}, {45, 1, 1},
        {60, 60, 3}, {60, 41, 3}, {60, 40, 2}, {60, 21, 2}, {60, 20, 1}, {60, 1, 1}, {60, 0, std::nullopt},
        {25, 20, std::nullopt}, {0, 0, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(LevelScoring::StarsFor(c.budget, c.score), c.stars) << c.budget << "/" << c.score;
    EXPECT_FALSE(LevelScoring::InStarTable(25));
}

class LevelScoringTest : public FoundationFixture {
protected:
    // The base set-up must run first, because it prepares the engine in which the holder's object
    // is created.
    void SetUp() override {
        FoundationFixture::SetUp();
        holder = MakeHolder();
    }
    DataManager* holder = nullptr;
};

TEST_F(LevelScoringTest, WinsAreScoredAsTheTableSays) {
    struct Case {
        const char* what;
        float budget;       // countdown start, seconds
        float left;         // countdown at the win, seconds
        float bestBefore;
        int starsBefore;
        float best;         // stored afterwards
        int stars;          // stored afterwards
        const char* scoreText;
        const char* bestText; // "untouched" when the best score label was not rewritten after the start
    };
    // In the first row 20.6 s becomes 21, the lowest three-star score for 30; 20.4 s becomes 20
    // and earns two. A worse replay, 8 against a best of 25, keeps the best but overwrites three
    // stars with one. The budget of 25 has no row, so the best rises to 20 while the two stored
    // stars stay. The budget of 29.6 counts as 30, where 15 earns two stars.
    const std::vector<Case> cases = {
        {"budget 30, 20.6 s left", 30, 20.6f, 0, 0, 21, 3, "21", "21"},
        {"budget 30, 20.4 s left", 30, 20.4f, 0, 0, 20, 2, "20", "20"},
        {"budget 20, score 13", 20, 13, 0, 0, 13, 3, "13", "13"},
        {"budget 20, score 12", 20, 12, 0, 0, 12, 2, "12", "12"},
        {"budget 20, score 6", 20, 6, 0, 0, 6, 1, "6", "6"},
        {"budget 60, score 41", 60, 41, 0, 0, 41, 3, "41", "41"},
        {"budget 60, score 40", 60, 40, 0, 0, 40, 2, "40", "40"},
        {"budget 60, score 21", 60, 21, 0, 0, 21, 2, "21", "21"},
        {"budget 60, score 20", 60, 20, 0, 0, 20, 1, "20", "20"},
        {"score 0 in a fresh run", 15, 0.2f, 0, 0, 0, 0, "0", "0"},
        {"equal best keeps its text", 30, 25, 25, 1, 25, 3, "25", "25"},
        {"worse replay lowers the stars only", 30, 8, 25, 3, 25, 1, "8", "25"},
        {"budget not in the table", 25, 20, 0, 2, 20, 2, "20", "20"},
        {"budget 29.6 rounds into the table", 29.6f, 15, 0, 0, 15, 2, "15", "15"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Levels count from 1 and the arrays from 0, so level 5 is index 4. The cases share one
        // holder, so both fields are set anew for each.
        holder->EP1BestScores[4] = c.bestBefore;
        holder->EP1Stars[4] = c.starsBefore;
        LevelScoring scoring(1);
        FakeScoreView view;
        scoring.Begin(5, c.budget, &view);
        EXPECT_EQ(view.bestText, LevelScoring::ScoreText(c.bestBefore));
        // Begin has just shown the stored best. Putting the marker text back means that a later
        // change of the label can come from PassScore alone.
        view.bestText = "untouched";
        scoring.PassScore(5, c.left, &view);

        EXPECT_EQ(holder->EP1BestScores[4], c.best);
        EXPECT_EQ(holder->EP1Stars[4], c.stars);
        EXPECT_EQ(view.scoreText, c.scoreText);
        // The label is rewritten when the new best is strictly higher. With 25 against a stored 25
        // the marker must survive, whatever the row's own text says.
        EXPECT_EQ(view.bestText, c.best > c.bestBefore ? std::string(c.bestText) : std::string("untouched"));
        if (LevelScoring::InStarTable(scoring.scoreHolder)) {
            EXPECT_EQ(view.FullStars(), c.stars);
            EXPECT_EQ(view.shown, (std::array<int, 3>{1, 1, 1}));
        } else {
            EXPECT_EQ(view.starCalls, 0) << "the star images stay as the scene shows them";
        }
        // Every win is saved, with or without a star rating.
        EXPECT_EQ(SaveSystem::LoadDataManager(), GameData(*holder));
    }
}

TEST_F(LevelScoringTest, ProgressCounterMovesOnlyFromTheFrontier) {
    struct Case {
        int level, before, after;
    };
    // A win at or above the counter sets it to the level plus one, at most 18: level 9 with
    // counter 9 gives 10, and level 12 with counter 9 gives 13. Level 4 with counter 9 lies behind
    // the frontier and changes nothing. Levels 17 and 18 both end at 18.
    for (auto c : std::vector<Case>{{18, 18, 18}, {4, 9, 9}, {9, 9, 10}, {12, 9, 13}, {1, 0, 2}, {17, 17, 18}}) {
        holder->Ep1LevelsUnlocked = c.before;
        LevelScoring scoring(1);
        scoring.Begin(c.level, 30.0f, nullptr);
        scoring.PassScore(c.level, 10.0f, nullptr);
        EXPECT_EQ(holder->Ep1LevelsUnlocked, c.after) << "level " << c.level << " with counter " << c.before;
    }
}

TEST_F(LevelScoringTest, EachEpisodeWritesItsOwnFieldsAndSaves) {
    for (int episode = 1; episode <= 3; ++episode) {
        SCOPED_TRACE(episode);
        // The holder and the event list are shared by the three rounds. Without clearing them, the
        // fields of the episode before would break the comparison below and its save would be
        // counted again.
        holder->CopyFrom(GameData{});
        events.clear();
        LevelScoring scoring(episode);
        scoring.Begin(18, 45.0f, nullptr);
        // 37.2 s becomes 37, which earns three stars in the row for 45, where 31 is enough. Level
        // 18 is the last one, so the counter stops at 18 and the results go to index 17.
        scoring.PassScore(18, 37.2f, nullptr);

        const EpisodeRecord& r = scoring.Record();
        // The record holds pointers to members, which lets one piece of scoring code reach the
        // fields of whichever episode it was built for.
        EXPECT_EQ(holder->*r.progressCounter, 18);
        EXPECT_EQ((holder->*r.bestScores)[17], 37.0f);
        EXPECT_EQ((holder->*r.stars)[17], 3);
        GameData expected;
        // The commas join three assignments into one statement, so the condition governs them all.
        if (episode == 1) expected.Ep1LevelsUnlocked = 18, expected.EP1BestScores[17] = 37.0f, expected.EP1Stars[17] = 3;
        if (episode == 2) expected.Ep2LevelsUnlocked = 18, expected.EP2BestScores[17] = 37.0f, expected.EP2Stars[17] = 3;
        if (episode == 3) expected.Ep3LevelsUnlocked = 18, expected.EP3BestScores[17] = 37.0f, expected.EP3Stars[17] = 3;
        EXPECT_EQ(GameData(*holder), expected) << "no other episode's fields change";
        EXPECT_EQ(Events("save").size(), 1u);
        EXPECT_EQ(SaveSystem::LoadDataManager(), expected);
    }
}

TEST_F(LevelScoringTest, StarsOfARunStartAtZeroAndAreShownAgainstNumOfStars) {
    LevelScoring scoring(2);
    scoring.Begin(3, 15.0f, nullptr);
    scoring.PassScore(3, 12.0f, nullptr);
    EXPECT_EQ(scoring.yourStar, 3);
    // A new level run starts from zero stars; a score of 0 keeps that.
    scoring.Begin(3, 15.0f, nullptr);
    FakeScoreView view;
    // A score of 0 has no rating in the table, so the zero set by Begin is what gets stored,
    // replacing the three stars of the run before.
    scoring.PassScore(3, 0.0f, &view);
    EXPECT_EQ(holder->EP2Stars[2], 0);
    EXPECT_EQ(view.full, (std::array<int, 3>{0, 0, 0}));

    // The two numbers play different parts: numOfStars sets how many images are visible and
    // yourStar how many of them are full. With 2 and 1, the third image is hidden and the second
    // is visible but empty.
    scoring.numOfStars = 2;
    scoring.yourStar = 1;
    scoring.StarScore(3, &view);
    EXPECT_EQ(view.full, (std::array<int, 3>{1, 0, 0}));
    EXPECT_EQ(view.shown, (std::array<int, 3>{1, 1, 0}));
}

TEST_F(LevelScoringTest, ALevelOutsideTheEpisodeOrNoHolderIsLoggedNotCrashed) {
    LevelScoring scoring(1);
    FakeScoreView view;
    // An episode has 18 levels, so 19 has no slot in the arrays. The score is still shown to the
    // player, but nothing is stored or saved.
    scoring.Begin(19, 30.0f, &view);
    scoring.PassScore(19, 20.0f, &view);
    EXPECT_EQ(view.scoreText, "20");
    EXPECT_EQ(GameData(*holder), GameData{});
    EXPECT_TRUE(Events("save").empty());

    // The object is gone after the next frame, so the holder pointer must not be used from there
    // on. Level 1 is valid, which leaves the lack of a holder as the one reason for not saving.
    GameObject::Destroy(holder->gameObject);
    Frames(1);
    scoring.Begin(1, 30.0f, &view);
    scoring.PassScore(1, 20.0f, &view);
    EXPECT_EQ(view.scoreText, "20");
    EXPECT_TRUE(Events("save").empty());
}

} // namespace
} // namespace mz::test
