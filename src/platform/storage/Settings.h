#pragma once
// The persistent settings store: string values under string keys (the music and sound switches,
// one-time hints, tutorial and unlock marks), kept in "settings.json" in the data folder and
// rewritten atomically on every change. A key never written reads as the empty string.
#include <cstddef>
#include <map>
#include <string>

namespace mz {

class Settings {
public:
    // A settings file holds a few dozen short keys; a longer file is not read and counts as damaged.
    static constexpr std::size_t maxFileBytes = 1024 * 1024;

    static std::string GetString(const std::string& key);
    static void SetString(const std::string& key, const std::string& value);
    static bool HasKey(const std::string& key);
    // Deletes every key (the progress reset).
    static void DeleteAll();

    // Reads the store from the data folder. It also happens on first use and whenever the data
    // folder has changed since the last read. A damaged file is logged and the store starts
    // empty; the file is left alone until the first write, which moves it aside as
    // settings.json.damaged.
    static void Load();
    static const std::map<std::string, std::string>& All();
    static std::string FilePath();
    static std::string DamagedPath() { return FilePath() + ".damaged"; }

    // Parses a settings file's content; false when it is not a JSON object of strings (a NUL byte
    // anywhere in it counts as damage too).
    static bool Parse(const std::string& text, std::map<std::string, std::string>& out);
};

} // namespace mz
