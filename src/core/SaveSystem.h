#pragma once
// Writes, reads and deletes the save file "/jlsm.jl" in the data folder. The file holds one
// progress record in the game's own small binary format: the marker "MZSAVE", a format number,
// the ten fields little-endian, and a CRC-32 over everything before it. Every write replaces the
// file atomically and keeps the previous good copy as "jlsm.jl.bak", which the loader falls back
// to when the file is damaged.
#include <cstddef>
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

// The save file is a few hundred bytes; anything longer than this is not one and is not read.
inline constexpr std::size_t maxFileBytes = 4096;

// Writes the holder's record (nothing is written for a null holder). After a successful write the
// trace gets {"event":"save"}; a failed write is logged and leaves the old file in place. A save
// file that is there but cannot be read (no permission) may well hold good progress: it is never
// written over, the save is refused and logged.
bool SaveDataManager(const DataManager* dataManager);
// The saved record: the file's, else (whatever is wrong with the file, missing included) its
// backup's. Nothing when neither holds a record: "Save file not found in " + path is logged, as
// information before the first run is complete and as an error afterwards.
std::optional<GameData> LoadDataManager();
// Deletes the save file and its backup (logs when there was no file).
void DeleteAllSaveFiles();

// The file format on its own.
std::string Encode(const GameData& data);
std::optional<GameData> Decode(const std::string& bytes);

// How reading one file went, for the loader and for --print-save.
enum class ReadResult { Ok, Missing, NotAFile, Unreadable, Damaged };
ReadResult ReadFile(const std::string& path, GameData& out);
// The same with what is wrong, to follow the path in a message ("is damaged", "cannot be read
// (Permission denied)", "is not a regular file (a directory)").
ReadResult ReadFile(const std::string& path, GameData& out, std::string& problem);

} // namespace SaveSystem
} // namespace mz
