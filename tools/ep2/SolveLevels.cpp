// ep2-solve: proves episode-2 level files by playing them through the real game, headless and in
// process, and writes what wins into each file.
//
//   ep2-solve [--write] [--jobs N] [--check] FILE...
//
// For each file it reads the `plan` map property (Search.h), plays a grid of candidate throws,
// platform moves and pauses, takes the winning candidate (three stars) farthest from any losing
// one whose every variant with one point moved 3 px in any of the 8 directions or one action moved
// 1 or 2 frames still wins, and measures the largest shift in pixels and frames that still wins.
// With --write the script goes into the file's `solution` and the shifts into `forgiveness`.
// With --check it only replays the file's own solution and its variants. Exit status 0 only when
// every file is proven.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ep2/Ep2Replay.h"
#include "ep2/Search.h"

namespace {

// What a child process reports about one played script. The defaults describe a loss, so a script
// with no report counts as lost.
struct Outcome {
    bool won = false;
    int stars = 0;
    float secondsLeft = 0.0f;
    bool released = false;
    // A win with fewer than three stars is treated as a loss in the ranking and in the variant
    // checks.
    bool Good() const { return won && stars == 3; }
};

// Upper limit on child processes per batch; main sets it from --jobs and keeps it at 1 or more.
int jobs = 8;

// Plays every script, spread over `jobs` child processes (the engine is one per process).
std::vector<Outcome> PlayAll(const ep2::LevelInfo& level, const std::vector<ep2::Script>& scripts) {
    // Indexed like `scripts`. A child sends its report only after its whole share is played, so if
    // it dies early all of its scripts keep the default loss.
    std::vector<Outcome> results(scripts.size());
    if (scripts.empty()) return results;
    // Never more processes than scripts, so each child has at least one to play.
    const int workers = std::max(1, std::min<int>(jobs, static_cast<int>(scripts.size())));
    std::vector<std::pair<pid_t, int>> children;
    for (int w = 0; w < workers; ++w) {
        int fds[2];
        if (pipe(fds) != 0) {
            std::perror("pipe");
            std::exit(3);
        }
        const pid_t pid = fork();
        if (pid == 0) {
            close(fds[0]);
            mz::Log::SetEcho(false);
            // Replay::Run empties its data folder at the start of a run, so every child needs a
            // folder of its own; the process id in the name keeps them apart.
            ep2::Replay replay("/tmp/ep2-solve-" + std::to_string(getpid()));
            std::string out;
            // Scripts are dealt out in turn: with 8 workers, worker 2 plays 2, 10, 18 and so on.
            // No coordination is needed, since the share follows from `w` alone.
            for (std::size_t i = static_cast<std::size_t>(w); i < scripts.size(); i += static_cast<std::size_t>(workers)) {
                // The 0.5 s is added to the script's closing wait: with "wait 5" a run goes on for
                // at most 330 frames after its last line, fewer if the level ends.
                const ep2::ReplayResult r = replay.Run(level.path, level.level, scripts[i].lines, 0.5);
                char line[96];
                // The five fields must match, in order and number, what the parent reads back
                // below. The script index travels along, so reports can arrive in any order.
                std::snprintf(line, sizeof line, "%zu %d %d %.3f %d\n", i, r.won ? 1 : 0, r.stars, r.secondsLeft, r.released ? 1 : 0);
                out += line;
            }
            std::size_t done = 0;
            // A pipe may take only part of the text at a time, so the rest is offered again until
            // all of it is written or an error occurs.
            while (done < out.size()) {
                const ssize_t n = write(fds[1], out.data() + done, out.size() - done);
                if (n <= 0) break;
                done += static_cast<std::size_t>(n);
            }
            close(fds[1]);
            std::filesystem::remove_all("/tmp/ep2-solve-" + std::to_string(getpid()));
            // Leaves without flushing stdio or running static destructors. The child inherited the
            // parent's buffered output, and a normal exit could print that text a second time.
            _exit(0);
        }
        // The parent must drop its copy of the write end, or its read would never see the end of
        // the data. Doing so before the next fork also keeps later children from inheriting it.
        close(fds[1]);
        children.emplace_back(pid, fds[0]);
    }
    // Children are drained one after another. One that fills its pipe simply blocks until its turn
    // comes, and it is reaped only after its data has been read to the end, so neither side waits
    // for the other.
    for (auto& [pid, fd] : children) {
        std::string text;
        char buffer[4096];
        ssize_t n = 0;
        while ((n = read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<std::size_t>(n));
        close(fd);
        int status = 0;
        waitpid(pid, &status, 0);
        std::istringstream in(text);
        std::size_t i = 0;
        int won = 0, stars = 0, released = 0;
        float left = 0.0f;
        while (in >> i >> won >> stars >> left >> released)
            if (i < results.size()) results[i] = Outcome{won != 0, stars, left, released != 0};
    }
    return results;
}

// Every variant of the level's rule: 3 px in 8 directions and 1 and 2 frames either way.
std::vector<ep2::Script> RuleVariants(const ep2::Script& s) {
    // Passing 0 switches off the other kind of shift. A script with a single throw gives 32
    // variants: two points in 8 directions make 16, and four actions (click, press, move, release)
    // moved 1 and 2 frames either way make another 16.
    std::vector<ep2::Script> all = ep2::Variants(s, 3, 0);
    for (int f : {1, 2}) {
        std::vector<ep2::Script> v = ep2::Variants(s, 0, f);
        all.insert(all.end(), v.begin(), v.end());
    }
    return all;
}

// True for an empty list as well.
bool AllGood(const std::vector<Outcome>& r) {
    return std::all_of(r.begin(), r.end(), [](const Outcome& o) { return o.Good(); });
}

struct Forgiveness {
    int pixels = 0;
    int frames = 0;
};

// Raises one kind of shift at a time and stops at the first size where a variant fails, so every
// smaller size tried has passed too. Pixels start at 3, the size the rule already demands, so the
// result is 0 or 3 to 12; frames run from 0 to 12.
Forgiveness Measure(const ep2::LevelInfo& level, const ep2::Script& s) {
    Forgiveness f;
    for (int px = 3; px <= 12; ++px) {
        if (!AllGood(PlayAll(level, ep2::Variants(s, px, 0)))) break;
        f.pixels = px;
    }
    for (int fr = 1; fr <= 12; ++fr) {
        if (!AllGood(PlayAll(level, ep2::Variants(s, 0, fr)))) break;
        f.frames = fr;
    }
    return f;
}

// The grid of candidates: `n` values per dimension.
std::vector<std::vector<float>> Grid(int dims, int n) {
    std::vector<std::vector<float>> out;
    // A plan with only fixed values still has one candidate, the empty one, so it is played once.
    if (dims == 0) return {{}};
    // Counts like an odometer with dimension 0 turning fastest. For two dimensions and n = 3 the
    // order is (0, 0), (0.5, 0), (1, 0), (0, 0.5) and so on, 9 in all; the loop ends when every
    // digit has wrapped back to 0.
    std::vector<int> idx(static_cast<std::size_t>(dims), 0);
    while (true) {
        std::vector<float> v;
        for (int i : idx) v.push_back(n == 1 ? 0.5f : static_cast<float>(i) / static_cast<float>(n - 1));
        out.push_back(v);
        int d = 0;
        while (d < dims && ++idx[static_cast<std::size_t>(d)] == n) idx[static_cast<std::size_t>(d++)] = 0;
        if (d == dims) break;
    }
    return out;
}

// Parses the file again and writes the whole document back, so the other properties are kept,
// though the layout becomes that of dump(1) with keys in sorted order.
bool WriteFile(const std::string& path, const std::string& solution, const Forgiveness& f) {
    std::ifstream in(path);
    nlohmann::json doc = nlohmann::json::parse(in);
    in.close();
    // Overwrites the property of that name, or appends it when the map has none yet.
    auto set = [&doc](const std::string& name, const nlohmann::json& value, const char* type) {
        for (auto& p : doc["properties"])
            if (p["name"] == name) {
                p["value"] = value;
                p["type"] = type;
                return;
            }
        doc["properties"].push_back({{"name", name}, {"type", type}, {"value", value}});
    };
    set("solution", solution, "string");
    set("forgiveness", std::to_string(f.pixels) + " px, " + std::to_string(f.frames) + " frames", "string");
    std::ofstream out(path);
    out << doc.dump(1) << "\n";
    return static_cast<bool>(out);
}

// Gives an empty string when the file has no solution property.
std::string SolutionOf(const std::string& path) {
    std::ifstream in(path);
    const nlohmann::json doc = nlohmann::json::parse(in);
    for (const auto& p : doc.at("properties"))
        if (p.at("name") == "solution") return p.at("value");
    return {};
}

// Proves one file; true when proven.
bool Solve(const std::string& path, bool write, bool checkOnly) {
    const auto began = std::chrono::steady_clock::now();
    // The plan is parsed here even for --check, so a bad plan step fails the file in either mode.
    // The exception is caught in main.
    const ep2::LevelInfo level = ep2::ReadLevel(path);
    ep2::Script best;
    if (checkOnly) {
        best = ep2::Script::FromText(SolutionOf(path));
        // The unshifted solution is played first, so a plain loss is reported without playing any
        // variants.
        const Outcome own = PlayAll(level, {best})[0];
        if (!own.Good()) {
            std::printf("%s: the solution does not win with three stars (won %d, stars %d)\n", path.c_str(), own.won, own.stars);
            return false;
        }
    } else {
        const int dims = level.plan.Dimensions();
        // The grid gets coarser as dimensions are added, to limit the number of runs: 81 for one,
        // 41 x 41 = 1681 for two, 17 cubed = 4913 for three and 9 to the fourth = 6561 for four.
        const int n = dims <= 1 ? 81 : dims == 2 ? 41 : dims == 3 ? 17 : 9;
        const std::vector<std::vector<float>> grid = Grid(dims, n);
        std::vector<ep2::Script> scripts;
        for (const auto& v : grid) scripts.push_back(ep2::BuildScript(level, v));
        // `grid`, `scripts` and `results` share one index, which the ranking below carries along.
        const std::vector<Outcome> results = PlayAll(level, scripts);
        // For each winner, the distance (grid steps, largest per dimension) to the nearest loser.
        std::vector<std::pair<float, std::size_t>> ranked;
        for (std::size_t i = 0; i < grid.size(); ++i) {
            if (!results[i].Good()) continue;
            // Stays this large when no candidate loses; all winners then tie and keep their grid
            // order.
            float nearest = 1e9f;
            for (std::size_t j = 0; j < grid.size(); ++j) {
                if (results[j].Good()) continue;
                float d = 0.0f;
                for (int k = 0; k < dims; ++k)
                    d = std::max(d, std::fabs(grid[i][static_cast<std::size_t>(k)] - grid[j][static_cast<std::size_t>(k)]));
                nearest = std::min(nearest, d);
            }
            // Negated so that an ascending sort puts the winner with the widest margin first;
            // equal margins fall back to the lower index.
            ranked.emplace_back(-nearest, i);
        }
        std::sort(ranked.begin(), ranked.end());
        // Prints the first candidate that released the box and still fell short of a three-star
        // win, as a hint for adjusting the level or its plan.
        for (std::size_t i = 0; i < grid.size(); ++i)
            if (results[i].released && !results[i].Good()) {
                std::printf("%s: a candidate that frees the box and loses:", path.c_str());
                for (float v : grid[i]) std::printf(" %.3f", v);
                std::printf("\n");
                break;
            }
        const long anyWin = std::count_if(results.begin(), results.end(), [](const Outcome& o) { return o.won; });
        const long hits = std::count_if(results.begin(), results.end(), [](const Outcome& o) { return o.released; });
        std::printf("%s: %zu of %zu candidates win with three stars (%ld win, %ld free the box)\n", path.c_str(), ranked.size(), grid.size(),
                    anyWin, hits);
        bool found = false;
        // Tries winners from the widest margin down and stops at the first whose variants all win.
        // Each try costs a full batch of variants, hence the limit of 160.
        for (std::size_t r = 0; r < ranked.size() && r < 160 && !found; ++r) {
            const ep2::Script candidate = scripts[ranked[r].second];
            if (AllGood(PlayAll(level, RuleVariants(candidate)))) {
                best = candidate;
                found = true;
            }
        }
        // Around the best winners, a finer grid of half a coarse step either way.
        const float step = n > 1 ? 1.0f / static_cast<float>(n - 1) : 0.0f;
        for (std::size_t r = 0; r < ranked.size() && r < 4 && !found && dims > 0; ++r) {
            const std::vector<float>& centre = grid[ranked[r].second];
            // The finer grid is played once per centre: 81 runs for two dimensions, 125 for three.
            const int m = dims <= 2 ? 9 : 5;
            std::vector<std::vector<float>> local = Grid(dims, m);
            std::vector<ep2::Script> localScripts;
            for (auto& v : local) {
                for (int k = 0; k < dims; ++k) {
                    float& x = v[static_cast<std::size_t>(k)];
                    // The local value 0..1 becomes an offset of up to 0.75 of a coarse step either
                    // way. With 41 values a step is 0.025, so the 9 local points lie about 0.0047
                    // apart and reach 0.01875 from the centre. Clamping keeps them inside the
                    // searched range, so near an edge several points can coincide.
                    x = std::clamp(centre[static_cast<std::size_t>(k)] + (x - 0.5f) * step * 1.5f, 0.0f, 1.0f);
                }
                localScripts.push_back(ep2::BuildScript(level, v));
            }
            const std::vector<Outcome> localResults = PlayAll(level, localScripts);
            // The same ranking as above, but margins are measured only against losers inside this
            // local grid.
            std::vector<std::pair<float, std::size_t>> localRanked;
            for (std::size_t i = 0; i < local.size(); ++i) {
                if (!localResults[i].Good()) continue;
                float nearest = 1e9f;
                for (std::size_t j = 0; j < local.size(); ++j) {
                    if (localResults[j].Good()) continue;
                    float d = 0.0f;
                    for (int k = 0; k < dims; ++k)
                        d = std::max(d, std::fabs(local[i][static_cast<std::size_t>(k)] - local[j][static_cast<std::size_t>(k)]));
                    nearest = std::min(nearest, d);
                }
                localRanked.emplace_back(-nearest, i);
            }
            std::sort(localRanked.begin(), localRanked.end());
            for (std::size_t q = 0; q < localRanked.size() && q < 8 && !found; ++q) {
                const ep2::Script candidate = localScripts[localRanked[q].second];
                if (AllGood(PlayAll(level, RuleVariants(candidate)))) {
                    best = candidate;
                    found = true;
                }
            }
        }
        // When nothing survives, shows why for the best-ranked winner: each line that differs in a
        // losing variant is printed beside its original. A shift in time usually changes two frame
        // counts and so prints two lines.
        if (!found && !ranked.empty()) {
            const ep2::Script top = scripts[ranked[0].second];
            const std::vector<ep2::Script> vs = RuleVariants(top);
            const std::vector<Outcome> vr = PlayAll(level, vs);
            for (std::size_t i = 0; i < vs.size(); ++i)
                if (!vr[i].Good())
                    for (std::size_t k = 0; k < vs[i].lines.size(); ++k)
                        if (vs[i].lines[k] != top.lines[k])
                            std::printf("  loses: '%s' for '%s' (won %d, stars %d)\n", vs[i].lines[k].c_str(), top.lines[k].c_str(), vr[i].won, vr[i].stars);
        }
        if (!found) {
            std::printf("%s: no winning candidate survives the 3 px and 2 frame variants\n", path.c_str());
            return false;
        }
    }
    // For --check this is the first time the variants are played; after a search it repeats the
    // test on the chosen script.
    const std::vector<Outcome> variants = PlayAll(level, RuleVariants(best));
    const Outcome own = PlayAll(level, {best})[0];
    // Measured before the verdict, so the report line shows the shifts even for a file that then
    // fails.
    const Forgiveness f = Measure(level, best);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    std::printf("%s: level %d wins with %d stars, %.2f s left; %zu variants %s; forgives %d px and %d frames (%.1f s)\n", path.c_str(),
                level.level, own.stars, own.secondsLeft, variants.size(), AllGood(variants) ? "all win" : "NOT ALL WIN", f.pixels,
                f.frames, seconds);
    if (!AllGood(variants) || !own.Good()) return false;
    // Reached only when the solution and all its variants win, so a failed file is left untouched.
    // Combined with --check, this writes back the file's own solution with newly measured shifts.
    if (write && !WriteFile(path, best.Text(), f)) {
        std::printf("%s: cannot be written\n", path.c_str());
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    bool write = false, check = false;
    // Candidate values for --print. Arguments starting with a digit or '.' are taken as values
    // only after --print has been seen, as in "--print 0.5 0.25 FILE"; before it they count as
    // file names.
    std::vector<float> printValues;
    bool print = false;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--write") write = true;
        else if (a == "--check") check = true;
        else if (a == "--jobs" && i + 1 < argc) jobs = std::max(1, std::atoi(argv[++i]));
        else if (a == "--print") print = true;
        else if (print && (std::isdigit(static_cast<unsigned char>(a[0])) || a[0] == '.')) printValues.push_back(std::strtof(a.c_str(), nullptr));
        else if (a == "--help") {
            std::printf("ep2-solve [--write] [--check] [--jobs N] FILE...\n");
            return 0;
        } else files.push_back(a);
    }
    // Set before any fork, so every child process inherits the dummy drivers.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (print) {
        // The script of one candidate (values in [0, 1], one per searched dimension).
        for (const std::string& f : files) std::printf("%s\n", ep2::BuildScript(ep2::ReadLevel(f), printValues).Text().c_str());
        // Printing only builds the scripts; nothing is played or written.
        return 0;
    }
    int failed = 0;
    for (const std::string& f : files) {
        // An exception fails just this file, and the remaining ones are still tried.
        try {
            if (!Solve(f, write, check)) ++failed;
        } catch (const std::exception& e) {
            std::printf("%s: %s\n", f.c_str(), e.what());
            ++failed;
        }
    }
    return failed == 0 ? 0 : 1;
}
