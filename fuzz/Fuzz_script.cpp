// Any text as an automation script: every line is either a command whose numbers lie within
// their ranges or an error naming that line.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <variant>

#include "platform/automation/ScriptCommand.h"

// Splits the input at newlines and gives each piece to the parser with its number, counted from 1
// and including blank lines. The result holds either an error, whose line number must match, or a
// command, whose numbers are checked against limits chosen by its kind. A broken rule aborts,
// which the fuzzer reports as a crash.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        mz::ScriptCommand::Parsed parsed = mz::ScriptCommand::Parse(line, number);
        if (const auto* error = std::get_if<mz::ScriptError>(&parsed)) {
            if (error->line != number) std::abort();
            continue;
        }
        const auto& c = std::get<mz::ScriptCommand>(parsed);
        const double largest = c.kind == mz::ScriptCommand::Kind::Frames ? mz::ScriptCommand::maxFrames : mz::ScriptCommand::maxCoordinate;
        for (double v : c.numbers)
            if (!std::isfinite(v) || std::fabs(v) > largest) std::abort();
        // A whole number equals its own floor, so 3.0 passes while 2.5 aborts.
        if (c.kind == mz::ScriptCommand::Kind::Frames && (c.numbers[0] != std::floor(c.numbers[0]) || c.numbers[0] < 0.0)) std::abort();
        if (c.kind == mz::ScriptCommand::Kind::Wait && (c.numbers[0] < 0.0 || c.numbers[0] > mz::ScriptCommand::maxSeconds)) std::abort();
    }
    return 0;
}
