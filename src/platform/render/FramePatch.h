#pragma once
// Works out which parts of the screen a frame changes against the frame the picture already
// holds, so the renderer can draw only those parts again (a tank's bubbles behind the start
// panel, the worker's thumbs-up behind the level-complete panel, the bobbing logo on the menu).
// Two frames can be patched when they make the same kinds of calls in the same order: every call
// whose signature differs marks where it drew last frame and where it draws now. A part of the
// screen drawn again gets every call of the frame that touches it, cut to that part.
//
// With a post effect that works on a shrunk picture (the blur behind a panel), the world is drawn
// again only in whole blocks of the shrink, and the effect's result is stretched back over those
// blocks widened by how far the effect spreads a change; the calls after the effect are then drawn
// over all of that.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "platform/render/FrameRecorder.h"

namespace mz {

class FramePatch {
public:
    // A rectangle of whole pixels, x0 and y0 inside, x1 and y1 just past it.
    struct Box {
        int x0 = 0;
        int y0 = 0;
        int x1 = 0;
        int y1 = 0;
        bool Empty() const { return x1 <= x0 || y1 <= y0; }
        long Area() const { return Empty() ? 0 : static_cast<long>(x1 - x0) * (y1 - y0); }
        bool Overlaps(const Box& o) const { return !Empty() && !o.Empty() && x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
        bool Contains(const Box& o) const { return o.Empty() || (x0 <= o.x0 && y0 <= o.y0 && o.x1 <= x1 && o.y1 <= y1); }
        void Add(const Box& o);
        Box Grown(int by) const { return {x0 - by, y0 - by, x1 + by, y1 + by}; }
        Box Clamped(int width, int height) const;
    };

    struct Settings {
        int width = 0;
        int height = 0;
        // The effect step's index in both frames, or the frames' step count when there is none.
        std::size_t effectsAt = 0;
        // The effect's shrink factor: the world is drawn again in whole blocks of this many pixels.
        int block = 1;
        // Screen pixels a change of the world spreads through the effect; below 0: anywhere.
        int reach = 0;
        // Beyond this share of the screen, drawing the whole frame costs no more.
        float mostOfScreen = 0.55f;
    };

    // The pixels a call may touch (screen pixels, may reach off screen).
    using BoundsOf = std::function<Box(const FrameRecorder::Step&)>;
    // A call that SDL draws differently when it is cut (a stretched copy samples other source
    // pixels): a part drawn again that touches it takes all of it.
    using Fragile = std::function<bool(const FrameRecorder::Step&)>;
    // Pixels a call covers with opaque colour, hiding whatever was drawn there before it (an
    // opaque background; a panel's two bands between its round corners); empty boxes when it
    // covers none for sure.
    using Cover = std::array<Box, 2>;
    using OpaqueOf = std::function<Cover(const FrameRecorder::Step&)>;

    struct Plan {
        // Parts where the world is drawn again before the effect (empty without an effect).
        std::vector<Box> world;
        // Blocks of the world that changed where nothing of the blur shows (under the middle of a
        // panel): the world there may be drawn and blurred again later, when something needs it.
        std::vector<Box> hiddenWorld;
        // Parts of the screen drawn again: without an effect every call, with one the effect's
        // result stretched over them and then the calls after it.
        std::vector<Box> screen;
        // Each call's bounds and opaque box in the new frame (empty for the clear and the effect).
        std::vector<Box> bounds;
        std::vector<Cover> opaque;
        long Area() const;
        // The first call of from..to that shows in the box: the last one that covers it opaquely,
        // or `from` when none does (then the background and the effect show too).
        std::size_t FirstShown(const Box& box, std::size_t from, std::size_t to) const;
        // Call i covers the whole box opaquely.
        bool Covers(std::size_t i, const Box& box) const;
    };

    // Null when the frames cannot be patched (another order of calls, another background, size or
    // effect) or when the parts would cover most of the screen. An empty plan: nothing that shows
    // changed (a change hidden under an opaque panel still redraws the world it blurs).
    static std::optional<Plan> Make(const FrameRecorder& held, const FrameRecorder& next, const Settings& settings, const BoundsOf& bounds,
                                    const Fragile& fragile, const OpaqueOf& opaque);

    // The same kinds of calls in the same order: frames that could be patched one from the other.
    static bool SameKinds(const FrameRecorder& a, const FrameRecorder& b);

private:
    // Merges boxes that overlap where one box round them is no larger than the two.
    static void Merge(std::vector<Box>& boxes);
    // Grows each box by the whole of every fragile call in [from, to) it touches, until none grows.
    static void TakeFragile(std::vector<Box>& boxes, const std::vector<Box>& callBounds, const std::vector<bool>& callFragile,
                            std::size_t from, std::size_t to, int block, int width, int height);
};

} // namespace mz
