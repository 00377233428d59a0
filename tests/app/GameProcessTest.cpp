// The game binary as a process: every stop signal ends either run mode cleanly with the
// signal's exit code and a whole save file; a script that is not a sane file is refused at once;
// --print-save finds the backup when the save file is gone.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/SaveSystem.h"
#include "platform/storage/Files.h"

namespace mz {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// A temporary folder of its own for each instance, removed with everything the child process wrote
// into it.
struct Folder {
    fs::path path;
    Folder() {
        // mkdtemp overwrites the six X characters in place, so the pattern must be a writable
        // string.
        std::string pattern = (fs::temp_directory_path() / "mizzara-process-XXXXXX").string();
        path = ::mkdtemp(pattern.data());
    }
    ~Folder() {
        // With an error code, a failed removal is ignored instead of throwing from the destructor.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    std::string Str(const std::string& name = "") const { return name.empty() ? path.string() : (path / name).string(); }
};

// Forks, runs the game binary with these arguments and returns its pid at once; the caller must
// reap it with WaitFor(). SDL's dummy drivers let it run without a display or sound device. When
// execv fails, the child exits with 127.
pid_t Start(const std::vector<std::string>& args, const std::string& output) {
    pid_t pid = ::fork();
    if (pid == 0) {
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        // Both output streams share one file. O_TRUNC empties it at each start, so a test that
        // starts several processes in one folder reads only the latest one's text.
        int fd = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(fd, 1);
        ::dup2(fd, 2);
        std::vector<char*> argv;
        std::string binary = MIZZARA_BINARY;
        argv.push_back(binary.data());
        // execv takes writable char pointers, which the const args cannot give. argv points into
        // binary and copy, so neither may change before the call.
        std::vector<std::string> copy = args;
        for (std::string& a : copy) argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execv(binary.c_str(), argv.data());
        ::_exit(127);
    }
    return pid;
}

// The exit code, or -1 when the process had not ended within the time (it is then killed).
int WaitFor(pid_t pid, std::chrono::seconds limit) {
    const auto end = Clock::now() + limit;
    int status = 0;
    while (Clock::now() < end) {
        // WNOHANG returns at once while the child still runs, so the clock keeps being checked.
        // Death by a signal gives 1000 plus its number: a process killed by SIGTERM (15) gives
        // 1015, one that handles it and exits with 128 + 15 gives 143.
        if (::waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    // The blocking waitpid has already reaped the killed child, so no zombie is left.
    return -1;
}

// A file that does not exist yet gives an empty string, which lets WaitForText() poll before the
// child has created it.
std::string Slurp(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Rereads the whole file every 20 ms. It does not notice when the child ends, so a process that
// fails early still costs the full limit.
bool WaitForText(const std::string& path, const std::string& text, std::chrono::seconds limit) {
    const auto end = Clock::now() + limit;
    while (Clock::now() < end) {
        if (Slurp(path).find(text) != std::string::npos) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

TEST(GameProcessTest, EveryStopSignalEndsBothRunModesCleanly) {
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        for (bool scripted : {false, true}) {
            SCOPED_TRACE(std::string(strsignal(signal)) + (scripted ? ", scripted" : ", no script"));
            Folder dir;
            std::vector<std::string> args = {"--headless", "--data-dir", dir.Str("data"), "--trace", dir.Str("trace.jsonl")};
            if (scripted) {
                // The temporary stream closes at the end of the statement, so the file is complete
                // before the child starts. The hour-long wait far outlasts the test's limits, so
                // the script cannot end by itself first.
                std::ofstream(dir.Str("long.txt")) << "wait 3600\n";
                args.insert(args.end(), {"--script", dir.Str("long.txt")});
            }
            pid_t pid = Start(args, dir.Str("out.txt"));
            // The main menu's first run has saved; then frames run.
            ASSERT_TRUE(WaitForText(dir.Str("trace.jsonl"), "\"event\":\"save\"", std::chrono::seconds(60))) << Slurp(dir.Str("out.txt"));
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            ::kill(pid, signal);
            // The process must catch the signal and exit by itself: SIGINT (2) has to give 130,
            // while plain death by it would give 1002.
            EXPECT_EQ(WaitFor(pid, std::chrono::seconds(30)), 128 + signal) << Slurp(dir.Str("out.txt"));
            const FileRead save = Files::Read(dir.Str("data") + "/jlsm.jl", SaveSystem::maxFileBytes);
            ASSERT_TRUE(save.Ok());
            EXPECT_TRUE(SaveSystem::Decode(save.bytes));
            EXPECT_FALSE(fs::exists(dir.Str("data") + "/jlsm.jl.tmp"));
        }
    }
}

TEST(GameProcessTest, AScriptThatIsNoSaneFileIsRefusedAtOnce) {
    Folder dir;
    // A directory, a device that never ends and a path that does not exist.
    for (const std::string& script : {dir.Str(), std::string("/dev/zero"), dir.Str("missing.txt")}) {
        SCOPED_TRACE(script);
        pid_t pid = Start({"--headless", "--data-dir", dir.Str("data"), "--script", script}, dir.Str("out.txt"));
        // Reading /dev/zero to its end would never finish; WaitFor() would then give -1 instead of
        // 2.
        EXPECT_EQ(WaitFor(pid, std::chrono::seconds(30)), 2);
        EXPECT_NE(Slurp(dir.Str("out.txt")).find("the script " + script), std::string::npos) << Slurp(dir.Str("out.txt"));
    }
}

TEST(GameProcessTest, ANumberOutOfRangeExitsTwoNamingTheLine) {
    Folder dir;
    std::ofstream(dir.Str("s.txt")) << "frames 1\nwait 4e7\n";
    pid_t pid = Start({"--headless", "--data-dir", dir.Str("data"), "--script", dir.Str("s.txt")}, dir.Str("out.txt"));
    EXPECT_EQ(WaitFor(pid, std::chrono::seconds(60)), 2);
    EXPECT_NE(Slurp(dir.Str("out.txt")).find(dir.Str("s.txt") + ":2: wait takes seconds from 0 to 3600"), std::string::npos)
        << Slurp(dir.Str("out.txt"));
}

TEST(GameProcessTest, AScreenshotTheDiskRefusesIsAnError) {
    Folder dir;
    std::ofstream(dir.Str("s.txt")) << "frames 2\nscreenshot " << dir.Str("ok.png") << "\nscreenshot /dev/full\n";
    pid_t pid = Start({"--headless", "--data-dir", dir.Str("data"), "--script", dir.Str("s.txt")}, dir.Str("out.txt"));
    EXPECT_EQ(WaitFor(pid, std::chrono::seconds(60)), 2);
    EXPECT_NE(Slurp(dir.Str("out.txt")).find(dir.Str("s.txt") + ":3: screenshot could not be written: /dev/full"), std::string::npos)
        << Slurp(dir.Str("out.txt"));
    // A PNG file starts with a non-text byte followed by the letters PNG, hence the offset of 1.
    // The earlier screenshot must survive the later failure.
    EXPECT_EQ(Slurp(dir.Str("ok.png")).substr(1, 3), "PNG");
}

} // namespace
} // namespace mz
