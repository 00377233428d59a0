#pragma once
// The base of the user-interface elements that draw something (images, text labels). Switching
// the component off stops its drawing; raycastTarget makes it catch presses.
#include "platform/core/GameObject.h"
#include "platform/render/Painter.h"

namespace mz {

struct UiDrawContext {
    // Screen pixels.
    Rect rect;
    // Screen pixels per reference pixel.
    float scale = 1.0f;
    // Multiplied into the element's colour.
    Color tint{};
};

class Graphic : public Component {
public:
    Color color{};
    // Presses on this element stop here (and go to the nearest button, switch or drag handler above it).
    bool raycastTarget = true;

    virtual void Draw(Painter& painter, const UiDrawContext& context) const = 0;
};

} // namespace mz
