#pragma once
// The single live copy of the player's progress. Every screen reads and changes it through
// DataManager::instance, saves it at once after a change and reloads it from the save file when
// it starts. The first holder lives for the whole run; a later copy carried by a scene removes
// itself as soon as it wakes.
#include <array>

#include "core/GameData.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace mz {

class DataManager : public Component {
public:
    // The single live holder; reads as null once it is destroyed (the progress reset).
    static inline Ref<DataManager> instance;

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

    // The single-instance rule runs when the holder wakes, before any component of its scene starts.
    void Awake() override;

    // Writes the live record to the save file; false when the write failed (logged).
    bool SaveGameData();
    // Replaces the live record by the saved one; with nothing readable saved the holder stays as it was.
    void LoadGameData();
    // Deletes the save file (the progress reset).
    void DeleteAllSaveDirectory();

    // Copies every field of a record into this holder.
    void CopyFrom(const GameData& data);
    // True while this holder is the live instance (a newcomer removing itself is not).
    bool IsInstance() const { return instance.Get() == this; }

    void AddToDump(nlohmann::json& out) const override;
};

} // namespace mz
