#pragma once
// Starting the real game binary under a virtual X display (xvfb-run), for the end-to-end tests of
// this folder: programs run from an argument list with no shell in between.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace mz::test {

// xvfb-run itself exits 5 when it cannot clean up its own temporary folder (seen now and then on a
// busy machine, after the game has ended): that is the display's trouble, not the game's, so the
// run is made again.
constexpr int kXvfbRunTrouble = 5;
constexpr int kXvfbRunAttempts = 3;

// Starts a program with an argument list; -1 when it cannot be started.
inline pid_t StartProgram(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    return pid;
}

// The exit code of a started program once it has ended (-1 when it was killed or is not ours).
inline int WaitForProgram(pid_t pid) {
    int status = 0;
    if (pid <= 0 || waitpid(pid, &status, 0) < 0) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Whether a started program has ended, without waiting; its exit code goes to `code`.
inline bool ProgramEnded(pid_t pid, int& code) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) != pid) return false;
    code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return true;
}

// Runs a program with an argument list (no shell) and returns its exit code.
inline int RunProgram(const std::vector<std::string>& args) { return WaitForProgram(StartProgram(args)); }

inline bool HaveXvfb() { return RunProgram({"sh", "-c", "command -v xvfb-run >/dev/null"}) == 0; }

// The game with a real window on the virtual display: no video driver forced, no sound device,
// and no leak check in a sanitizer build (it would blame the X libraries of the child).
inline void UseWindowedGame() {
    setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
    unsetenv("SDL_VIDEODRIVER");
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

// xvfb-run with the X server's own arguments (`-screen 0 WxHxD ...`), then the game's arguments.
inline std::vector<std::string> GameUnderXvfb(const std::string& serverArgs, const std::vector<std::string>& gameArgs) {
    std::vector<std::string> args{"xvfb-run", "-a", "-s", serverArgs, MIZZARA_BINARY};
    args.insert(args.end(), gameArgs.begin(), gameArgs.end());
    return args;
}

// The exit status of a run under a virtual display, made again while xvfb-run has trouble of its own.
inline int RunUnderXvfb(const std::string& serverArgs, const std::vector<std::string>& gameArgs) {
    int status = kXvfbRunTrouble;
    for (int attempt = 0; attempt < kXvfbRunAttempts && status == kXvfbRunTrouble; ++attempt)
        status = RunProgram(GameUnderXvfb(serverArgs, gameArgs));
    return status;
}

} // namespace mz::test
