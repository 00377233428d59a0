/*
 * Keeps one constant table with a rule set per episode and hands out references into it. The table
 * lasts as long as the program, so a menu can hold such a reference instead of a copy.
 */
#include "ui/frontend/LevelSelectionRules.h"

#include <algorithm>

#include "core/DataManager.h"
#include "core/SaveSystem.h"

namespace mz {
namespace {

void SaveThroughHolder(DataManager& d) { d.SaveGameData(); }
void SaveThroughSaveSystem(DataManager& d) { SaveSystem::SaveDataManager(&d); }

// The values are matched to the struct's fields by position, so a field added or moved there must
// be added or moved in each entry.
const std::array<LevelSelectionRules, 3> rules{{
    {1, "LevelSelectionEP1", "EP1 LevelID's Total: ", "HandSanitizer", "EP1Level", "TutorialEP1", 2,
     &DataManager::Ep2LevelsUnlocked, &DataManager::EP1Stars, &DataManager::EP1BestScores, &SaveThroughHolder},
    {2, "LevelSelectionEP2", "EP2 LevelID's Total: ", "FaceMask", "EP2Level", "TutorialEP2", 3,
     &DataManager::Ep3LevelsUnlocked, &DataManager::EP2Stars, &DataManager::EP2BestScores, &SaveThroughSaveSystem},
    // There is no fourth episode to open: the count stays at 3.
    {3, "LevelSelectionEP3", "EP3 LevelID's Total: ", "FaceShield", "EP3Level", "TutorialEP3", 3,
     nullptr, &DataManager::EP3Stars, &DataManager::EP3BestScores, &SaveThroughSaveSystem},
}};

} // namespace

// Episode 2 reads entry 1; 0 becomes episode 1 and 7 becomes episode 3, so the index stays between
// 0 and 2.
const LevelSelectionRules& LevelSelectionRules::For(int episode) { return rules[std::clamp(episode, 1, 3) - 1]; }

} // namespace mz
