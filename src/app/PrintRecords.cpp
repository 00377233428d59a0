/*
 * Prints a stored record as indented JSON on the given stream, while every message goes to stderr,
 * so the output stays parseable. Both functions read straight from the data folder and need no
 * live progress holder. On failure each returns 1 without having written to out.
 */
#include "app/PrintRecords.h"

#include <iostream>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "core/GameData.h"
#include "core/SaveSystem.h"
#include "platform/storage/Files.h"
#include "platform/storage/Settings.h"

namespace mz {

int PrintSave(std::ostream& out) {
    const std::string path = SaveSystem::SavePath();
    GameData data;
    std::string problem;
    const SaveSystem::ReadResult main = SaveSystem::ReadFile(path, data, problem);
    // Any result but Ok leads to the backup, so a missing save file with a good backup still
    // prints a record and returns 0.
    if (main != SaveSystem::ReadResult::Ok) {
        // As the game does: whatever became of the file, its backup may hold the progress.
        const std::string backup = SaveSystem::BackupPath();
        std::string backupProblem;
        const SaveSystem::ReadResult second = SaveSystem::ReadFile(backup, data, backupProblem);
        if (second != SaveSystem::ReadResult::Ok) {
            // The short message needs both files missing; in every other case the problem of each
            // file is named.
            if (main == SaveSystem::ReadResult::Missing && second == SaveSystem::ReadResult::Missing)
                std::cerr << "mizzara: no save file at " << path << "\n";
            else
                std::cerr << "mizzara: the save file " << path << " " << problem << " and its backup " << backup << " "
                          << backupProblem << "\n";
            return 1;
        }
        std::cerr << "mizzara: the save file " << path << " " << problem << "; showing its backup " << backup << "\n";
    }
    out << data.ToJson().dump(2) << "\n";
    return 0;
}

int PrintSettings(std::ostream& out) {
    const std::string path = Settings::FilePath();
    const FileRead file = Files::Read(path, Settings::maxFileBytes);
    if (file.status == FileRead::Status::Missing) {
        std::cerr << "mizzara: no settings file at " << path << "\n";
        return 1;
    }
    std::map<std::string, std::string> values;
    // The Ok test comes first, so Parse only sees bytes of a successful read.
    if (!file.Ok() || !Settings::Parse(file.bytes, values)) {
        std::cerr << "mizzara: the settings file " << path << " " << (file.Ok() ? std::string("is damaged") : file.Describe()) << "\n";
        return 1;
    }
    out << nlohmann::json(values).dump(2) << "\n";
    return 0;
}

} // namespace mz
