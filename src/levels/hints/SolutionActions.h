#pragma once
// A level's `solution` read as the actions a player makes: each throw (a tap on the throw button,
// then a press, moves and a release), each slide (a press, moves and a release without the throw
// button) and each swipe (one `drag` line), with when it comes, counted from the scene's first
// frame as the solution runs (60 frames a second), and where it starts and ends. Positions are
// the solution's screen pixels at 540 x 960, where one world unit is 60 px and the world's origin
// is the screen's centre.
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace mz {

struct HintAction {
    enum class Kind { Throw, Slide, Swipe };
    Kind kind = Kind::Swipe;
    // Seconds from the scene's first frame to the action's first line, and to the moment that
    // counts: a throw's release, a slide's press, a swipe's press.
    float startSeconds = 0.0f;
    float keySeconds = 0.0f;
    // Seconds from the scene's first frame to the end of the action's last line.
    float endSeconds = 0.0f;
    // Screen pixels at 540 x 960: where the finger goes down and where it is when it lets go.
    Vec2 from{};
    Vec2 to{};
    // The action's own lines, its first to its last, with the frames between them.
    std::vector<std::string> lines;
};

class SolutionActions {
public:
    static constexpr float fps = 60.0f;            // frames per second of a solution
    static constexpr float pixelsPerUnit = 60.0f;  // at 540 x 960
    static constexpr float referenceWidth = 540.0f;
    static constexpr float referenceHeight = 960.0f;

    // The actions of the lines in order; lines that are no action (waits, other taps) only move
    // the clock. A line that is no automation command is left out.
    static std::vector<HintAction> Read(const std::vector<std::string>& lines);

    // A solution's screen pixel in the world, and back.
    static Vec2 ToWorld(Vec2 pixels);
    static Vec2 ToPixels(Vec2 world);
};

} // namespace mz
