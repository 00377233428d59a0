/*
 * Compares two recorded frames step by step and turns their differences into a few boxes of pixels
 * to draw again. Make gathers the old and new bounds of each changed call, keeps those of the
 * world before the effect apart from the calls after it, and carries the world's boxes over to the
 * screen widened by the effect's spread. Boxes are merged and grown round fragile calls on the
 * way, and those hidden by an unchanged opaque call are dropped. Nothing is kept between calls:
 * the whole result is in the returned Plan.
 */
#include "platform/render/FramePatch.h"

#include <algorithm>

namespace mz {
namespace {

using Box = FramePatch::Box;
using Kind = FrameRecorder::Step::Kind;

// Out to whole blocks of `block` pixels, within the screen.
Box Aligned(Box b, int block, int width, int height) {
    // Clamping comes first because rounding down with % needs x0 and y0 at 0 or above. With blocks
    // of 8, an x range of 13 to 21 becomes 8 to 24; the last block may be cut short by the
    // screen's edge.
    b = b.Clamped(width, height);
    if (b.Empty() || block <= 1) return b;
    b.x0 -= b.x0 % block;
    b.y0 -= b.y0 % block;
    b.x1 = std::min(width, (b.x1 + block - 1) / block * block);
    b.y1 = std::min(height, (b.y1 + block - 1) / block * block);
    return b;
}

} // namespace

// Empty boxes are left out on both sides: a default box at 0,0 would otherwise pull the union out
// to the screen's corner.
void FramePatch::Box::Add(const Box& o) {
    if (o.Empty()) return;
    if (Empty()) {
        *this = o;
        return;
    }
    x0 = std::min(x0, o.x0);
    y0 = std::min(y0, o.y0);
    x1 = std::max(x1, o.x1);
    y1 = std::max(y1, o.y1);
}

// A box with no pixel on the screen comes back as all zeros. On a screen 800 wide, x from 900 to
// 950 is cut to 900 to 800, which counts as empty.
FramePatch::Box FramePatch::Box::Clamped(int width, int height) const {
    Box b{std::max(x0, 0), std::max(y0, 0), std::min(x1, width), std::min(y1, height)};
    if (b.Empty()) return {};
    return b;
}

// Pixels where boxes overlap count once for each box, as they are also drawn once for each.
long FramePatch::Plan::Area() const {
    long area = 0;
    for (const Box& b : screen) area += b.Area();
    return area;
}

// Boxes 0,0-10,10 and 5,0-15,10 join, since 150 pixels are no more than 200; 0,0-10,10 and
// 9,9-19,19 stay apart, since one box would take 361.
void FramePatch::Merge(std::vector<Box>& boxes) {
    boxes.erase(std::remove_if(boxes.begin(), boxes.end(), [](const Box& b) { return b.Empty(); }), boxes.end());
    // The search starts over after every merge, because the larger box may now reach one already
    // passed and the erase has shifted the indices. Each merge removes a box, so the loop ends.
    bool merged = true;
    while (merged) {
        merged = false;
        for (std::size_t i = 0; i < boxes.size() && !merged; ++i)
            for (std::size_t j = i + 1; j < boxes.size(); ++j) {
                // One box round both when it is no larger than the two: two boxes that only touch
                // at a corner stay two (their overlap is drawn twice, the same both times).
                Box both = boxes[i];
                both.Add(boxes[j]);
                if (boxes[i].Contains(boxes[j]) || boxes[j].Contains(boxes[i]) ||
                    (boxes[i].Overlaps(boxes[j]) && both.Area() <= boxes[i].Area() + boxes[j].Area())) {
                    boxes[i] = both;
                    boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(j));
                    merged = true;
                    break;
                }
            }
    }
}

void FramePatch::TakeFragile(std::vector<Box>& boxes, const std::vector<Box>& callBounds, const std::vector<bool>& callFragile, std::size_t from,
                             std::size_t to, int block, int width, int height) {
    bool grown = true;
    while (grown) {
        grown = false;
        for (Box& b : boxes)
            for (std::size_t i = from; i < to; ++i) {
                // A call wholly inside the box is not cut, so it needs no growth.
                if (!callFragile[i] || !b.Overlaps(callBounds[i]) || b.Contains(callBounds[i])) continue;
                b.Add(callBounds[i]);
                // The added bounds need not end on block edges, so the box is aligned again.
                // Growing may bring it onto a call already passed, hence another round; boxes only
                // grow and stop at the screen, so the rounds end.
                b = Aligned(b, block, width, height);
                grown = true;
            }
        Merge(boxes);
    }
}

bool FramePatch::SameKinds(const FrameRecorder& a, const FrameRecorder& b) {
    if (a.Count() != b.Count()) return false;
    for (std::size_t i = 0; i < a.Count(); ++i)
        if (a.At(i).kind != b.At(i).kind) return false;
    return true;
}

