// The engine's frame without drawing, level by level: wall microseconds per frame and heap
// allocations per frame over a whole solution (a counting allocator wraps the program's heap, so a
// frame that allocates shows up here), for profiling the fixed per-frame cost:
//   build/<dir>/bench/bench_engine_frame                 the busiest level of each episode
//   build/<dir>/bench/bench_engine_frame 1:16 3:18       these levels (episode:level)
//   build/<dir>/bench/bench_engine_frame --repeat 50 1:16   play each solution 50 times (for perf)
#include <dlfcn.h>
#include <execinfo.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <new>
#include <string>
#include <vector>

#include "BenchSetup.h"
#include "levels/format/LevelMap.h"
#include "platform/automation/ScriptRunner.h"
#include "platform/core/Engine.h"
#include "scenes/SceneList.h"
#include "scenes/levels/EpisodeLevels.h"
#include "scenes/levels/LevelScene.h"

namespace {

// Raised by the replacement operator new further down, which serves the whole program, so it also
// counts set-up and other threads. It only grows; Play reads it before and after a frame and keeps
// the difference. Relaxed order is enough, as nothing else is published through it.
std::atomic<long> allocations{0};
// With --sites: where the frames' allocations come from (return addresses, printed for addr2line).
bool recordSites = false;
// True only while engine.Frame runs, so RecordSite passes over what scene loading, the script
// runner and the printing allocate.
bool inFrame = false;
// Recording allocates too (the map and its nodes), which comes back into operator new and
// RecordSite; without this guard it would recurse without end. Those nested calls still raise
// `allocations`, so the figures of a run with --sites include them.
bool inRecord = false;
constexpr int kDepth = 6;
struct Site {
    // Slots past the end of a short stack stay null, and the report skips them.
    void* at[kDepth] = {};
    // Makes the address list a map key: two allocations share a site only when all kDepth callers
    // agree, so one line reached by two paths counts as two sites.
    bool operator<(const Site& o) const { return std::lexicographical_compare(at, at + kDepth, o.at, o.at + kDepth); }
};
// Made at the first recorded allocation and kept until exit. It stays null without --sites, which
// is how main knows to print no report.
std::map<Site, long>* sites = nullptr;

void RecordSite() {
    if (!recordSites || !inFrame || inRecord) return;
    inRecord = true;
    // Two slots more than a site keeps, for RecordSite and operator new themselves, which head the
    // trace and are dropped. With n = 8, frames 2 to 7 fill at[0] to at[5]; with n = 5 only at[0]
    // to at[2] are set.
    void* frames[kDepth + 2] = {};
    const int n = backtrace(frames, kDepth + 2);
    Site site;
    for (int i = 2; i < n && i - 2 < kDepth; ++i) site.at[i - 2] = frames[i];
    if (!sites) sites = new std::map<Site, long>();
    ++(*sites)[site];
    inRecord = false;
}

// The steady clock never jumps when the system time is set, so differences are reliable; a single
// value means nothing.
double NowSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// In memory where there is a folder for it, so the disk's flush of the save files is not timed.
const std::string kDataDir =
    ((std::filesystem::is_directory("/dev/shm") ? std::filesystem::path("/dev/shm") : std::filesystem::temp_directory_path()) /
     ("mizzara-engine-frame-" + std::to_string(::getpid())))
        .string();

// An episode whose solutions do not count from the first frame gets its start lines put before the
// solution. An unknown episode gives an empty script, which Play reports as no play.
std::vector<std::string> SolutionScript(int episode, int level) {
    const mz::EpisodeLevels* levels = mz::LevelScene::Episode(episode);
    std::vector<std::string> script;
    if (!levels) return script;
    if (!levels->solutionFromFirstFrame) script = levels->replayStart;
    const std::vector<std::string> solution = mz::LevelMap::Load(bench::ShippedLevel(episode, level)).SolutionLines();
    script.insert(script.end(), solution.begin(), solution.end());
    return script;
}

// One replay's figures. `frames` stays 0 when the level could not be played, and main tests that
// before it divides. frameMicros keeps play order, which the list of slowest frames relies on.
struct Played {
    std::vector<double> frameMicros;
    long frames = 0;
    long allocations = 0;
    long rebuilds = 0;
    double seconds = 0.0;
};

Played Play(int episode, int level) {
    Played out;
    // Comes before the engine is made, and again for each repeat, so no play inherits the clock or
    // process flags of the one before.
    bench::PrepareGame(kDataDir);
    const std::vector<std::string> script = SolutionScript(episode, level);
    mz::Engine engine;
    engine.SetSceneList(mz::GameSceneList());
    // The scene name is put together from the numbers: 1 and 16 give EP1Level16. An empty script
    // is refused first, so no scene is loaded for nothing.
    if (script.empty() || !engine.LoadSceneNow("EP" + std::to_string(episode) + "Level" + std::to_string(level))) return out;
    // The runner steps the game through this callback, so each frame the script asks for is timed
    // and counted, while the runner's own work between frames is not.
    mz::ScriptRunner runner(engine, 60, {[&] {
                                             const long a0 = allocations.load(std::memory_order_relaxed);
                                             const double t0 = NowSeconds();
                                             inFrame = true;
                                             engine.Frame(1.0 / 60.0);
                                             inFrame = false;
                                             out.seconds += NowSeconds() - t0;
                                             out.frameMicros.push_back((NowSeconds() - t0) * 1e6);
                                             out.allocations += allocations.load(std::memory_order_relaxed) - a0;
                                             ++out.frames;
                                         },
                                         nullptr});
    runner.Run(script);
    out.rebuilds = engine.UpdateListRebuilds();
    return out;
}

} // namespace

