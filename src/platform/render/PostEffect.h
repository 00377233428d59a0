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
    // Changes whenever the effect's settings change what it makes of the same picture: a renderer
    // reuses the effect's last result while the picture and this key stay the same.
    virtual std::uint64_t SettingsKey() const { return 0; }
};

} // namespace mz