// One of the call's boxes must contain the whole box alone; two that cover it only together do not
// count. The index check also serves Make, which asks about index n when the effect is the last
// step.
bool FramePatch::Plan::Covers(std::size_t i, const Box& box) const {
    if (i >= opaque.size() || box.Empty()) return false;
    for (const Box& o : opaque[i])
        if (!o.Empty() && o.Contains(box)) return true;
    return false;
}

// Searches from the top call down. A result of `from` does not say whether that call covers the
// box, so a caller that needs to know asks Covers as well.
std::size_t FramePatch::Plan::FirstShown(const Box& box, std::size_t from, std::size_t to) const {
    for (std::size_t i = to; i-- > from;)
        if (Covers(i, box)) return i;
    return from;
}

std::optional<FramePatch::Plan> FramePatch::Make(const FrameRecorder& held, const FrameRecorder& next, const Settings& settings,
                                                 const BoundsOf& bounds, const Fragile& fragile, const OpaqueOf& opaque) {
    const std::size_t n = next.Count();
    if (held.Count() != n || n == 0 || settings.width <= 0 || settings.height <= 0) return std::nullopt;
    const bool effect = settings.effectsAt < n;
    if (effect && next.At(settings.effectsAt).kind != Kind::Effects) return std::nullopt;
    const int w = settings.width, h = settings.height;
    std::vector<Box> callBounds(n), changedBounds(n);
    std::vector<Cover> callOpaque(n);
    std::vector<bool> callFragile(n, false), changed(n, false);
    std::vector<Box> world, screen;
    for (std::size_t i = 0; i < n; ++i) {
        const FrameRecorder::Step& was = held.At(i);
        const FrameRecorder::Step& now = next.At(i);
        if (was.kind != now.kind) return std::nullopt;
        const bool same = was.signature == now.signature;
        // Another background, screen size or effect setting changes every pixel.
        if (!same && (now.kind == Kind::Clear || now.kind == Kind::Effects)) return std::nullopt;
        if (now.kind == Kind::Clear || now.kind == Kind::Effects) continue;
        callBounds[i] = bounds(now).Clamped(w, h);
        callFragile[i] = fragile(now);
        callOpaque[i] = opaque(now);
        if (same) continue;
        changed[i] = true;
        // Old and new place together, so that a call moving away from a spot counts as touching it
        // too.
        changedBounds[i] = callBounds[i];
        changedBounds[i].Add(bounds(was).Clamped(w, h));
        std::vector<Box>& into = effect && i < settings.effectsAt ? world : screen;
        // The two places go in as separate boxes: a sprite that jumps across the screen costs two
        // small parts, not everything between them.
        into.push_back(callBounds[i]);
        into.push_back(bounds(was).Clamped(w, h));
    }
    Plan plan;
    plan.bounds = callBounds;
    plan.opaque = callOpaque;
    const std::size_t shownFrom = effect ? settings.effectsAt + 1 : 0;
    // A part under a call that covers it opaquely and is the same in both frames shows no change
    // unless a changed call above that one touches it.
    auto hidden = [&](const Box& b) {
        // Only calls after the effect can hide something here; a changed cover does not count, as
        // its own new pixels must be shown.
        const std::size_t top = plan.FirstShown(b, shownFrom, n);
        if (!plan.Covers(top, b) || changed[top]) return false;
        for (std::size_t k = top + 1; k < n; ++k)
            if (changed[k] && changedBounds[k].Overlaps(b)) return false;
        return true;
    };
    if (effect) {
        for (Box& b : world) b = Aligned(b, settings.block, w, h);
        Merge(world);
        // Fragile calls of the world alone matter here, since the calls after the effect are not
        // drawn in this pass.
        TakeFragile(world, callBounds, callFragile, 0, settings.effectsAt, settings.block, w, h);
        for (const Box& b : world) {
            // The stretched result changes wherever the blocks drawn again spread to; the blocks
            // themselves hold the sharp world until the result is stretched over them.
            const Box spread = settings.reach < 0 ? Box{0, 0, w, h} : b.Grown(settings.reach).Clamped(w, h);
            if (hidden(spread)) {
                plan.hiddenWorld.push_back(b);
                continue;
            }
            screen.push_back(spread);
            screen.push_back(b);
            plan.world.push_back(b);
        }
    }
    Merge(screen);
    TakeFragile(screen, callBounds, callFragile, shownFrom, n, 1, w, h);
    // This runs after the growing, so each box is judged at its final size.
    screen.erase(std::remove_if(screen.begin(), screen.end(), hidden), screen.end());
    // The world drawn again sharp in its blocks is covered again, whatever hides it.
    for (const Box& b : plan.world) screen.push_back(b);
    Merge(screen);
    plan.screen = screen;
    // On 800 by 600 with the default share, parts of more than about 264000 pixels give up the
    // patch.
    if (static_cast<double>(plan.Area()) > settings.mostOfScreen * static_cast<double>(w) * static_cast<double>(h)) return std::nullopt;
    return plan;
}

} // namespace mz
