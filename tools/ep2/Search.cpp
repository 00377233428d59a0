/*
 * Turns a level's plan into input scripts and turns those scripts into slightly shifted copies.
 * ReadLevel loads the level file and has Plan::Parse split its plan into steps. BuildScript walks
 * the steps in order and spends one candidate value on each range whose ends differ, the same
 * ranges that Plan::Dimensions counts, so the two must stay in step. Variants then edits single
 * lines of a finished script and relies on its layout, where actions are separated by "frames N"
 * lines.
 */
#include "ep2/Search.h"

#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace ep2 {
namespace {

constexpr float kPixelsPerUnit = 60.0f; // 960 px show 16 world units
// Where every throw's press is made, screen pixels: in the open air of the room.
constexpr float kPressX = 420.0f;
constexpr float kPressY = 300.0f;
// Frames of the start: play is released 4.5 s after the scene opens.
constexpr int kStartFrames = 276;

// Empty parts between two separators are kept, but a separator at the very end adds none and empty
// text gives an empty list. Callers drop the empty parts themselves.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> out;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator)) out.push_back(part);
    return out;
}

// World (0, 0) is the middle of the 540 x 960 screen and world y points up while screen y points
// down: (1, 2) becomes (330, 360).
mz::Vec2 ToScreen(mz::Vec2 world) { return {270.0f + world.x * kPixelsPerUnit, 480.0f - world.y * kPixelsPerUnit}; }

// Scripts hold whole pixels, so nearby candidates can round to the same point.
std::string Px(float v) { return std::to_string(static_cast<int>(std::lround(v))); }

float Lerp(float a, float b, float t) { return a + (b - a) * t; }

// The prefix is 7 characters long with its space; the substr(7) calls that read the count depend
// on that.
bool IsFrames(const std::string& line) { return line.rfind("frames ", 0) == 0; }

// Lines of the form "word x y". A click names its target and a release carries no position, so
// neither has a point to move.
bool HasPoint(const std::string& line) {
    return line.rfind("press ", 0) == 0 || line.rfind("move ", 0) == 0 || line.rfind("tap ", 0) == 0;
}

} // namespace

Plan Plan::Parse(const std::string& text) {
    Plan plan;
    for (const std::string& raw : Split(text, ';')) {
        std::istringstream in(raw);
        std::string word;
        // Skips blank steps, so a trailing ';' or an empty plan is accepted.
        if (!(in >> word)) continue;
        Step s;
        bool ok = true;
        if (word == "throw") {
            s.kind = Step::Kind::Throw;
            ok = static_cast<bool>(in >> s.a0 >> s.a1 >> s.b0 >> s.b1);
        } else if (word == "throwat") {
            s.kind = Step::Kind::Throw;
            ok = static_cast<bool>(in >> s.a0 >> s.b0);
            // Equal ends mark a value as fixed: it takes no search dimension and uses up no
            // candidate value.
            s.a1 = s.a0;
            s.b1 = s.b0;
        } else if (word == "slide") {
            s.kind = Step::Kind::Slide;
            ok = static_cast<bool>(in >> s.platform >> s.a0 >> s.a1);
        } else if (word == "slideto") {
            s.kind = Step::Kind::Slide;
            ok = static_cast<bool>(in >> s.platform >> s.a0);
            s.a1 = s.a0;
        } else if (word == "wait") {
            s.kind = Step::Kind::Wait;
            ok = static_cast<bool>(in >> s.a0 >> s.a1);
        } else if (word == "pause") {
            s.kind = Step::Kind::Wait;
            ok = static_cast<bool>(in >> s.a0);
            s.a1 = s.a0;
        } else {
            ok = false;
        }
        if (!ok) throw std::runtime_error("bad plan step '" + raw + "'");
        plan.steps.push_back(s);
    }
    return plan;
}

// Uses the same test and order as BuildScript: for a throw, angle before speed. "throw 30 60 8 8;
// wait 0 1" has two dimensions, the angle and the wait.
int Plan::Dimensions() const {
    int n = 0;
    for (const Step& s : steps) {
        if (s.a1 != s.a0) ++n;
        if (s.kind == Step::Kind::Throw && s.b1 != s.b0) ++n;
    }
    return n;
}

std::string Script::Text() const {
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i) out += "\n";
        out += lines[i];
    }
    return out;
}

// The inverse of Text for scripts without blank lines; blank ones are dropped here.
Script Script::FromText(const std::string& text) {
    Script s;
    for (const std::string& line : Split(text, '\n'))
        if (!line.empty()) s.lines.push_back(line);
    return s;
}

