/*
 * Turns a solution script into timed player actions without running it. Read parses each line,
 * keeps a frame count that FramesOf advances, and gathers lines into one open throw or slide until
 * its release, while a drag becomes a finished swipe at once. Since every time comes from that
 * count, FramesOf has to agree with how long the commands take when the solution runs.
 */
#include "levels/hints/SolutionActions.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <variant>

#include "platform/automation/ScriptCommand.h"

namespace mz {
namespace {

// A wait of 0.5 seconds is 30 frames; a drag of 0.5 seconds is 2 + 30 = 32, and one of 0 seconds
// still takes 3. Kinds not listed take no time.
int FramesOf(const ScriptCommand& c) {
    switch (c.kind) {
    case ScriptCommand::Kind::Wait: return static_cast<int>(std::lround(c.numbers[0] * SolutionActions::fps));
    case ScriptCommand::Kind::Frames: return static_cast<int>(c.numbers[0]);
    case ScriptCommand::Kind::Tap:
    case ScriptCommand::Kind::Click: return 2;
    case ScriptCommand::Kind::Press:
    case ScriptCommand::Kind::Move:
    case ScriptCommand::Kind::Release:
    case ScriptCommand::Kind::KeyBack: return 1;
    case ScriptCommand::Kind::Drag: return 2 + std::max(1, static_cast<int>(std::lround(c.numbers[4] * SolutionActions::fps)));
    default: return 0;
    }
}

// Reads the numbers at i and i + 1, so a drag has its start at 0 and its end at 2.
Vec2 Point(const ScriptCommand& c, std::size_t i) {
    const Vec2 p{static_cast<float>(c.numbers[i]), static_cast<float>(c.numbers[i + 1])};
    return c.world ? SolutionActions::ToPixels(p) : p;
}

float Seconds(int frames) { return static_cast<float>(frames) / SolutionActions::fps; }

} // namespace

Vec2 SolutionActions::ToWorld(Vec2 pixels) {
    return {(pixels.x - referenceWidth * 0.5f) / pixelsPerUnit, (referenceHeight * 0.5f - pixels.y) / pixelsPerUnit};
}

// World y grows upward and pixel y downward, hence the flipped sign: world (1, 2) is pixel (330,
// 360).
Vec2 SolutionActions::ToPixels(Vec2 world) {
    return {world.x * pixelsPerUnit + referenceWidth * 0.5f, referenceHeight * 0.5f - world.y * pixelsPerUnit};
}

std::vector<HintAction> SolutionActions::Read(const std::vector<std::string>& lines) {
    std::vector<HintAction> actions;
    std::optional<HintAction> open; // a throw or slide still waiting for its release
    int frame = 0;
    int number = 0;
    for (const std::string& line : lines) {
        ++number;
        ScriptCommand::Parsed parsed = ScriptCommand::Parse(line, number);
        const ScriptCommand* c = std::get_if<ScriptCommand>(&parsed);
        if (!c || c->kind == ScriptCommand::Kind::Nothing) continue;
        const bool gap = c->kind == ScriptCommand::Kind::Wait || c->kind == ScriptCommand::Kind::Frames;
        // This comes before the switch because a release closes the action there, and its own line
        // would otherwise be lost.
        if (open && (gap || c->kind == ScriptCommand::Kind::Move || c->kind == ScriptCommand::Kind::Release)) open->lines.push_back(line);
        switch (c->kind) {
        case ScriptCommand::Kind::Click:
            if (c->text == "BallDragEnable") {
                HintAction a;
                a.kind = HintAction::Kind::Throw;
                a.startSeconds = Seconds(frame);
                a.lines.push_back(line);
                open = a;
            }
            break;
        case ScriptCommand::Kind::Press:
            // A press after the throw button belongs to the open throw; with nothing open it
            // begins a slide.
            if (!open) {
                HintAction a;
                a.kind = HintAction::Kind::Slide;
                a.startSeconds = a.keySeconds = Seconds(frame);
                open = a;
            }
            if (open->kind == HintAction::Kind::Slide && open->lines.empty()) open->lines.push_back(line);
            if (open->kind == HintAction::Kind::Throw) open->lines.push_back(line);
            open->from = open->to = Point(*c, 0);
            break;
        case ScriptCommand::Kind::Move:
            if (open) open->to = Point(*c, 0);
            break;
        case ScriptCommand::Kind::Release:
            if (open) {
                // A throw's key is its release: a click (2 frames), a press (1) and a wait of 0.5
                // seconds (30) put it at frame 33, or 0.55 seconds.
                if (open->kind == HintAction::Kind::Throw) open->keySeconds = Seconds(frame);
                open->endSeconds = Seconds(frame + FramesOf(*c));
                actions.push_back(*open);
                open.reset();
            }
            break;
        case ScriptCommand::Kind::Drag: {
            HintAction a;
            a.kind = HintAction::Kind::Swipe;
            a.startSeconds = a.keySeconds = Seconds(frame);
            a.from = Point(*c, 0);
            a.to = Point(*c, 2);
            a.endSeconds = Seconds(frame + FramesOf(*c));
            a.lines.push_back(line);
            actions.push_back(a);
            break;
        }
        default: break;
        }
        // Advanced only after the switch, so the cases above see the frame on which their line
        // begins.
        frame += FramesOf(*c);
    }
    return actions;
}

} // namespace mz
