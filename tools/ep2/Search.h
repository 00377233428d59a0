#pragma once
// The search behind ep2-solve. A level file's `plan` map property says which actions its solution
// is made of, one per ';'-separated step:
//
//     throw A0 A1 S0 S1     a throw, its angle searched in A0..A1 degrees and its speed in
//                           S0..S1 world units per second
//     throwat A S           a throw at a fixed angle and speed
//     slide NAME X0 X1      drag the platform NAME to an x searched in X0..X1 (world units)
//     slideto NAME X        drag the platform NAME to x = X
//     wait T0 T1            a pause searched in T0..T1 seconds (the moment of the next action)
//     pause T               a fixed pause of T seconds
//
// A candidate (one value per searched dimension) becomes an automation script in screen pixels
// at 540 x 960 that runs from the scene's first frame. The search plays candidates on a grid
// through the real game, prefers the winning candidate farthest from any losing one, and the
// forgiveness check plays every variant with one point moved or one action moved in time.
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace ep2 {

struct Step {
    enum class Kind { Throw, Slide, Wait } kind = Kind::Throw;
    std::string platform;
    // Searched ranges; equal ends for a fixed value. Throw: a = angle (degrees), b = speed.
    // Slide: a = target x. Wait: a = seconds.
    float a0 = 0.0f, a1 = 0.0f, b0 = 0.0f, b1 = 0.0f;
};

struct Plan {
    std::vector<Step> steps;
    // Parses the `plan` property; throws std::runtime_error naming the bad step.
    static Plan Parse(const std::string& text);
    // The searched dimensions, in step order.
    int Dimensions() const;
};

// One script line with the frame counts around it kept apart, so a check can move its point or
// its moment: `lines` are made of actions (a point or a click) separated by `frames N` lines.
struct Script {
    std::vector<std::string> lines;
    std::string Text() const;
    static Script FromText(const std::string& text);
};

// Where a platform is, in world units (centre), and how to reach the level's pieces in pixels.
struct LevelInfo {
    std::string path;
    int level = 0;
    int timeBudget = 0;
    // The launcher's impulse per world unit of drag.
    float pushForce = 4.0f;
    Plan plan;
    std::vector<std::pair<std::string, mz::Vec2>> platforms;
    mz::Vec2 PlatformCentre(const std::string& name) const;
};

LevelInfo ReadLevel(const std::string& path);

// The script of a candidate: `values` holds one number per searched dimension, in [0, 1].
Script BuildScript(const LevelInfo& level, const std::vector<float>& values);

// The variants of a script: every press, move and release point moved by `pixels` in each of the
// 8 directions, and every action `frames` frames earlier and later (both when zero is not given).
std::vector<Script> Variants(const Script& script, int pixels, int frames);

} // namespace ep2
