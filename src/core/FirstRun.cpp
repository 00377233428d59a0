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
        // A progress reset stopped after deleting the save files but before clearing the
        // settings leaves the marker without any record; a holder that never held one (no
        // saved record has 0 episodes) then gets the first run's record, or nothing would open.
        const bool nothingSaved = !Files::Present(SaveSystem::SavePath()) && !Files::Present(SaveSystem::BackupPath());
        if (nothingSaved && holder->EpisodesUnlocked == 0) {
            Log::Warning("No saved progress although the first run is done; starting from the first run's record");
            holder->EpisodesUnlocked = 1;
            holder->Ep1LevelsUnlocked = 1;
            holder->SaveGameData();
        }
        return;
    }
    // The marker lives in the settings store; when that store was lost or damaged while the save
    // file (or its backup) survived, a fresh record would wipe what the player earned. Keep the
    // saved record. A save file that is there but cannot be read also stops the fresh record,
    // because the save that would follow is refused.
    const bool somethingSaved = Files::Present(SaveSystem::SavePath()) || Files::Present(SaveSystem::BackupPath());
    if (somethingSaved) {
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
    // The save files go first: should the game stop between the two steps, the next start finds
    // no progress, and the marker still in the settings cannot bring the old record back.
    if (DataManager* holder = DataManager::instance)
        holder->DeleteAllSaveDirectory();
    else
        SaveSystem::DeleteAllSaveFiles();
    Settings::DeleteAll();
}

} // namespace mz
