#pragma once
// The player's progress as it is written to and read from the save file: per episode its
// progress counter and, for each of its 18 levels, the best score and the stars of the latest win.
#include <array>

#include <nlohmann/json_fwd.hpp>

namespace mz {

class DataManager;

// Levels per episode; a level's number levelID (1 to 18) addresses element levelID - 1.
inline constexpr int levelsPerEpisode = 18;

class GameData {
public:
    // A record of zeros (what a damaged or missing file is never turned into; decoding fills it).
    GameData() = default;
    // Copies the live record, element by element, into arrays of its own.
    explicit GameData(const DataManager& dataManager);

    int EpisodesUnlocked = 0;
    int Ep1LevelsUnlocked = 0;
    std::array<float, levelsPerEpisode> EP1BestScores{}; // seconds
    std::array<int, levelsPerEpisode> EP1Stars{};
    int Ep2LevelsUnlocked = 0;
    std::array<float, levelsPerEpisode> EP2BestScores{}; // seconds
    std::array<int, levelsPerEpisode> EP2Stars{};
    int Ep3LevelsUnlocked = 0;
    std::array<float, levelsPerEpisode> EP3BestScores{}; // seconds
    std::array<int, levelsPerEpisode> EP3Stars{};

    bool operator==(const GameData&) const = default;

    // The ten fields under their own names (arrays of 18), for --print-save and the automation dump.
    nlohmann::json ToJson() const;
};

} // namespace mz
