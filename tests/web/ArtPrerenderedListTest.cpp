// The page draws the game's pictures with SDL_image's SVG reader; those it draws visibly apart
// from the desktop's librsvg are rasterised by librsvg when the page is built, as
// web/art-prerendered.txt lists them. New or changed art that the reader gets wrong must join the
// list: art-compare (tools/art, built beside the tests) measures every picture and fails on one
// that differs and is not listed.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The exit code of the program run with these arguments (its output in output), or -1 when it
// had not ended within the time (it is then killed).
int RunTool(const std::vector<std::string>& args, const std::string& output, std::chrono::seconds limit) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        // In the sanitizer build the libraries' own leaks at exit (fontconfig's, librsvg's) are not
        // what this measures.
        ::setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
        const int fd = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(fd, 1);
        ::dup2(fd, 2);
        std::vector<std::string> copy = args;
        std::vector<char*> argv;
        for (std::string& a : copy) argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        if (::waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    return -1;
}

} // namespace

TEST(WebArt, EveryPictureTheReaderDrawsApartIsRasterisedAheadOfTime) {
    // The tests run in the source folder; the tool is built in the same build folder as they are.
    const fs::path tool = fs::canonical("/proc/self/exe").parent_path().parent_path() / "tools/art/art-compare";
    ASSERT_TRUE(fs::exists(tool)) << tool << " is not built";
    const std::string output = (fs::temp_directory_path() / ("mizzara-art-compare-" + std::to_string(::getpid()) + ".txt")).string();
    const int code = RunTool({tool.string(), "--check", "web/art-prerendered.txt"}, output, std::chrono::seconds(120));
    std::ifstream in(output);
    std::stringstream report;
    report << in.rdbuf();
    std::error_code ignored;
    fs::remove(output, ignored);
    EXPECT_EQ(code, 0) << report.str();
    // The list was read and its pictures measured as the page shows them.
    EXPECT_NE(report.str().find("made ahead of time"), std::string::npos) << report.str();
}
