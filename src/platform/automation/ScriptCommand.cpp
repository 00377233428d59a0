/*
 * Turns one line of script text into a checked command, or into an error carrying the line's
 * number, without touching the game. Parse splits the line into words, chooses a branch by the
 * first one and fills in the numbers or the text; the kind is set only once that branch's checks
 * have passed. Number words go through ReadNumber, while Rest cuts paths and scene names from the
 * unsplit line.
 */
#include "platform/automation/ScriptCommand.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace mz {
namespace {

std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// The text after the command word, trimmed: a path may hold blanks.
std::string Rest(const std::string& line, const std::string& command) {
    // The command must occur in the line. As it is the first word, the first match is the command
    // itself even if the path repeats it: "dump my dump.txt" leaves "my dump.txt".
    std::size_t at = line.find(command);
    std::string rest = line.substr(at + command.size());
    std::size_t b = rest.find_first_not_of(" \t");
    std::size_t e = rest.find_last_not_of(" \t\r");
    return b == std::string::npos ? std::string() : rest.substr(b, e - b + 1);
}

// A number word read whole ("12", "0.5", "-3e2"); false for anything else, NaN and infinity included.
bool ReadNumber(const std::string& word, double& out) {
    // strtod reads nothing from an empty word and leaves end at its start, which is also its
    // finish, so the test below would take it for 0.
    if (word.empty()) return false;
    char* end = nullptr;
    // strtod sets errno on a range error but does not clear it on success, so an older error would
    // otherwise reject a good number.
    errno = 0;
    const double v = std::strtod(word.c_str(), &end);
    // "12abc" stops end short of the word's finish, "1e999" sets ERANGE, and "inf" parses without
    // an error, so each needs its own test.
    if (end != word.c_str() + word.size() || errno == ERANGE || !std::isfinite(v)) return false;
    out = v;
    return true;
}

} // namespace

ScriptCommand::Parsed ScriptCommand::Parse(const std::string& rawLine, int number) {
    std::string line = rawLine;
    // Text with CRLF line ends keeps the carriage return when split at newlines; it would
    // otherwise end up in the error messages that quote the line.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::vector<std::string> w = Words(line);
    ScriptCommand c;
    // The default command is already Kind::Nothing. A '#' counts only at the start of the first
    // word; later in a line it is ordinary text.
    if (w.empty() || w[0][0] == '#') return c;
    const std::string& cmd = w[0];
    auto bad = [&](const std::string& why) -> Parsed { return ScriptError{number, why + ": " + line}; };

    // Reads `count` numbers after the command; each check below names what is wrong.
    auto numbers = [&](std::size_t count) {
        // The extra one is the command word. Surplus words fail as well as missing ones, so "wait
        // 1 2" is refused.
        if (w.size() != count + 1) return false;
        c.numbers.clear();
        for (std::size_t i = 1; i < w.size(); ++i) {
            double v = 0.0;
            if (!ReadNumber(w[i], v)) return false;
            c.numbers.push_back(v);
        }
        return true;
    };
    // Call this only after numbers() has succeeded with at least this count, as it indexes
    // unchecked. A drag passes 4, which leaves its fifth number, the duration, out of the position
    // limit.
    auto positionsOk = [&](std::size_t count) {
        for (std::size_t i = 0; i < count; ++i)
            if (std::fabs(c.numbers[i]) > maxCoordinate) return false;
        return true;
    };
    const std::string positionRange = "positions must lie within " + std::to_string(static_cast<long>(maxCoordinate)) + " of 0";
    const std::string secondsRange = "seconds from 0 to " + std::to_string(static_cast<long>(maxSeconds));

    if (cmd == "wait") {
        if (!numbers(1)) return bad("wait takes seconds");
        if (c.numbers[0] < 0.0 || c.numbers[0] > maxSeconds) return bad("wait takes " + secondsRange);
        c.kind = Kind::Wait;
    } else if (cmd == "frames") {
        if (!numbers(1)) return bad("frames takes a count");
        if (c.numbers[0] != std::floor(c.numbers[0])) return bad("frames takes a whole count");
        if (c.numbers[0] < 0.0 || c.numbers[0] > maxFrames)
            return bad("frames takes a count from 0 to " + std::to_string(static_cast<long>(maxFrames)));
        c.kind = Kind::Frames;
    } else if (cmd == "tap" || cmd == "tapw" || cmd == "press" || cmd == "pressw" || cmd == "move" || cmd == "movew") {
        if (!numbers(2)) return bad(cmd + " takes X Y");
        if (!positionsOk(2)) return bad(cmd + ": " + positionRange);
        // None of the plain names ends in 'w', so the last letter alone marks the world form, and
        // the first letter tells the three kinds apart: "pressw" gives Press with world set.
        c.world = cmd.back() == 'w';
        c.kind = cmd[0] == 't' ? Kind::Tap : cmd[0] == 'p' ? Kind::Press : Kind::Move;
    } else if (cmd == "release") {
        if (w.size() != 1) return bad("release takes nothing");
        c.kind = Kind::Release;
    } else if (cmd == "drag" || cmd == "dragw") {
        if (!numbers(5)) return bad(cmd + " takes X1 Y1 X2 Y2 S");
        if (!positionsOk(4)) return bad(cmd + ": " + positionRange);
        if (c.numbers[4] < 0.0 || c.numbers[4] > maxSeconds) return bad(cmd + " takes " + secondsRange);
        c.world = cmd == "dragw";
        c.kind = Kind::Drag;
    } else if (cmd == "click") {
        if (w.size() != 2) return bad("click takes a name");
        c.text = w[1];
        c.kind = Kind::Click;
    } else if (cmd == "key") {
        if (w.size() != 2 || w[1] != "back") return bad("key takes 'back'");
        c.kind = Kind::KeyBack;
    } else if (cmd == "scene") {
        c.text = Rest(line, cmd); // scene names may hold blanks ("Story 1")
        if (c.text.empty()) return bad("scene takes a scene name");
        c.kind = Kind::Scene;
    } else if (cmd == "screenshot" || cmd == "dump") {
        c.text = Rest(line, cmd);
        if (c.text.empty()) return bad(cmd + " takes a path");
        c.kind = cmd == "dump" ? Kind::Dump : Kind::Screenshot;
    } else if (cmd == "quit") {
        c.kind = Kind::Quit;
    } else {
        return ScriptError{number, "unknown command '" + cmd + "'"};
    }
    return c;
}

} // namespace mz
