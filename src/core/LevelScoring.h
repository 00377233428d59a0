#pragma once
// The scoring of a won level, shared by the three level controllers (RedButton, FaceMaskBox,
// FaceShield): the time left becomes the score, the level's best score and stars are updated in
// the live progress record, the episode's progress counter moves on, and the record is saved.
// Each episode differs only in which record fields it uses and its save call (EpisodeRecord).
#include <array>
#include <optional>
#include <string>

#include "core/DataManager.h"
#include "core/ScoreView.h"

namespace mz {

// The countdown in whole seconds: the nearest whole number, a half going to the even neighbour
// (2.5 gives 2, 3.5 gives 4).
float WholeSeconds(float seconds);

// One episode's fields of the progress record and how its controller saves.
struct EpisodeRecord {
    int episode = 1;
    int DataManager::*progressCounter = nullptr;
    std::array<float, levelsPerEpisode> DataManager::*bestScores = nullptr;
    std::array<int, levelsPerEpisode> DataManager::*stars = nullptr;
    void (*save)(DataManager&) = nullptr;
};

// Episode 1, 2 or 3 (any other number is folded into that range).
const EpisodeRecord& EpisodeRecordFor(int episode);

class LevelScoring {
public:
    explicit LevelScoring(int episode) : record(&EpisodeRecordFor(episode)) {}

    // The level's time budget in whole seconds, fixed when the level scene starts.
    int scoreHolder = 0;
    // Star images shown.
    int numOfStars = 3;
    // Stars of this completion; 0 for a fresh level run.
    int yourStar = 0;

    // At the level scene's start (after the record was loaded): fixes scoreHolder from the
    // countdown's start value (seconds) and shows the level's best score. Returns the countdown in
    // whole seconds, which the countdown label shows.
    float Begin(int levelID, float countdownStart, ScoreView* view);
    // The level is won with `countdown` seconds left: progress counter, score, best score, stars
    // when scoreHolder is in the star table, and the save.
    void PassScore(int levelID, float countdown, ScoreView* view);
    // Stores yourStar as the level's stars and shows them.
    void StarScore(int levelID, ScoreView* view);

    // The level's stored best score (seconds), 0 without a live record or for a level out of range.
    float BestScore(int levelID) const;
    const EpisodeRecord& Record() const { return *record; }

    // Whether a time budget (whole seconds) has a row in the star table.
    static bool InStarTable(int budget);
    // Stars for a score (whole seconds) under a budget in the table; nothing when no range of the
    // row holds the score (0, or a budget outside the table).
    static std::optional<int> StarsFor(int budget, float score);
    // A score as shown: the plain whole number ("0", "12", "37").
    static std::string ScoreText(float score);

private:
    const EpisodeRecord* record = nullptr;
};

} // namespace mz
