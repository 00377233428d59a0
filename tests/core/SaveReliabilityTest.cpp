// The save file against what a disk, a user or a crash can do to it: a good backup is used
// whatever became of the main file, a file that cannot be read is never written over, oversized
// files are not read, a full disk keeps the old copies, and a reset cannot be undone by a crash.
#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "FoundationFixture.h"
#include "app/PrintRecords.h"
#include "core/FirstRun.h"
#include "core/SaveSystem.h"

namespace mz::test {
namespace {

namespace fs = std::filesystem;

std::string ReadBytes(const std::string& path) { return Files::ReadAll(path).value_or(""); }

void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// A record worth keeping: two episodes and 30 stars.
GameData Progress() {
    GameData d;
    d.EpisodesUnlocked = 2;
    d.Ep1LevelsUnlocked = 18;
    d.Ep2LevelsUnlocked = 4;
    for (int i = 0; i < 10; ++i) {
        d.EP1BestScores[i] = 20.0f + static_cast<float>(i);
        d.EP1Stars[i] = 3;
    }
    return d;
}

// An entry of this level whose text starts with the given words.
bool LoggedStart(LogLevel level, const std::string& start) {
    for (const LogEntry& e : Log::Captured())
        if (e.level == level && e.text.rfind(start, 0) == 0) return true;
    return false;
}

// Runs fn as an unprivileged user (root reads any file whatever its mode) in a child process and
// gives its exit code; without root it simply runs here.
int Unprivileged(const std::function<int()>& fn) {
    if (::geteuid() != 0) return fn();
    pid_t pid = ::fork();
    if (pid == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(99);
        ::_exit(fn());
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100;
}

class SaveReliabilityTest : public FoundationFixture {
protected:
    std::string path() const { return SaveSystem::SavePath(); }
    std::string backup() const { return SaveSystem::BackupPath(); }
    void MarkFirstRunDone() { Settings::SetString(std::string(FirstRun::markerKey), std::string(FirstRun::markerValue)); }
    // The progress saved twice, so the file and its backup both hold it.
    DataManager* SavedProgress() {
        DataManager* holder = MakeHolder();
        holder->CopyFrom(Progress());
        EXPECT_TRUE(holder->SaveGameData());
        EXPECT_TRUE(holder->SaveGameData());
        return holder;
    }
    std::string PrintSaveOutput(int& code) {
        std::ostringstream out;
        code = PrintSave(out);
        return out.str();
    }
};

TEST_F(SaveReliabilityTest, AGoodBackupIsUsedWhateverBecameOfTheSaveFile) {
    const std::vector<std::pair<const char*, std::function<void(const std::string&)>>> fates = {
        {"missing", [](const std::string& p) { fs::remove(p); }},
        {"a directory", [](const std::string& p) { fs::remove(p); fs::create_directory(p); }},
        {"a pipe", [](const std::string& p) { fs::remove(p); ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }},
        {"a device", [](const std::string& p) { fs::remove(p); fs::create_symlink("/dev/zero", p); }},
        {"a dangling link", [](const std::string& p) { fs::remove(p); fs::create_symlink(p + ".gone", p); }},
    };
    MarkFirstRunDone();
    for (const auto& [fate, apply] : fates) {
        SCOPED_TRACE(fate);
        DataManager* holder = SavedProgress();
        apply(path());

        holder->CopyFrom(GameData{});
        holder->LoadGameData();
        EXPECT_EQ(GameData(*holder), Progress()) << "the backup holds the progress";
        EXPECT_TRUE(Logged(LogLevel::Warning, "Progress restored from the backup " + backup()));
        int code = 0;
        EXPECT_NE(PrintSaveOutput(code).find("\"EpisodesUnlocked\": 2"), std::string::npos);
        EXPECT_EQ(code, 0);

        // Saves go on from the restored record: the progress outlives every later backup.
        if (fs::is_directory(path())) fs::remove(path());
        holder->SaveGameData();
        holder->SaveGameData();
        EXPECT_EQ(SaveSystem::Decode(ReadBytes(path())), Progress());
        EXPECT_EQ(SaveSystem::Decode(ReadBytes(backup())), Progress());

        fs::remove(path());
        fs::remove(backup());
        Log::ClearCaptured();
        E().RunFrames(1, 60); // removes the holder's object
    }
}

TEST_F(SaveReliabilityTest, LostSettingsAndAMissingSaveFileStillFindTheBackup) {
    SavedProgress();
    fs::remove(path());
    fs::remove(Settings::FilePath());
    Settings::Load();
    E().RunFrames(1, 60);
    DataManager::instance = nullptr;
    DataManager* fresh = MakeHolder("Fresh");
    FirstRun::Initialise();
    EXPECT_EQ(GameData(*fresh), Progress()) << "the first-run record must not replace the backup's progress";
    EXPECT_EQ(SaveSystem::Decode(ReadBytes(backup())), Progress());
}

TEST_F(SaveReliabilityTest, AnIntactFileThatCannotBeReadIsKeptAndNeverWrittenOver) {
    SavedProgress();
    const std::string before = ReadBytes(path());
    ASSERT_EQ(::chmod(path().c_str(), 0), 0);
    fs::permissions(temp->Path(), fs::perms::all);
    fs::permissions(temp->Path() / "data", fs::perms::all);
    fs::remove(backup());

    const int code = Unprivileged([&] {
        Log::ClearCaptured();
        DataManager* holder = DataManager::instance;
        holder->CopyFrom(GameData{});
        holder->EpisodesUnlocked = 1;
        holder->Ep1LevelsUnlocked = 1;
        holder->LoadGameData();
        if (!Log::Contains(LogLevel::Error, "The save file " + path() + " cannot be read (Permission denied)")) return 1;
        if (LoggedStart(LogLevel::Error, "Save file damaged")) return 2;
        if (holder->SaveGameData()) return 3;
        if (!LoggedStart(LogLevel::Error, "Progress not saved: the save file " + path() + " cannot be read")) return 4;
        return 0;
    });
    EXPECT_EQ(code, 0);
    ::chmod(path().c_str(), 0644);
    EXPECT_EQ(ReadBytes(path()), before) << "the unreadable file still holds the 30 stars";
}

TEST_F(SaveReliabilityTest, FilesFarLargerThanASaveAreNotRead) {
    MarkFirstRunDone();
    DataManager* holder = SavedProgress();
    // A record followed by padding, and a sparse file of 8 GB that reading whole would not survive.
    WriteBytes(path(), SaveSystem::Encode(GameData{}) + std::string(100000, 'x'));
    holder->CopyFrom(GameData{});
    holder->LoadGameData();
    EXPECT_EQ(GameData(*holder), Progress());
    EXPECT_TRUE(LoggedStart(LogLevel::Error, "Save file damaged: " + path() + " (is too large"));

    fs::resize_file(path(), 8ull << 30);
    holder->CopyFrom(GameData{});
    holder->LoadGameData();
    EXPECT_EQ(GameData(*holder), Progress());
    int code = 0;
    PrintSaveOutput(code);
    EXPECT_EQ(code, 0);
    // A damaged file never becomes the backup.
    holder->SaveGameData();
    EXPECT_EQ(SaveSystem::Decode(ReadBytes(backup())), Progress());
}

TEST_F(SaveReliabilityTest, OversizedOrPaddedSettingsCountAsDamaged) {
    const std::string good = "{\"Music\": \"on\"}";
    const std::vector<std::pair<const char*, std::function<void(const std::string&)>>> files = {
        {"NUL bytes after the JSON", [&](const std::string& p) { WriteBytes(p, good + std::string(4096, '\0')); }},
        {"a sparse gigabyte after the JSON", [&](const std::string& p) { WriteBytes(p, good); fs::resize_file(p, 1ull << 30); }},
        {"two megabytes of blanks", [&](const std::string& p) { WriteBytes(p, good + std::string(2 << 20, ' ')); }},
    };
    for (const auto& [what, write] : files) {
        SCOPED_TRACE(what);
        write(Settings::FilePath());
        Settings::Load();
        EXPECT_EQ(Settings::GetString("Music"), "");
        EXPECT_TRUE(LoggedStart(LogLevel::Error, "Settings file damaged: " + Settings::FilePath()));
        std::ostringstream out;
        EXPECT_EQ(PrintSettings(out), 1);
        // The first write moves the damaged file aside and leaves a small, clean store.
        Settings::SetString("Sound", "off");
        EXPECT_LT(fs::file_size(Settings::FilePath()), 100u);
        fs::remove(Settings::DamagedPath());
        Log::ClearCaptured();
    }
}

TEST_F(SaveReliabilityTest, MessagesSayWhatIsWrongAndAFirstRunIsNoError) {
    // The very first load finds nothing, as it should: information, not an error.
    MakeHolder()->LoadGameData();
    EXPECT_TRUE(Logged(LogLevel::Info, "Save file not found in " + path()));
    EXPECT_FALSE(Logged(LogLevel::Error, "Save file not found in"));

    MarkFirstRunDone();
    Log::ClearCaptured();
    SaveSystem::LoadDataManager();
    EXPECT_TRUE(Logged(LogLevel::Error, "Save file not found in " + path()));

    fs::create_directory(path());
    Log::ClearCaptured();
    SaveSystem::LoadDataManager();
    EXPECT_TRUE(Logged(LogLevel::Error, "The save file " + path() + " is not a regular file (a directory)"));
    EXPECT_FALSE(Logged(LogLevel::Error, "not found"));
    int code = 0;
    PrintSaveOutput(code);
    EXPECT_EQ(code, 1);
}

TEST_F(SaveReliabilityTest, ASaveStoppedBeforeTheRenameLeavesNoStrayFile) {
    DataManager* holder = SavedProgress();
    // Stopped between keeping the backup and replacing the file: the backup is a second name of it.
    fs::remove(backup());
    fs::create_hard_link(path(), backup());
    GameData next = Progress();
    next.EP2Stars[0] = 2;
    holder->CopyFrom(next);
    ASSERT_TRUE(holder->SaveGameData());
    EXPECT_FALSE(fs::exists(backup() + ".tmp"));
    EXPECT_EQ(SaveSystem::Decode(ReadBytes(backup())), Progress());
    EXPECT_EQ(SaveSystem::Decode(ReadBytes(path())), next);
}

TEST_F(SaveReliabilityTest, TheResetDeletesTheSaveFilesBeforeTheSettings) {
    SavedProgress();
    MarkFirstRunDone();
    events.clear();
    FirstRun::ResetProgress();
    int deleted = -1, cleared = -1;
    for (int i = 0; i < static_cast<int>(events.size()); ++i) {
        if (events[i].value("event", "") == "settings_cleared") cleared = i;
        if (events[i].value("event", "") == "log" && events[i].value("text", "") == "Data path /jlsm.jl Reset Complete") deleted = i;
    }
    ASSERT_GE(deleted, 0);
    ASSERT_GE(cleared, 0);
    EXPECT_LT(deleted, cleared) << "a stop between the two steps must not bring the old progress back";
}

TEST_F(SaveReliabilityTest, AResetStoppedBeforeClearingTheSettingsStartsFromTheFirstRunRecord) {
    SavedProgress();
    MarkFirstRunDone();
    SaveSystem::DeleteAllSaveFiles(); // the reset's first step, then the game stopped
    E().RunFrames(1, 60);
    DataManager::instance = nullptr;
    DataManager* fresh = MakeHolder("Fresh");
    FirstRun::Initialise();
    GameData first;
    first.EpisodesUnlocked = 1;
    first.Ep1LevelsUnlocked = 1;
    EXPECT_EQ(GameData(*fresh), first);
    EXPECT_EQ(SaveSystem::Decode(ReadBytes(path())), first);
}

TEST_F(SaveReliabilityTest, AFullDiskKeepsTheOldFileAndTheBackup) {
    DataManager* holder = SavedProgress();
    GameData older = Progress();
    older.EP1Stars[0] = 1;
    holder->CopyFrom(older);
    holder->SaveGameData(); // backup: Progress(), file: older
    const std::string file = ReadBytes(path()), copy = ReadBytes(backup());

    // No room for more than 100 bytes in any file this process writes.
    struct sigaction ignore {}, old {};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGXFSZ, &ignore, &old);
    rlimit before {};
    ::getrlimit(RLIMIT_FSIZE, &before);
    rlimit tiny = before;
    tiny.rlim_cur = 100;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tiny), 0);
    holder->CopyFrom(Progress());
    const bool saved = holder->SaveGameData();
    ::setrlimit(RLIMIT_FSIZE, &before);
    ::sigaction(SIGXFSZ, &old, nullptr);

    EXPECT_FALSE(saved);
    EXPECT_TRUE(Logged(LogLevel::Error, "Progress could not be saved to " + path()));
    EXPECT_EQ(ReadBytes(path()), file);
    EXPECT_EQ(ReadBytes(backup()), copy);
    EXPECT_FALSE(fs::exists(AtomicFile::TempPath(path())));
    // The game goes on and the next save, with room again, goes through.
    EXPECT_TRUE(holder->SaveGameData());
    EXPECT_EQ(SaveSystem::Decode(ReadBytes(path())), Progress());
}

} // namespace
} // namespace mz::test
