#pragma once
// Episode-3 solutions as the tools write them: swipes across ropes at given frames from the
// scene's start, turned into automation lines ("frames N" between "drag X1 Y1 X2 Y2 S" lines,
// screen pixels at 540 x 960), and the forgiving variants of such a script: every variant with one
// point moved 3 px in one of the 8 directions, and every variant with one action made 1 or 2
// frames earlier or later.
#include <string>
#include <vector>

namespace mz::ep3 {

struct Swipe {
    float x1 = 0.0f, y1 = 0.0f, x2 = 0.0f, y2 = 0.0f; // screen pixels
    int frame = 0;                                    // frames from the scene's start to the press
};

// The frames a "drag ... 0.1" line takes: press, 6 moves, release.
constexpr int kSwipeFrames = 8;

std::vector<std::string> ScriptOf(const std::vector<Swipe>& swipes, int endFrame);

struct Variant {
    std::string what; // "point 2 moved (3, -3) px", "action 1 2 frames later"
    std::vector<std::string> lines;
};

// Variants moving one point by `pixels` in each of the 8 directions, and variants moving one
// action by each shift from -frames to +frames (0 left out).
std::vector<Variant> ForgivingVariants(const std::vector<std::string>& lines, float pixels = 3.0f, int frames = 2);

} // namespace mz::ep3
