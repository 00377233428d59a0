#include "platform/storage/Settings.h"

#include <cstdio>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/core/Trace.h"
#include "platform/storage/Files.h"

namespace mz {
namespace {

// The values in memory and where they were read from.
struct Store {
    std::map<std::string, std::string> values;
    std::string loadedFrom; // the file the values came from; empty before the first load
    bool damagedOnDisk = false;
    bool lastWriteFailed = false; // the file may not hold what is in memory
};

Store& TheStore() {
    static Store store;
    return store;
}

Store& Current() {
    Store& s = TheStore();
    if (s.loadedFrom != Settings::FilePath()) Settings::Load();
    return s;
}

void WriteFile(Store& s) {
    const std::string path = Settings::FilePath();
    if (s.damagedOnDisk) {
        const std::string aside = Settings::DamagedPath();
        if (std::rename(path.c_str(), aside.c_str()) == 0)
            Log::Warning("Damaged settings file kept as " + aside);
        s.damagedOnDisk = false;
    }
    nlohmann::json doc = nlohmann::json::object();
    for (const auto& [k, v] : s.values) doc[k] = v;
    s.lastWriteFailed = !AtomicFile::Write(path, doc.dump(2) + "\n");
    if (s.lastWriteFailed)
        Log::Error("Settings could not be saved to " + path + "; the change holds until the game ends");
}

} // namespace

std::string Settings::FilePath() { return Files::DataPath() + "/settings.json"; }

void Settings::Load() {
    Store& s = TheStore();
    s.loadedFrom = FilePath();
    s.values.clear();
    s.damagedOnDisk = false;
    s.lastWriteFailed = false;
    const FileRead file = Files::Read(s.loadedFrom, maxFileBytes);
    if (file.status == FileRead::Status::Missing) return;
    if (file.status == FileRead::Status::Unreadable || file.status == FileRead::Status::NotAFile) {
        // Nothing is known about what it holds, so it is not moved aside as damaged either.
        Log::Error("The settings file " + s.loadedFrom + " " + file.Describe() + "; starting with empty settings");
        return;
    }
    if (!file.Ok() || !Parse(file.bytes, s.values)) {
        s.values.clear();
        s.damagedOnDisk = true;
        Log::Error("Settings file damaged: " + s.loadedFrom + (file.Ok() ? "" : " " + file.Describe()) +
                   "; starting with empty settings");
    }
}

std::string Settings::GetString(const std::string& key) {
    const Store& s = Current();
    auto it = s.values.find(key);
    return it == s.values.end() ? std::string() : it->second;
}

bool Settings::HasKey(const std::string& key) { return Current().values.count(key) > 0; }

void Settings::SetString(const std::string& key, const std::string& value) {
    Store& s = Current();
    // The same value again (a menu showing its switches as they stand) leaves the file as it is,
    // unless the file is damaged, gone or its last write failed, so that it may not hold it.
    auto it = s.values.find(key);
    const bool unchanged = it != s.values.end() && it->second == value && !s.damagedOnDisk && !s.lastWriteFailed && Files::Exists(Settings::FilePath());
    s.values[key] = value;
    if (!unchanged) WriteFile(s);
    Trace::Emit({{"event", "setting"}, {"key", key}, {"value", value}});
}

void Settings::DeleteAll() {
    Store& s = Current();
    s.values.clear();
    WriteFile(s);
    Trace::Emit({{"event", "settings_cleared"}});
}

const std::map<std::string, std::string>& Settings::All() { return Current().values; }

} // namespace mz
