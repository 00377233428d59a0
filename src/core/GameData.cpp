/*
 * Copies the live progress into a standalone record and turns a record into JSON. Both functions
 * name every field, so a new field needs a line in each.
 */
#include "core/GameData.h"

#include <nlohmann/json.hpp>

#include "core/DataManager.h"

namespace mz {

GameData::GameData(const DataManager& d)
    : EpisodesUnlocked(d.EpisodesUnlocked),
      Ep1LevelsUnlocked(d.Ep1LevelsUnlocked),
      EP1BestScores(d.EP1BestScores),
      EP1Stars(d.EP1Stars),
      Ep2LevelsUnlocked(d.Ep2LevelsUnlocked),
      EP2BestScores(d.EP2BestScores),
      EP2Stars(d.EP2Stars),
      Ep3LevelsUnlocked(d.Ep3LevelsUnlocked),
      EP3BestScores(d.EP3BestScores),
      EP3Stars(d.EP3Stars) {}

// By default nlohmann::json sorts object keys, so a dump lists EP1BestScores before
// EpisodesUnlocked whatever the order here.
nlohmann::json GameData::ToJson() const {
    return {
        {"EpisodesUnlocked", EpisodesUnlocked},
        {"Ep1LevelsUnlocked", Ep1LevelsUnlocked},
        {"EP1BestScores", EP1BestScores},
        {"EP1Stars", EP1Stars},
        {"Ep2LevelsUnlocked", Ep2LevelsUnlocked},
        {"EP2BestScores", EP2BestScores},
        {"EP2Stars", EP2Stars},
        {"Ep3LevelsUnlocked", Ep3LevelsUnlocked},
        {"EP3BestScores", EP3BestScores},
        {"EP3Stars", EP3Stars},
    };
}

} // namespace mz
