#pragma once
// One line of an automation script, read and checked before anything runs: the command, its
// numbers (each within its range, whole where a count is meant) and its name or path. A line that
// cannot be run gives a ScriptError naming the line.
#include <string>
#include <variant>
#include <vector>

namespace mz {

struct ScriptError {
    int line = 0;
    std::string message;
};

struct ScriptCommand {
    enum class Kind { Nothing, Wait, Frames, Tap, Press, Move, Release, Drag, Click, KeyBack, Scene, Screenshot, Dump, Quit };

    // The longest `wait` or `drag` a script may ask for (seconds of unscaled time): an hour of
    // play is far more than any test needs and still ends.
    static constexpr double maxSeconds = 3600.0;
    // The most frames one `frames` line may run.
    static constexpr double maxFrames = 1000000.0;
    // The farthest a position may lie from the origin (screen pixels or world units).
    static constexpr double maxCoordinate = 100000.0;

    Kind kind = Kind::Nothing; // Nothing: a blank or comment line
    bool world = false;        // the `w` forms: positions in world units
    std::vector<double> numbers;
    std::string text; // the name of `click` and `scene`, the path of `screenshot` and `dump`

    using Parsed = std::variant<ScriptCommand, ScriptError>;
    static Parsed Parse(const std::string& line, int number);
};

} // namespace mz
