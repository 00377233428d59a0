#pragma once
// The search that proves an episode-3 level: it plays the level headless through the real game
// (the same engine, pieces and input path as a player's), trying which ropes to cut, in which order
// and at which moment, and keeps the winning script that wins most forgivingly.
#include <string>
#include <vector>

#include "scenes/episode3/SolutionScript.h"
#include "scenes/levels/LevelReplay.h"

namespace mz {
class Engine;
}

namespace mz::ep3 {

// A place to swipe across one rope of the file: across its upper part, square to it ("Rope1"), or
// level across just under its hook ("Rope1@hook"), where it passes however it swings.
struct RopeCut {
    std::string rope;
    Swipe swipe; // frame 0
};

struct Proof {
    bool found = false;
    std::vector<std::string> solution;
    int timeBudget = 0;
    LevelCheck check;          // the solution's replay
    bool loseWithoutInput = false;
    int cuts = 0;
    // How forgiving: every single-point move up to this many pixels still wins, and every single
    // action moved up to this many frames.
    float pointShift = 0.0f;
    int frameShift = 0;
    int variantsTried = 0;
    int variantsLost = 0;
    std::string firstLost;
};

std::vector<RopeCut> RopeCuts(const std::string& path);
// The smallest of 15, 20, 30, 45, 60 s that gives three stars with at least a second to spare to a
// level won `seconds` after "GO!"; 0 when none does.
int BudgetFor(float seconds);
// The budget of a level whose solution, won `seconds` after "GO!", takes `cuts` swipes: the player
// also needs time to work the level out, so two swipes get at least 20 s and three or more 30 s.
int BudgetFor(float seconds, int cuts);

// Plays lines on the file in the running engine (which holds the game's scene list).
LevelCheck Play(Engine& engine, const std::string& path, const std::vector<std::string>& lines);
// How many of the forgiving variants of `lines` lose (stopping after the first loss when asked).
int LostVariants(Engine& engine, const std::string& path, const std::vector<std::string>& lines, float pixels, int frames,
                 bool stopAtFirst, std::string* firstLost = nullptr, int* tried = nullptr);

// What the search tries. The defaults search every ordered choice of up to three ropes, the first
// swipe just after "GO!" or up to a second later, the next ones after pauses of 9 to 160 frames.
struct SearchOptions {
    std::vector<int> starts{6, 30, 60};                      // frames after "GO!" of the first swipe
    std::vector<int> gaps{9, 18, 30, 45, 60, 80, 100, 130, 160}; // frames between two swipes
    int maxCuts = 3;
    // Only this order of ropes (by name), when given.
    std::vector<std::string> order;
    // Also one swipe through every rope at once.
    bool allAtOnce = true;
};

Proof Solve(Engine& engine, const std::string& path, bool verbose, const SearchOptions& options = {});

} // namespace mz::ep3
