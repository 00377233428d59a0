#pragma once
// Writes, reads and deletes the save file "/jlsm.jl" in the data folder. The file holds one
// progress record in the game's own small binary format: the marker "MZSAVE", a format number,
// the ten fields little-endian, and a CRC-32 over everything before it. Every write replaces the
// file atomically and keeps the previous good copy as "jlsm.jl.bak", which the loader falls back
// to when the file is damaged.
#include <optional>
#include <string>

#include "core/GameData.h"

namespace mz {

class DataManager;

namespace SaveSystem {

// The format number written after the marker; a file with another number is not read.
inline constexpr int formatVersion = 1;

// Data folder followed by "/jlsm.jl".
std::string SavePath();
std::string BackupPath();

// Writes the holder's record (nothing is written for a null holder). After a successful write the
// trace gets {"event":"save"}; a failed write is logged and leaves the old file in place.
bool SaveDataManager(const DataManager* dataManager);
// The saved record; nothing when there is no file (logged "Save file not found in" + path) or
// when neither the file nor its backup can be decoded (logged).
std::optional<GameData> LoadDataManager();
// Deletes the save file and its backup (logs when there was no file).
void DeleteAllSaveFiles();

// The file format on its own.
std::string Encode(const GameData& data);
std::optional<GameData> Decode(const std::string& bytes);

// How reading one file went, for the loader and for --print-save.
enum class ReadResult { Ok, Missing, Damaged };
ReadResult ReadFile(const std::string& path, GameData& out);

} // namespace SaveSystem
} // namespace mz
