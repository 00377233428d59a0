#pragma once
// Checks a level file of any episode the way the game reads it, then replays its solution headless
// through the real input path, from the scene's start, and tells how the level ended; with the
// hash of every body's position and turn at every physics step, so a change of physics or of a
// level shows up as a changed value. Used by `mizzara --check-level`, the tests and the level tools.
#include <cstdint>
#include <string>
#include <vector>

#include "scenes/levels/EpisodeLevels.h"

namespace mz {

class Engine;

struct LevelCheck {
    std::string path;
    int episode = 0;
    int level = 0;
    // A tutorial's file (assets/levels/tutorials/epN.tmj): won means its solution ended in the
    // episode's level selection.
    bool tutorial = false;
    // The file is a level of its episode.
    bool valid = false;
    std::string error;
    std::vector<std::string> warnings;
    // The script failed on a line (a bad command, a click on a control that is not there).
    std::string scriptError;
    LevelOutcome outcome;
    std::uint64_t replayHash = 0;
    int physicsSteps = 0;

    bool Passed() const { return valid && scriptError.empty() && outcome.won; }
    // "EP1Level3", or "TutorialEP1".
    std::string SceneName() const;
    // One line for people: "level01.tmj: EP1Level1 won, 12 s left, 3 stars".
    std::string Summary() const;
    // The replay hash as 16 hexadecimal digits.
    std::string HashText() const;
};

class LevelReplay {
public:
    // Checks the file and replays it in the running engine, which holds the game's scene list.
    // `lines` replace the file's solution when given (tools and tests trying variants of it).
    static LevelCheck Run(Engine& engine, const std::string& path, const std::vector<std::string>* lines = nullptr);
    // The same in an engine of its own, saving into a temporary data folder that is removed after.
    static LevelCheck RunAlone(const std::string& path, const std::vector<std::string>* lines = nullptr);
};

} // namespace mz
