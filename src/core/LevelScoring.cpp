/*
 * Turns the countdown left at a win into a score, stars and saved progress for one episode. Begin
 * must run at the level's start, because the budget it puts in scoreHolder picks the star row
 * PassScore uses. Member pointers in EpisodeRecord let the same code update any episode's fields
 * in the live DataManager.
 */
#include "core/LevelScoring.h"

#include <algorithm>
#include <cmath>

#include "core/SaveSystem.h"
#include "platform/core/Log.h"

namespace mz {
namespace {

struct StarRow {
    int budget = 0;
    // Inclusive score ranges (whole seconds) for three, two and one star.
    std::array<std::array<float, 2>, 3> ranges{};
};

// Each row covers every whole second from 1 up to its budget. Fractions can fall between ranges,
// such as 5.5 under budget 15, so scores are rounded before the lookup.
constexpr std::array<StarRow, 5> starTable{{
    {15, {{{11.0f, 15.0f}, {6.0f, 10.0f}, {1.0f, 5.0f}}}},
    {20, {{{13.0f, 20.0f}, {7.0f, 12.0f}, {1.0f, 6.0f}}}},
    {30, {{{21.0f, 30.0f}, {11.0f, 20.0f}, {1.0f, 10.0f}}}},
    {45, {{{31.0f, 45.0f}, {16.0f, 30.0f}, {1.0f, 15.0f}}}},
    {60, {{{41.0f, 60.0f}, {21.0f, 40.0f}, {1.0f, 20.0f}}}},
}};

const StarRow* RowFor(int budget) {
    for (const auto& row : starTable)
        if (row.budget == budget) return &row;
    return nullptr;
}

void SaveThroughHolder(DataManager& d) { d.SaveGameData(); }
void SaveThroughSaveSystem(DataManager& d) { SaveSystem::SaveDataManager(&d); }

const std::array<EpisodeRecord, 3> episodeRecords{{
    {1, &DataManager::Ep1LevelsUnlocked, &DataManager::EP1BestScores, &DataManager::EP1Stars, &SaveThroughHolder},
    {2, &DataManager::Ep2LevelsUnlocked, &DataManager::EP2BestScores, &DataManager::EP2Stars, &SaveThroughSaveSystem},
    {3, &DataManager::Ep3LevelsUnlocked, &DataManager::EP3BestScores, &DataManager::EP3Stars, &SaveThroughSaveSystem},
}};

bool LevelInRange(int levelID) { return levelID >= 1 && levelID <= levelsPerEpisode; }

} // namespace

// The rounding follows the current floating-point mode; halves go to the even neighbour in the
// default one.
float WholeSeconds(float seconds) { return std::nearbyint(seconds); }

// Episode 0 gives the first record and episode 7 the third, so the index stays within 0 to 2.
const EpisodeRecord& EpisodeRecordFor(int episode) { return episodeRecords[std::clamp(episode, 1, 3) - 1]; }

bool LevelScoring::InStarTable(int budget) { return RowFor(budget) != nullptr; }

std::optional<int> LevelScoring::StarsFor(int budget, float score) {
    const StarRow* row = RowFor(budget);
    if (!row) return std::nullopt;
    // Under budget 30 a score of 12 misses 21 to 30, fits 11 to 20 at i = 1 and earns 3 - 1 = 2
    // stars.
    for (int i = 0; i < 3; ++i)
        if (score >= row->ranges[i][0] && score <= row->ranges[i][1]) return 3 - i;
    return std::nullopt;
}

std::string LevelScoring::ScoreText(float score) { return std::to_string(static_cast<long>(WholeSeconds(score))); }

float LevelScoring::BestScore(int levelID) const {
    DataManager* d = DataManager::instance;
    if (!d || !LevelInRange(levelID)) return 0.0f;
    return (d->*record->bestScores)[levelID - 1];
}

float LevelScoring::Begin(int levelID, float countdownStart, ScoreView* view) {
    float whole = WholeSeconds(countdownStart);
    scoreHolder = static_cast<int>(whole);
    yourStar = 0;
    if (!LevelInRange(levelID))
        Log::Error("Episode " + std::to_string(record->episode) + " level number " + std::to_string(levelID) +
                   " is outside 1 to 18; its progress is not recorded");
    if (view) view->ShowBestScore(BestScore(levelID));
    return whole;
}

// All fields change before the single save at the end, so counter, best score and stars are saved
// together.
void LevelScoring::PassScore(int levelID, float countdown, ScoreView* view) {
    // A countdown that ran a hair past zero scores 0, never "-0".
    float score = std::max(0.0f, WholeSeconds(countdown));
    DataManager* d = DataManager::instance;
    if (!d || !LevelInRange(levelID)) {
        Log::Error("Episode " + std::to_string(record->episode) + " level " + std::to_string(levelID) +
                   " won but not recorded: " + (d ? "level number out of range" : "no live progress record"));
        if (view) view->ShowScore(score);
        return;
    }

    int& counter = d->*record->progressCounter;
    // With the counter at 5, winning level 5 moves it to 6, while replaying level 3 changes
    // nothing. The cap keeps it at 18 after the last level.
    if (levelID >= counter) counter = std::min(levelID + 1, levelsPerEpisode);

    if (view) view->ShowScore(score);

    float& best = (d->*record->bestScores)[levelID - 1];
    if (score > best) {
        best = score;
        if (view) view->ShowBestScore(best);
    }

    // A score of 0 fits no range, so yourStar keeps the 0 from Begin and that is stored. A budget
    // outside the table leaves the stored stars alone.
    if (InStarTable(scoreHolder)) {
        if (auto stars = StarsFor(scoreHolder, score)) yourStar = *stars;
        StarScore(levelID, view);
    }

    record->save(*d);
}

void LevelScoring::StarScore(int levelID, ScoreView* view) {
    DataManager* d = DataManager::instance;
    // Unlike the best score, stars are overwritten by a lower count too.
    if (d && LevelInRange(levelID)) (d->*record->stars)[levelID - 1] = yourStar;
    if (!view) return;
    // With yourStar 2 and numOfStars 3, images 0 and 1 are set as earned and image 2 is shown
    // unearned.
    for (int i = 0; i < view->StarImageCount(); ++i) {
        view->SetStar(i, i < yourStar);
        view->ShowStar(i, i < numOfStars);
    }
}

} // namespace mz
