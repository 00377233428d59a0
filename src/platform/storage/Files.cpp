/*
 * Chooses the data and cache folders and does whole-file reads, writes and deletes with checked
 * system calls. The two folder paths are shared by the whole process and filled on first use
 * unless a setter came first. AtomicFile::Write chains the helpers: it writes and flushes a
 * temporary file, keeps a backup if asked, renames over the target and flushes the folder. File
 * errors come back as return values.
 */
#include "platform/storage/Files.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/core/Log.h"

namespace mz {
namespace {

// Empty means not chosen yet. The setters turn an empty argument into ".", so a choice made is not
// mistaken for that.
std::string dataPath;
std::string cachePath;

std::string StripTrailingSlash(std::string folder) {
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}

// The folder whose entry for path has to be flushed: "a.json" gives ".", "/a.json" gives "/",
// "/x/a.json" gives "/x".
std::string FolderOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string ErrnoText() { return std::strerror(errno); }

std::string DefaultDataPath() {
    // SDL takes a set-but-empty XDG_DATA_HOME literally and would aim at /Mizzara/Mizzara; the
    // XDG rule treats it as unset.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    if (xdg && !*xdg && home && *home) return StripTrailingSlash(home) + "/.local/share/Mizzara/Mizzara";
    if (char* pref = SDL_GetPrefPath("Mizzara", "Mizzara")) {
        std::string folder = StripTrailingSlash(pref);
        SDL_free(pref);
        return folder;
    }
    std::string fallback = "mizzara-data";
    Log::Error(std::string("No preference folder for the game (") + SDL_GetError() + "); using ./" + fallback);
    return fallback;
}

std::string DefaultCachePath() {
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    if (xdg && *xdg) return StripTrailingSlash(xdg) + "/mizzara";
    const char* home = std::getenv("HOME");
    if (home && *home) return StripTrailingSlash(home) + "/.cache/mizzara";
    return "mizzara-cache";
}

// sync adds the flush that a later rename depends on: without it the new name could survive a
// power cut while the bytes do not. On failure a partly written file can stay at path;
// AtomicFile::Write removes its temporary one.
bool WriteAllTo(const std::string& path, const std::string& bytes, bool sync) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        Log::Error("Cannot create " + path + ": " + ErrnoText());
        return false;
    }
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    // write may take fewer bytes than asked: if it takes 6 of 10, p moves on by 6 and the next
    // call asks for 4. EINTR means a signal came before anything was written, so the call is
    // repeated.
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            // The error text is taken before close, which could overwrite errno.
            Log::Error("Cannot write " + path + ": " + ErrnoText());
            ::close(fd);
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    if (sync && ::fsync(fd) != 0) {
        Log::Error("Cannot flush " + path + " to the disk: " + ErrnoText());
        ::close(fd);
        return false;
    }
    // Some file systems, NFS among them, report a failed write only at close.
    if (::close(fd) != 0) {
        Log::Error("Cannot close " + path + ": " + ErrnoText());
        return false;
    }
    return true;
}

bool WriteAllAndSync(const std::string& path, const std::string& bytes) { return WriteAllTo(path, bytes, true); }

const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a directory";
    if (S_ISFIFO(mode)) return "a pipe";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a plain file";
}

// Device and inode together identify a file, so two hard links to it compare equal. If either name
// cannot be looked up the answer is false, as for a backup that does not exist yet.
bool SameFile(const std::string& a, const std::string& b) {
    struct stat sa {}, sb {};
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// A rename or unlink changes the folder, so the folder has to be flushed for the change to outlast
// a power cut. Errors are ignored because the change itself has already been made.
void SyncFolder(const std::string& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Makes path + ".bak" a durable copy of the current file. A hard link costs nothing; where the
// file system has none, the bytes are copied. The old backup is replaced only once the new one is
// complete.
bool KeepBackup(const std::string& path) {
    const std::string backup = AtomicFile::BackupPath(path);
    // link refuses a name that exists, so a staging file left by an interrupted run is removed
    // first.
    const std::string staging = backup + ".tmp";
    ::unlink(staging.c_str());
    // A write stopped between keeping the backup and replacing the file leaves the backup as a
    // second name of the current file; it already holds this content, and renaming one name of a
    // file over another does nothing, which would leave the staging name behind.
    if (SameFile(path, backup)) return true;
    if (::link(path.c_str(), staging.c_str()) != 0) {
        auto old = Files::ReadAll(path);
        if (!old || !WriteAllAndSync(staging, *old)) return false;
    }
    if (::rename(staging.c_str(), backup.c_str()) != 0) {
        Log::Error("Cannot keep backup " + backup + ": " + ErrnoText());
        ::unlink(staging.c_str());
        return false;
    }
    return true;
}

} // namespace

const std::string& Files::DataPath() {
    if (dataPath.empty()) {
        // The path is stored before the folder is made, so a failed creation is not tried again by
        // later calls. The returned reference shows a later SetDataPath.
        dataPath = DefaultDataPath();
        CreateFolder(dataPath);
    }
    return dataPath;
}

const std::string& Files::CachePath() {
    if (cachePath.empty()) {
        cachePath = DefaultCachePath();
        CreateFolder(cachePath);
    }
    return cachePath;
}

bool Files::SetDataPath(const std::string& folder) {
    // The new path stays in force even when its folder cannot be made and the result is false.
    dataPath = StripTrailingSlash(folder.empty() ? std::string(".") : folder);
    return CreateFolder(dataPath);
}

bool Files::SetCachePath(const std::string& folder) {
    cachePath = StripTrailingSlash(folder.empty() ? std::string(".") : folder);
    return CreateFolder(cachePath);
}

bool Files::CreateFolder(const std::string& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // Success is judged by whether a folder is there now, so one that already existed counts too.
    if (std::filesystem::is_directory(folder, ec)) return true;
    Log::Error("Cannot create the folder " + folder + (ec ? ": " + ec.message() : std::string()));
    return false;
}

bool Files::Exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::optional<std::string> Files::ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
}