mz::Vec2 LevelInfo::PlatformCentre(const std::string& name) const {
    for (const auto& [n, at] : platforms)
        if (n == name) return at;
    throw std::runtime_error(path + ": the plan names a platform '" + name + "' that the level does not have");
}

// Throws when the file cannot be opened, is not valid JSON, lacks a required key or holds a bad
// plan step. A file with no plan property yields a plan without steps, and pushForce keeps its
// default when no Launcher sets it.
LevelInfo ReadLevel(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error(path + ": cannot be read");
    const nlohmann::json doc = nlohmann::json::parse(in);
    LevelInfo info;
    info.path = path;
    std::string plan;
    for (const auto& p : doc.at("properties")) {
        const std::string name = p.at("name");
        if (name == "levelID") info.level = p.at("value");
        if (name == "timeBudget") info.timeBudget = p.at("value");
        if (name == "plan") plan = p.at("value");
    }
    info.plan = Plan::Parse(plan);
    const float width = doc.at("width").get<float>(), height = doc.at("height").get<float>();
    for (const auto& layer : doc.at("layers"))
        for (const auto& o : layer.value("objects", nlohmann::json::array())) {
            if (o.value("type", "") == "Launcher")
                for (const auto& p : o.value("properties", nlohmann::json::array()))
                    if (p.at("name") == "pushForce") info.pushForce = p.at("value").get<float>();
            if (o.value("type", "") != "Platform") continue;
            // Tiled turns a rectangle clockwise about its top-left corner (pixels, y down).
            const float rad = o.value("rotation", 0.0f) * 3.14159265f / 180.0f;
            // The half size is turned by the rotation before it is added to the corner, which
            // gives the centre. The map is then centred on the origin at 64 px per unit with y
            // flipped: an unrotated 128 x 32 platform at (128, 64) on a 10 x 16 map has its centre
            // at pixel (192, 80), world (-2, 6.75).
            const float hx = o.at("width").get<float>() * 0.5f, hy = o.at("height").get<float>() * 0.5f;
            const float px = o.at("x").get<float>() + std::cos(rad) * hx - std::sin(rad) * hy;
            const float py = o.at("y").get<float>() + std::sin(rad) * hx + std::cos(rad) * hy;
            info.platforms.emplace_back(o.at("name").get<std::string>(), mz::Vec2{px / 64.0f - width * 0.5f, height * 0.5f - py / 64.0f});
        }
    return info;
}

