#pragma once
// A picture on the user interface: a sprite (assets/art/NAME.svg) stretched over the element's
// rectangle and tinted by its colour, or a plain rectangle of the colour when it has no sprite.
// Panels use nine-slice drawing so their rounded corners keep their shape at any size.
#include <string>

#include "platform/ui/Graphic.h"

namespace mz {

class Image : public Graphic {
public:
    Image() = default;
    explicit Image(std::string spriteName) : sprite(std::move(spriteName)) {}

    std::string sprite;
    // Fits the picture's own aspect inside the rectangle instead of stretching it.
    bool preserveAspect = false;
    // Covers the whole rectangle at the picture's own aspect, cutting off equal parts of what
    // overflows (a backdrop on a screen of another shape).
    bool coverArea = false;
    // Above 0: corners this many SVG units wide keep their size (nine-slice).
    float sliceBorder = 0.0f;
    // Fraction drawn from the left, 0 to 1 (a bar that empties).
    float fillAmount = 1.0f;

    void Draw(Painter& painter, const UiDrawContext& context) const override;
    void AddToDump(nlohmann::json& out) const override;
};

} // namespace mz
