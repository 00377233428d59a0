#pragma once
// The game's folders and plain file operations: the private data folder (save file, settings),
// the cache folder (screenshots for sharing), and whole-file read, exists and delete.
#include <cstddef>
#include <optional>
#include <string>

namespace mz {

// How reading a whole file went. Only a regular file is read, and never more than the reader's
// limit, so a device, a pipe or a huge file can neither hang the game nor fill its memory.
struct FileRead {
    enum class Status { Ok, Missing, NotAFile, Unreadable, TooLarge };
    Status status = Status::Missing;
    std::string bytes;  // the content when Ok
    std::string reason; // what went wrong, for the log ("Permission denied", "a directory")

    bool Ok() const { return status == Status::Ok; }
    // "is missing", "is not a regular file (a directory)", "cannot be read (Permission denied)",
    // "is larger than 4096 bytes": to follow the file's path in a message.
    std::string Describe() const;
};

class Files {
public:
    // The private data folder without a trailing slash: SDL's preference path for the game unless
    // SetDataPath chose another. Created when missing.
    static const std::string& DataPath();
    // The cache folder: $XDG_CACHE_HOME/mizzara, else ~/.cache/mizzara, unless SetCachePath chose another.
    static const std::string& CachePath();
    // Both create the folder when missing; false (and an error log entry) when it cannot be made.
    static bool SetDataPath(const std::string& folder);
    static bool SetCachePath(const std::string& folder);

    // A regular file is at this path.
    static bool Exists(const std::string& path);
    // Anything at all is at this path (a file, a folder, a device); a dangling link is nothing.
    static bool Present(const std::string& path);
    // The whole file, or nothing when it is missing or cannot be read.
    static std::optional<std::string> ReadAll(const std::string& path);
    // The whole of a regular file of at most maxBytes bytes; a dangling link counts as missing.
    static FileRead Read(const std::string& path, std::size_t maxBytes);
    // Writes a file whole (not atomically) and checks every step, closing included, so a full
    // disk or a device that refuses the bytes is reported. False and an error log entry on failure.
    static bool WriteAll(const std::string& path, const std::string& bytes);
    // Removes a file; true when it is gone afterwards (also when it was never there).
    static bool Delete(const std::string& path);
    // Creates a folder and its parents; true when it exists afterwards.
    static bool CreateFolder(const std::string& folder);
};

// Replaces a file so that a crash at any moment leaves either the old or the new content
// readable: the bytes go to a temporary file in the same folder, are flushed to the disk, and the
// temporary file is renamed over the target.
class AtomicFile {
public:
    // With keepBackup the file being replaced stays readable as path + ".bak". A stale temporary
    // file from an interrupted write is simply overwritten. False (and an error log entry) on failure;
    // the old file is then untouched.
    static bool Write(const std::string& path, const std::string& bytes, bool keepBackup = false);
    static std::string TempPath(const std::string& path) { return path + ".tmp"; }
    static std::string BackupPath(const std::string& path) { return path + ".bak"; }
};

} // namespace mz
