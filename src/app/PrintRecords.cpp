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
    switch (SaveSystem::ReadFile(path, data)) {
    case SaveSystem::ReadResult::Ok: break;
    case SaveSystem::ReadResult::Missing: std::cerr << "mizzara: no save file at " << path << "\n"; return 1;
    case SaveSystem::ReadResult::Damaged: {
        const std::string backup = SaveSystem::BackupPath();
        if (SaveSystem::ReadFile(backup, data) != SaveSystem::ReadResult::Ok) {
            std::cerr << "mizzara: the save file " << path << " is damaged and has no readable backup\n";
            return 1;
        }
        std::cerr << "mizzara: the save file " << path << " is damaged; showing its backup " << backup << "\n";
        break;
    }
    }
    out << data.ToJson().dump(2) << "\n";
    return 0;
}

int PrintSettings(std::ostream& out) {
    const std::string path = Settings::FilePath();
    if (!Files::Exists(path)) {
        std::cerr << "mizzara: no settings file at " << path << "\n";
        return 1;
    }
    auto text = Files::ReadAll(path);
    std::map<std::string, std::string> values;
    if (!text || !Settings::Parse(*text, values)) {
        std::cerr << "mizzara: the settings file " << path << " is damaged\n";
        return 1;
    }
    out << nlohmann::json(values).dump(2) << "\n";
    return 0;
}

} // namespace mz
