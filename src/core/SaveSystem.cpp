#include "core/SaveSystem.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "core/DataManager.h"
#include "core/FirstRun.h"
#include "platform/core/Log.h"
#include "platform/core/Trace.h"
#include "platform/storage/Crc32.h"
#include "platform/storage/Files.h"

namespace mz::SaveSystem {
namespace {

constexpr char magic[] = "MZSAVE";
constexpr std::size_t magicSize = sizeof(magic) - 1;
// Four counters, three float arrays and three int arrays of 18 values, four bytes each.
constexpr std::size_t recordSize = 4 * (4 + 6 * levelsPerEpisode);
constexpr std::size_t fileSize = magicSize + 2 + recordSize + 4;

// A generous bound for a best score (seconds); no level has a budget anywhere near it.
constexpr float maxBestScore = 3600.0f;

void PutU32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFFu));
}

std::uint32_t GetU32(const std::string& in, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(static_cast<unsigned char>(in[at + i])) << (8 * i);
    return v;
}

template <class F>
void ForEachField(GameData& d, F&& f) {
    f.Int(d.EpisodesUnlocked);
    f.Int(d.Ep1LevelsUnlocked);
    for (float& v : d.EP1BestScores) f.Float(v);
    for (int& v : d.EP1Stars) f.Int(v);
    f.Int(d.Ep2LevelsUnlocked);
    for (float& v : d.EP2BestScores) f.Float(v);
    for (int& v : d.EP2Stars) f.Int(v);
    f.Int(d.Ep3LevelsUnlocked);
    for (float& v : d.EP3BestScores) f.Float(v);
    for (int& v : d.EP3Stars) f.Int(v);
}

struct Writer {
    std::string& out;
    void Int(int& v) { PutU32(out, static_cast<std::uint32_t>(v)); }
    void Float(float& v) { PutU32(out, std::bit_cast<std::uint32_t>(v)); }
};

struct Reader {
    const std::string& in;
    std::size_t at = 0;
    void Int(int& v) {
        v = static_cast<int>(GetU32(in, at));
        at += 4;
    }
    void Float(float& v) {
        v = std::bit_cast<float>(GetU32(in, at));
        at += 4;
    }
};

// A record whose values no screen could use safely (indexes, star images) counts as damaged.
bool Plausible(const GameData& d) {
    auto counterOk = [](int c) { return c >= 0 && c <= levelsPerEpisode; };
    if (!counterOk(d.EpisodesUnlocked) || !counterOk(d.Ep1LevelsUnlocked) || !counterOk(d.Ep2LevelsUnlocked) ||
        !counterOk(d.Ep3LevelsUnlocked))
        return false;
    for (const auto* stars : {&d.EP1Stars, &d.EP2Stars, &d.EP3Stars})
        for (int s : *stars)
            if (s < 0 || s > 3) return false;
    for (const auto* best : {&d.EP1BestScores, &d.EP2BestScores, &d.EP3BestScores})
        for (float b : *best)
            if (!std::isfinite(b) || b < 0.0f || b > maxBestScore) return false;
    return true;
}

} // namespace

std::string SavePath() { return Files::DataPath() + "/jlsm.jl"; }
std::string BackupPath() { return AtomicFile::BackupPath(SavePath()); }

std::string Encode(const GameData& data) {
    std::string out;
    out.reserve(fileSize);
    out.append(magic, magicSize);
    out.push_back(static_cast<char>(formatVersion & 0xFF));
    out.push_back(static_cast<char>((formatVersion >> 8) & 0xFF));
    GameData copy = data;
    ForEachField(copy, Writer{out});
    PutU32(out, Crc32(out));
    return out;
}

std::optional<GameData> Decode(const std::string& bytes) {
    if (bytes.size() != fileSize) return std::nullopt;
    if (bytes.compare(0, magicSize, magic, magicSize) != 0) return std::nullopt;
    int version = static_cast<unsigned char>(bytes[magicSize]) | (static_cast<unsigned char>(bytes[magicSize + 1]) << 8);
    if (version != formatVersion) return std::nullopt;
    const std::size_t crcAt = fileSize - 4;
    if (GetU32(bytes, crcAt) != Crc32(std::string_view(bytes).substr(0, crcAt))) return std::nullopt;
    GameData data;
    ForEachField(data, Reader{bytes, magicSize + 2});
    if (!Plausible(data)) return std::nullopt;
    return data;
}

ReadResult ReadFile(const std::string& path, GameData& out, std::string& problem) {
    const FileRead file = Files::Read(path, maxFileBytes);
    problem = file.Describe();
    switch (file.status) {
    case FileRead::Status::Ok: break;
    case FileRead::Status::Missing: return ReadResult::Missing;
    case FileRead::Status::NotAFile: return ReadResult::NotAFile;
    case FileRead::Status::Unreadable: return ReadResult::Unreadable;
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
    const ReadResult second = ReadFile(backup, data, backupProblem);
    if (second == ReadResult::Ok) {
        Log::Warning("Progress restored from the backup " + backup);
        return data;
    }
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
    if (!Files::Exists(path)) {
        Log::Error("No save data to delete file not found in " + path);
        return;
    }
    if (Files::Delete(path)) Log::Info("Data path /jlsm.jl Reset Complete");
}

} // namespace mz::SaveSystem
