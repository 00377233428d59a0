#pragma once
// A component on a camera that reworks the camera's picture before the user interface is drawn
// over it (the blur behind an open panel). Effects run in component order.
#include "platform/core/Component.h"
#include "platform/render/PixelBuffer.h"

namespace mz {

class PostEffect : public Component {
public:
    // source: the picture drawn so far; destination: the same size, what is handed on.
    virtual void OnRenderImage(const PixelBuffer& source, PixelBuffer& destination) = 0;

    // An effect whose work starts by shrinking the picture by a power of two (each smaller pixel
    // the average of a square of pixels) and ends by stretching its result back can say so. A
    // renderer with a graphics card then does the shrinking and the stretching there and reads
    // back only the small picture, which it hands to OnRenderShrunk. 1: no such shortcut.
    virtual int ShrinkFactor() const { return 1; }
    // shrunk: the picture shrunk by ShrinkFactor(); result: what is stretched over the screen.
    virtual void OnRenderShrunk(const PixelBuffer& shrunk, PixelBuffer& result) { result = shrunk; }
    // How far (pixels of the shrunk picture) a change of one shrunk pixel can spread in the result
    // OnRenderShrunk makes, so a renderer can stretch back only the part of the result a small
    // change of the picture touched. Below 0: it may spread anywhere.
    virtual int ShrunkReach() const { return -1; }
    // Works out again only what a change of the shrunk picture inside x0..x1 - 1, y0..y1 - 1 can
    // reach of `result`, from what the effect kept of its last run on a shrunk picture; `result`
    // must be what that run made. False when it cannot (nothing kept): call OnRenderShrunk then.
    virtual bool OnRenderShrunkPart(const PixelBuffer& shrunk, int x0, int y0, int x1, int y1, PixelBuffer& result) {
        (void)shrunk, (void)x0, (void)y0, (void)x1, (void)y1, (void)result;
        return false;
    }
    // Counts the runs on a shrunk picture, whole or in part: a renderer that has the effect redo
    // part of its result checks that nothing else ran it in between.
    long ShrunkRuns() const { return shrunkRuns; }
    // Changes whenever the effect's settings change what it makes of the same picture: a renderer
    // reuses the effect's last result while the picture and this key stay the same.
    virtual std::uint64_t SettingsKey() const { return 0; }

protected:
    long shrunkRuns = 0;
};

} // namespace mz
