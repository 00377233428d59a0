// ep1-levelgen: writes the 18 episode-1 level files, the same ones every run.
//   ep1-levelgen [--out DIR] [--seed N]

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <future>
#include <string>
#include <vector>

#include "ep1/EpisodeBuild.h"

namespace {

using ep1::LevelPlan;

struct Timed {
    ep1::BuiltLevel built;
    float seconds = 0.0f;  // wall-clock time the level took to generate
};

}  // namespace

int main(int argc, char** argv) {
    std::string outDir = "assets/levels/ep1";
    std::uint64_t seed = ep1::episodeSeed;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--out" && i + 1 < argc) {
            outDir = argv[++i];
        } else if (arg == "--seed" && i + 1 < argc) {
            // Base 0 lets the prefix choose the notation: 0x10 is 16, 010 is 8 and 10 is ten.
            seed = std::strtoull(argv[++i], nullptr, 0);
        } else {
            std::fprintf(stderr, "usage: ep1-levelgen [--out DIR] [--seed N]\n");
            return 2;
        }
    }
    try {
        std::filesystem::create_directories(outDir);
        // The levels are independent and are generated side by side.
        const auto& plans = ep1::Generator::EpisodePlans();
        std::vector<std::future<Timed>> jobs;
        for (const ep1::LevelPlan& plan : plans) {
            // Capturing the plan by reference is sound because EpisodePlans returns a static
            // array, which outlives the jobs.
            jobs.push_back(std::async(std::launch::async, [&plan, seed] {
                const auto start = std::chrono::steady_clock::now();
                Timed timed{ep1::BuildEpisodeLevel(plan, seed)};
                timed.seconds =
                    std::chrono::duration<float>(std::chrono::steady_clock::now() - start).count();
                return timed;
            }));
        }
        std::printf("level  board  tiles  moves  budget  attempts  seconds\n");
        for (std::size_t i = 0; i < plans.size(); ++i) {
            const LevelPlan& plan = plans[i];
            // Waiting in plan order keeps the table in level order whichever job ends first. An
            // exception thrown inside a job is rethrown here, and files saved for earlier levels
            // stay on disk.
            const Timed timed = jobs[i].get();
            const ep1::GeneratedLevel& generated = timed.built.generated;
            const ep1::Level& level = timed.built.level;
            char name[32];
            // The number is padded to two digits, so level 7 becomes level07.tmj.
            std::snprintf(name, sizeof name, "level%02d.tmj", plan.levelID);
            ep1::LevelFile::Save(level, (std::filesystem::path(outDir) / name).string());
            // One is taken off the tile count because the red tile is part of the board's tiles.
            std::printf("%5d  %dx%d  %5zu  %5d  %5ds  %8d  %7.2f\n", plan.levelID, plan.width, plan.height,
                        generated.board.tiles.size() - 1, generated.moves, generated.timeBudget,
                        generated.attempts, timed.seconds);
        }
    } catch (const std::exception& error) {
        // Leaving the try block destroys the remaining futures, and a future from std::async waits
        // for its task, so this message appears only after every started job has ended.
        std::fprintf(stderr, "ep1-levelgen: %s\n", error.what());
        return 1;
    }
    return 0;
}
