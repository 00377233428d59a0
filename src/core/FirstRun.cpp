#include "core/FirstRun.h"

#include <string>

#include "core/DataManager.h"
#include "core/SaveSystem.h"
#include "platform/core/Log.h"
#include "platform/storage/Files.h"
#include "platform/storage/Settings.h"

namespace mz {

bool FirstRun::IsFirstRun() { return Settings::GetString(std::string(markerKey)) != markerValue; }

void FirstRun::Initialise() {
    DataManager* holder = DataManager::instance;
    if (!holder) {
        Log::Error("No live progress record at the main menu's start; first-run check skipped");
        return;
    }
    if (!IsFirstRun()) {
        holder->LoadGameData();
        return;
    }
    // The marker lives in the settings store; when that store was lost or damaged while the save
    // file survived, a fresh record would wipe what the player earned. Keep the saved record.
    if (Files::Exists(SaveSystem::SavePath())) {
        if (auto saved = SaveSystem::LoadDataManager()) {
            Log::Warning("The first-run marker is missing but the progress was saved; keeping the saved progress");
            holder->CopyFrom(*saved);
            Settings::SetString(std::string(markerKey), std::string(markerValue));
            return;
        }
    }
    holder->EpisodesUnlocked = 1;
    holder->Ep1LevelsUnlocked = 1;
    // Without a saved record the marker stays unwritten, so the next start tries again.
    if (holder->SaveGameData()) Settings::SetString(std::string(markerKey), std::string(markerValue));
}

void FirstRun::ResetProgress() {
    Settings::DeleteAll();
    if (DataManager* holder = DataManager::instance)
        holder->DeleteAllSaveDirectory();
    else
        SaveSystem::DeleteAllSaveFiles();
}

} // namespace mz