bool Files::Present(const std::string& path) {
    struct stat st {};
    // An error other than a missing name, such as a parent folder that may not be searched, counts
    // as present: something may be there that cannot be seen.
    return ::stat(path.c_str(), &st) == 0 || (errno != ENOENT && errno != ENOTDIR);
}

std::string FileRead::Describe() const {
    switch (status) {
    case Status::Ok: return "was read";
    case Status::Missing: return "is missing";
    case Status::NotAFile: return "is not a regular file (" + reason + ")";
    case Status::Unreadable: return "cannot be read (" + reason + ")";
    case Status::TooLarge: return "is too large (" + reason + ")";
    }
    return "?";
}

// Checks the name, opens it, then checks the opened file again because the name may lead elsewhere
// by then. It reads until the end of the file and does not rely on the size reported before. bytes
// has content only when the status is Ok; failures after reading has begun clear it.
FileRead Files::Read(const std::string& path, std::size_t maxBytes) {
    FileRead result;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        // A name that does not lead to a file, a dangling link included, holds nothing.
        if (errno == ENOENT || errno == ENOTDIR) {
            result.status = FileRead::Status::Missing;
        } else {
            result.status = FileRead::Status::Unreadable;
            result.reason = ErrnoText();
        }
        return result;
    }
    if (!S_ISREG(st.st_mode)) {
        result.status = FileRead::Status::NotAFile;
        result.reason = KindOf(st.st_mode);
        return result;
    }
    // O_NONBLOCK: should the name have become a pipe since the look above, opening it must not wait.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        result.status = FileRead::Status::Unreadable;
        result.reason = ErrnoText();
        return result;
    }
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        result.status = FileRead::Status::NotAFile;
        result.reason = "not a plain file";
        ::close(fd);
        return result;
    }
    const auto tooLarge = [&] {
        result.status = FileRead::Status::TooLarge;
        result.reason = "more than " + std::to_string(maxBytes) + " bytes";
        result.bytes.clear();
        ::close(fd);
        return result;
    };
    if (static_cast<unsigned long long>(st.st_size) > maxBytes) return tooLarge();
    // The size can change while reading: one byte past the limit is enough to know.
    result.bytes.resize(static_cast<std::size_t>(st.st_size) + 1);
    std::size_t have = 0;
    for (;;) {
        // A 100-byte file starts with a 101-byte buffer: one read gives 100 bytes, the next
        // returns 0 and the loop ends. If the file grew and filled all 101, the buffer becomes 101
        // * 2 + 64 = 266 bytes, or maxBytes + 1 if that is less.
        if (have == result.bytes.size()) {
            // Tested before growing, so that the resize really adds room; a read into no room
            // returns 0 and would look like the end of the file.
            if (have > maxBytes) return tooLarge();
            result.bytes.resize(std::min(maxBytes + 1, have * 2 + 64));
        }
        ssize_t n = ::read(fd, result.bytes.data() + have, result.bytes.size() - have);
        if (n < 0) {
            if (errno == EINTR) continue;
            result.status = FileRead::Status::Unreadable;
            result.reason = ErrnoText();
            result.bytes.clear();
            ::close(fd);
            return result;
        }
        if (n == 0) break;
        have += static_cast<std::size_t>(n);
    }
    ::close(fd);
    if (have > maxBytes) {
        result.status = FileRead::Status::TooLarge;
        result.reason = "more than " + std::to_string(maxBytes) + " bytes";
        result.bytes.clear();
        return result;
    }
    result.bytes.resize(have);
    result.status = FileRead::Status::Ok;
    return result;
}

bool Files::WriteAll(const std::string& path, const std::string& bytes) { return WriteAllTo(path, bytes, false); }

bool Files::Delete(const std::string& path) {
    // A file already gone still gets the folder flush, which makes an earlier, unflushed removal
    // last as well.
    if (::unlink(path.c_str()) == 0 || errno == ENOENT) {
        SyncFolder(FolderOf(path));
        return true;
    }
    Log::Error("Cannot delete " + path + ": " + ErrnoText());
    return false;
}

// The temporary name depends only on the target's, so two writes to the same path must not
// overlap.
bool AtomicFile::Write(const std::string& path, const std::string& bytes, bool keepBackup) {
    const std::string folder = FolderOf(path);
    const std::string temp = TempPath(path);
    if (!WriteAllAndSync(temp, bytes)) {
        ::unlink(temp.c_str());
        return false;
    }
    // Until the rename below the target still holds the old content; the backup is a second name
    // for it, so at every moment one complete copy is reachable.
    if (keepBackup && Files::Exists(path) && !KeepBackup(path))
        Log::Warning("Writing " + path + " without a fresh backup");
    // Within one file system rename swaps the target in a single step, so a reader finds the old
    // file or the new one, not a mixture.
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        Log::Error("Cannot replace " + path + ": " + ErrnoText());
        ::unlink(temp.c_str());
        return false;
    }
    SyncFolder(folder);
    return true;
}

} // namespace mz