Script BuildScript(const LevelInfo& level, const std::vector<float>& values) {
    Script s;
    // 276 frames are 4.6 s at 60 per second, a little past the moment when play is released.
    s.lines.push_back("frames " + std::to_string(kStartFrames));
    std::size_t next = 0;
    // Maps the next candidate value onto lo..hi: 0.25 in 30..60 gives 37.5. A fixed range returns
    // early without advancing `next`, which keeps later values lined up with their dimensions.
    // When too few values are given, the middle of the range is used.
    auto value = [&](float lo, float hi) {
        if (lo == hi) return lo;
        const float t = next < values.size() ? values[next] : 0.5f;
        ++next;
        return Lerp(lo, hi, t);
    };
    // A working copy, because each slide moves its platform and a later slide of the same one must
    // press where it was left.
    std::vector<std::pair<std::string, mz::Vec2>> platforms = level.platforms;
    for (std::size_t k = 0; k < level.plan.steps.size(); ++k) {
        const Step& step = level.plan.steps[k];
        const bool last = k + 1 == level.plan.steps.size();
        if (step.kind == Step::Kind::Throw) {
            const float angle = value(step.a0, step.a1);
            const float speed = value(step.b0, step.b1);
            const float rad = angle * 3.14159265f / 180.0f;
            // The drag runs away from the throw: (start - end) x pushForce is the impulse.
            const float dx = -std::cos(rad) * speed / level.pushForce * kPixelsPerUnit;
            // Screen y grows downwards, so the sign differs from dx. At 45 degrees, speed 8 and
            // pushForce 4 the drag is 2 units or 120 px: from (420, 300) to (335, 385), down and
            // left for a throw up and right.
            const float dy = std::sin(rad) * speed / level.pushForce * kPixelsPerUnit;
            s.lines.push_back("click BallDragEnable");
            s.lines.push_back("frames 12");
            s.lines.push_back("press " + Px(kPressX) + " " + Px(kPressY));
            s.lines.push_back("frames 6");
            s.lines.push_back("move " + Px(kPressX + dx) + " " + Px(kPressY + dy));
            s.lines.push_back("frames 6");
            s.lines.push_back("release");
            // After the last throw the closing wait takes the place of this gap, and that wait can
            // stop early when the level ends.
            if (!last) s.lines.push_back("frames 150");
        } else if (step.kind == Step::Kind::Slide) {
            const float x = value(step.a0, step.a1);
            mz::Vec2 at{};
            for (auto& [name, centre] : platforms)
                if (name == step.platform) at = centre;
            if (at.x == 0.0f && at.y == 0.0f) at = level.PlatformCentre(step.platform);
            const mz::Vec2 from = ToScreen(at);
            const mz::Vec2 to = ToScreen({x, at.y});
            s.lines.push_back("press " + Px(from.x) + " " + Px(from.y));
            s.lines.push_back("frames 2");
            // The press row is reused, so the drag is purely horizontal: from (-2, 1) to x = 1.5
            // it runs from pixel (150, 420) to (360, 420).
            s.lines.push_back("move " + Px(to.x) + " " + Px(from.y));
            s.lines.push_back("frames 40");
            s.lines.push_back("release");
            s.lines.push_back("frames 6");
            for (auto& [name, centre] : platforms)
                if (name == step.platform) centre.x = x;
        } else {
            const float seconds = value(step.a0, step.a1);
            // A wait lasts at least one frame, even for 0 seconds.
            s.lines.push_back("frames " + std::to_string(std::max(1, static_cast<int>(std::lround(seconds * 60.0f)))));
        }
    }
    // Merge neighbouring frame counts so every action sits between two of them.
    Script merged;
    for (const std::string& line : s.lines) {
        if (IsFrames(line) && !merged.lines.empty() && IsFrames(merged.lines.back())) {
            // A leading "wait 2" step adds "frames 120" to the opening 276, giving one line
            // "frames 396". Variants looks only at the lines directly before and after an action,
            // so the gap has to be a single line.
            const int a = std::stoi(merged.lines.back().substr(7)), b = std::stoi(line.substr(7));
            merged.lines.back() = "frames " + std::to_string(a + b);
        } else {
            merged.lines.push_back(line);
        }
    }
    // Must stay the last line: Replay::Run takes a final "wait " line off the script and turns it
    // into a limit that ends as soon as the level does.
    merged.lines.push_back("wait 5");
    return merged;
}

// Each variant is a full copy of the script with one change, either a point or a moment, never
// both. All copies keep the same number of lines, so they can be compared with the original index
// by index.
std::vector<Script> Variants(const Script& script, int pixels, int frames) {
    std::vector<Script> out;
    static const int dirs[8][2] = {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}};
    for (std::size_t i = 0; i < script.lines.size() && pixels > 0; ++i) {
        const std::string& line = script.lines[i];
        if (!HasPoint(line)) continue;
        std::istringstream in(line);
        std::string word;
        float x = 0.0f, y = 0.0f;
        in >> word >> x >> y;
        for (const auto& d : dirs) {
            Script v = script;
            v.lines[i] = word + " " + Px(x + static_cast<float>(d[0] * pixels)) + " " + Px(y + static_cast<float>(d[1] * pixels));
            out.push_back(std::move(v));
        }
        // A release is made where the pointer last was: moving it means moving the pointer there.
    }
    for (std::size_t i = 0; i < script.lines.size() && frames > 0; ++i) {
        const std::string& line = script.lines[i];
        if (IsFrames(line) || line.rfind("wait", 0) == 0) continue;
        // An action with no frame count directly before it has no gap to lengthen or shorten.
        if (i == 0 || !IsFrames(script.lines[i - 1])) continue;
        for (int shift : {-frames, frames}) {
            Script v = script;
            // What is added before the action is taken off the gap after it, so later actions keep
            // their moments: 12 and 6 around a press become 14 and 4 for a shift of 2. A shift
            // that would leave either gap under 1 frame gives no variant. The last release is
            // followed by the wait, so only the gap before it changes.
            const int before = std::stoi(v.lines[i - 1].substr(7)) + shift;
            if (before < 1) continue;
            v.lines[i - 1] = "frames " + std::to_string(before);
            if (i + 1 < v.lines.size() && IsFrames(v.lines[i + 1])) {
                const int after = std::stoi(v.lines[i + 1].substr(7)) - shift;
                if (after < 1) continue;
                v.lines[i + 1] = "frames " + std::to_string(after);
            }
            out.push_back(std::move(v));
        }
    }
    return out;
}

} // namespace ep2
