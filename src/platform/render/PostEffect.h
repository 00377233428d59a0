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
};

} // namespace mz
