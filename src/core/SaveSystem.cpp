/*
 * Moves one progress record between the live holder and the disk. Saving and loading both go
 * through ReadFile, which yields either a decoded record or a reason, and that reason decides the
 * next step: whether a save may replace the file and keep it as the backup, or whether a load
 * turns to the backup. Nothing is remembered between calls; the files themselves are the only
 * shared state.
 */
#include "core/SaveSystem.h"

#include "core/DataManager.h"
#include "core/FirstRun.h"
#include "platform/core/Log.h"
#include "platform/core/Trace.h"
#include "platform/storage/Files.h"

namespace mz::SaveSystem {

std::string SavePath() { return Files::DataPath() + "/jlsm.jl"; }
std::string BackupPath() { return AtomicFile::BackupPath(SavePath()); }

// `out` is assigned only once Decode has accepted the whole file, so on any other result the
// caller's record keeps its old value.
ReadResult ReadFile(const std::string& path, GameData& out, std::string& problem) {
    const FileRead file = Files::Read(path, maxFileBytes);
    problem = file.Describe();
    switch (file.status) {
    case FileRead::Status::Ok: break;
    case FileRead::Status::Missing: return ReadResult::Missing;
    case FileRead::Status::NotAFile: return ReadResult::NotAFile;
    case FileRead::Status::Unreadable: return ReadResult::Unreadable;
    // An oversized file counts as Damaged, not Unreadable, so a later save may replace it.
    // `problem` keeps the text from Describe() here, which the loader then adds in brackets.
    case FileRead::Status::TooLarge: return ReadResult::Damaged;
    }
    auto data = Decode(file.bytes);
    if (!data) {
        problem = "is damaged";
        return ReadResult::Damaged;
    }
    out = *data;
    return ReadResult::Ok;
}

ReadResult ReadFile(const std::string& path, GameData& out) {
    std::string problem;
    return ReadFile(path, out, problem);
}

bool SaveDataManager(const DataManager* dataManager) {
    const std::string path = SavePath();
    if (!dataManager) {
        Log::Error("No live progress record to save to " + path);
        return false;
    }
    GameData record(*dataManager);
    // Only a good file becomes the backup: a damaged one must not push out the last good copy.
    GameData current;
    std::string problem;
    const ReadResult now = ReadFile(path, current, problem);
    // Only Unreadable stops the save. Missing, NotAFile and Damaged go on to the write, but
    // without asking for the present file to be kept as the backup.
    if (now == ReadResult::Unreadable) {
        Log::Error("Progress not saved: the save file " + path + " " + problem + " and is kept as it is");
        return false;
    }
    if (!AtomicFile::Write(path, Encode(record), now == ReadResult::Ok)) {
        Log::Error("Progress could not be saved to " + path);
        return false;
    }
    Trace::Emit({{"event", "save"}});
    return true;
}

std::optional<GameData> LoadDataManager() {
    const std::string path = SavePath();
    GameData data;
    std::string problem;
    const ReadResult main = ReadFile(path, data, problem);
    if (main == ReadResult::Ok) return data;
    if (main == ReadResult::Damaged)
        Log::Error("Save file damaged: " + path + (problem == "is damaged" ? std::string() : " (" + problem + ")"));
    else if (main != ReadResult::Missing)
        Log::Error("The save file " + path + " " + problem);

    // Whatever became of the file, the last good copy may still be there.
    const std::string backup = BackupPath();
    std::string backupProblem;
    // `data` can be used again here because the failed first read left it untouched.
    const ReadResult second = ReadFile(backup, data, backupProblem);
    if (second == ReadResult::Ok) {
        Log::Warning("Progress restored from the backup " + backup);
        return data;
    }
    // Both files missing is the one case that can be normal, so it alone depends on the first run;
    // every other failure is logged as an error.
    if (main == ReadResult::Missing && second == ReadResult::Missing) {
        // Before the first run has saved anything there is simply nothing yet.
        const std::string text = "Save file not found in " + path;
        if (FirstRun::IsFirstRun())
            Log::Info(text);
        else
            Log::Error(text);
        return std::nullopt;
    }
    if (main == ReadResult::Missing) Log::Error("Save file not found in " + path);
    if (second != ReadResult::Missing) Log::Error("The save backup " + backup + " " + backupProblem);
    Log::Error("No readable progress in " + path + " or its backup; progress left as it was");
    return std::nullopt;
}

void DeleteAllSaveFiles() {
    const std::string path = SavePath();
    // The backup and a stale temporary file go too, or a reset could be undone by the fallback.
    Files::Delete(BackupPath());
    Files::Delete(AtomicFile::TempPath(path));
    // Checked after the two deletions above, so the backup and temporary file are gone even when
    // the main file is already missing and the function returns here.
    if (!Files::Exists(path)) {
        Log::Error("No save data to delete file not found in " + path);
        return;
    }
    if (Files::Delete(path)) Log::Info("Data path /jlsm.jl Reset Complete");
}

} // namespace mz::SaveSystem
