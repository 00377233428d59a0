/*
 * Writes swipes as the lines of a solution script, and makes slightly altered copies of a script
 * to try how much it forgives. ScriptOf turns absolute start frames into gaps between drags.
 * ForgivingVariants splits the lines into words and alters one point's place or one action's
 * moment per copy, rewriting the gaps around that action.
 */
#include "scenes/episode3/SolutionScript.h"

#include <cmath>
#include <cstdio>
#include <sstream>

namespace mz::ep3 {
namespace {

// Keeps one decimal and drops it when it is zero: 12.34 gives 12.3 and 12.0 gives 12.
std::string Num(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(v));
    std::string s = text;
    if (s.size() > 2 && s.compare(s.size() - 2, 2, ".0") == 0) s.resize(s.size() - 2);
    return s;
}

std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> w;
    for (std::string s; in >> s;) w.push_back(s);
    return w;
}

bool HasPoints(const std::vector<std::string>& w) {
    return !w.empty() && (w[0] == "tap" || w[0] == "press" || w[0] == "move" || w[0] == "drag");
}

bool IsGap(const std::vector<std::string>& w) { return !w.empty() && (w[0] == "frames" || w[0] == "wait"); }

// Needs a number as the second word; std::stod throws on other text. A wait is in seconds of 60
// frames, so wait 0.5 gives 30.
int GapFrames(const std::vector<std::string>& w) {
    const double n = std::stod(w[1]);
    return w[0] == "frames" ? static_cast<int>(n) : static_cast<int>(std::lround(n * 60.0));
}

} // namespace

std::vector<std::string> ScriptOf(const std::vector<Swipe>& swipes, int endFrame) {
    std::vector<std::string> lines;
    int now = 0;
    for (const Swipe& s : swipes) {
        if (s.frame > now) lines.push_back("frames " + std::to_string(s.frame - now));
        lines.push_back("drag " + Num(s.x1) + " " + Num(s.y1) + " " + Num(s.x2) + " " + Num(s.y2) + " 0.1");
        // A swipe due before the previous one has ended follows it directly: two swipes at frame
        // 30 leave `now` at 30 + 2 * kSwipeFrames. The swipes must come in order of their frames.
        now = std::max(now, s.frame) + kSwipeFrames;
    }
    if (endFrame > now) lines.push_back("frames " + std::to_string(endFrame - now));
    return lines;
}

std::vector<Variant> ForgivingVariants(const std::vector<std::string>& lines, float pixels, int frames) {
    std::vector<Variant> out;
    std::vector<std::vector<std::string>> words;
    for (const std::string& l : lines) words.push_back(Words(l));
    // Points.
    int pointNumber = 0;
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (!HasPoints(words[i])) continue;
        const std::size_t pairs = words[i][0] == "drag" ? 2 : 1;
        for (std::size_t p = 0; p < pairs; ++p) {
            ++pointNumber;
            for (int dx = -1; dx <= 1; ++dx)
                for (int dy = -1; dy <= 1; ++dy) {
                    if (dx == 0 && dy == 0) continue;
                    std::vector<std::string> w = words[i];
                    // Pair p sits at words 1 + 2p and 2 + 2p, so a drag's end is words 3 and 4,
                    // and the words after it stay unchanged.
                    w[1 + 2 * p] = Num(std::stof(w[1 + 2 * p]) + pixels * static_cast<float>(dx));
                    w[2 + 2 * p] = Num(std::stof(w[2 + 2 * p]) + pixels * static_cast<float>(dy));
                    std::string line;
                    for (const std::string& s : w) line += (line.empty() ? "" : " ") + s;
                    Variant v;
                    v.what = "point " + std::to_string(pointNumber) + " moved (" + Num(pixels * dx) + ", " + Num(pixels * dy) + ") px";
                    v.lines = lines;
                    v.lines[i] = line;
                    out.push_back(std::move(v));
                }
        }
    }
    // Timing: the gap before an action grows by k frames and the gap after it shrinks by k.
    int actionNumber = 0;
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (words[i].empty() || IsGap(words[i])) continue;
        ++actionNumber;
        for (int k = -frames; k <= frames; ++k) {
            if (k == 0) continue;
            std::vector<std::string> v = lines;
            const bool gapBefore = i > 0 && IsGap(words[i - 1]);
            const bool gapAfter = i + 1 < words.size() && IsGap(words[i + 1]);
            const int before = gapBefore ? GapFrames(words[i - 1]) : 0;
            // With no gap in front `before` is 0, so an action cannot move earlier and the insert
            // below runs only for k > 0.
            if (before + k < 0) continue;
            if (gapBefore)
                v[i - 1] = "frames " + std::to_string(before + k);
            else
                v.insert(v.begin() + static_cast<long>(i), "frames " + std::to_string(k));
            if (gapAfter) {
                // An inserted line pushes the following gap one place on. Gaps of 30 and 20 with k
                // = 5 become 35 and 15, so later actions keep their frames; a gap shorter than k
                // stops at 0 and they slip.
                const std::size_t after = gapBefore || k <= 0 ? i + 1 : i + 2;
                v[after] = "frames " + std::to_string(std::max(0, GapFrames(words[i + 1]) - k));
            }
            Variant var;
            var.what = "action " + std::to_string(actionNumber) + " " + std::to_string(std::abs(k)) + (k < 0 ? " frames earlier" : " frames later");
            var.lines = std::move(v);
            out.push_back(std::move(var));
        }
    }
    return out;
}

} // namespace mz::ep3
