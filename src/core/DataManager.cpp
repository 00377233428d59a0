/*
 * Holds the progress in memory and exchanges it with SaveSystem. Loading and dumping go through
 * GameData, so a new progress field must be added to CopyFrom as well as to GameData, or loading
 * would silently drop it.
 */
#include "core/DataManager.h"

#include <nlohmann/json.hpp>

#include "core/SaveSystem.h"
#include "platform/core/GameObject.h"

namespace mz {

void DataManager::Awake() {
    if (instance && instance.Get() != this) {
        GameObject::Destroy(gameObject);
        return;
    }
    instance = this;
    GameObject::DontDestroyOnLoad(gameObject);
}

bool DataManager::SaveGameData() { return SaveSystem::SaveDataManager(this); }

void DataManager::LoadGameData() {
    if (auto data = SaveSystem::LoadDataManager()) CopyFrom(*data);
}

// The fields in memory stay as they are, so a SaveGameData call after this would hand the old
// progress over again.
void DataManager::DeleteAllSaveDirectory() { SaveSystem::DeleteAllSaveFiles(); }

void DataManager::CopyFrom(const GameData& d) {
    EpisodesUnlocked = d.EpisodesUnlocked;
    Ep1LevelsUnlocked = d.Ep1LevelsUnlocked;
    EP1BestScores = d.EP1BestScores;
    EP1Stars = d.EP1Stars;
    Ep2LevelsUnlocked = d.Ep2LevelsUnlocked;
    EP2BestScores = d.EP2BestScores;
    EP2Stars = d.EP2Stars;
    Ep3LevelsUnlocked = d.Ep3LevelsUnlocked;
    EP3BestScores = d.EP3BestScores;
    EP3Stars = d.EP3Stars;
}

void DataManager::AddToDump(nlohmann::json& out) const {
    out["record"] = GameData(*this).ToJson();
    out["instance"] = IsInstance();
}

} // namespace mz