void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    RecordSite();
    // malloc(0) may return null, which would look like a failure and throw, though a new of zero
    // bytes must succeed; it therefore asks for 1 byte.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// Forwards, so an array is counted once and comes from malloc as well.
void* operator new[](std::size_t size) { return operator new(size); }
// All the delete forms must end in free, because the memory came from malloc; free accepts null.
// The sized forms have no use for the size.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

int main(int argc, char** argv) {
    int repeat = 3;
    std::vector<std::pair<int, int>> levels;
    // Arguments may come in any order, and one that matches no form is passed over. A repeat count
    // that is not a number reads as 0 and is raised to 1, so the divisions by `repeat` below hold.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        int e = 0, l = 0;
        if (arg == "--sites")
            recordSites = true;
        else if (arg == "--repeat" && i + 1 < argc)
            repeat = std::max(1, std::atoi(argv[++i]));
        else if (std::sscanf(arg.c_str(), "%d:%d", &e, &l) == 2)
            levels.emplace_back(e, l);
    }
    if (levels.empty()) levels = {{1, 16}, {2, 9}, {3, 18}};
    std::printf("engine frame without drawing, over each solution:\n");
    for (auto [episode, level] : levels) {
        Played total;
        for (int r = 0; r < repeat; ++r) {
            const Played p = Play(episode, level);
            total.frames += p.frames;
            total.allocations += p.allocations;
            total.rebuilds += p.rebuilds;
            total.seconds += p.seconds;
            // Plays are joined end to end, so an index here gives both the play and the frame in
            // it.
            total.frameMicros.insert(total.frameMicros.end(), p.frameMicros.begin(), p.frameMicros.end());
        }
        // Past this point there is at least one time, which the divisions and the picks from the
        // sorted list need.
        if (total.frames == 0) {
            std::printf("  EP%dLevel%d: no play\n", episode, level);
            continue;
        }
        const double n = static_cast<double>(total.frames);
        // Frames and rebuilds are shown per play, by whole division: 2700 frames over 3 plays
        // print as 900. The time and allocation figures are averages over all the frames.
        std::printf("  EP%dLevel%-3d %6ld frames: %6.2f us a frame, %6.2f allocations a frame, update lists made %ld times\n", episode, level,
                    total.frames / repeat, total.seconds * 1e6 / n, static_cast<double>(total.allocations) / n, total.rebuilds / repeat);
        // A copy is sorted, since the original order is still needed to number the slowest frames.
        std::vector<double> sorted = total.frameMicros;
        std::sort(sorted.begin(), sorted.end());
        double slowSum = 0.0;
        for (double t : sorted)
            if (t > 50.0) slowSum += t;
        // Picks by position: of 2700 times, the median is entry 1350 and p90 entry 2430.
        std::printf("      median %.2f us, p90 %.2f us, frames over 50 us: %.0f us in all (%.2f us a frame); slowest frames:", sorted[sorted.size() / 2],
                    sorted[sorted.size() * 9 / 10], slowSum, slowSum / n);
        // Sorting indices instead of times keeps each time tied to its frame.
        std::vector<std::size_t> order(total.frameMicros.size());
        for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
        std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return total.frameMicros[a] > total.frameMicros[b]; });
        // The remainder turns a joined index into a frame of the replay: at 900 frames a play,
        // index 1850 prints as #50. This counts on each play having the same length.
        for (std::size_t i = 0; i < 8 && i < order.size(); ++i)
            std::printf(" #%zu %.0f", order[i] % static_cast<std::size_t>(total.frames / repeat), total.frameMicros[order[i]]);
        std::printf("\n");
    }
    if (sites) {
        // The map is ordered by address, so it is copied out with the count first to sort by
        // frequency.
        std::vector<std::pair<long, Site>> top;
        for (const auto& [site, count] : *sites) top.emplace_back(count, site);
        std::sort(top.begin(), top.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        std::printf("allocation sites in frames (count, then module+offset of each caller, for addr2line -f -C -i -e):\n");
        for (std::size_t i = 0; i < top.size() && i < 25; ++i) {
            std::printf("  %ld", top[i].first);
            for (void* a : top[i].second.at) {
                Dl_info info{};
                // Taking off the module's load address gives an offset that stays the same from
                // run to run. A return address points just past its call, so 1 less falls inside
                // the call and addr2line names the right line.
                if (a && dladdr(a, &info) && info.dli_fname)
                    std::printf(" %s+0x%lx", std::filesystem::path(info.dli_fname).filename().c_str(),
                                static_cast<unsigned long>(static_cast<char*>(a) - static_cast<char*>(info.dli_fbase)) - 1);
            }
            std::printf("\n");
        }
    }
    std::error_code ignored;
    // The error-code form does not throw, so a folder that cannot be removed does not spoil a
    // finished run.
    std::filesystem::remove_all(kDataDir, ignored);
    return 0;
}
