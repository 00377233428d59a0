#pragma once
// A text label: its text in the game's sans face (bold for titles and numbers) at a size in
// reference pixels, in its face colour, placed in the element's rectangle by its alignment and
// wrapped at the rectangle's width. A text too large for the rectangle is drawn smaller.
#include <string>

#include "platform/render/Palette.h"
#include "platform/ui/Graphic.h"

namespace mz {

class Text : public Graphic {
public:
    Text() { raycastTarget = false; color = Palette::outline; }
    explicit Text(std::string value) : Text() { text = std::move(value); }

    std::string text;
    // Em height in reference pixels.
    float fontSize = 48.0f;
    bool bold = false;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool wrap = true;
    // A soft copy under the text; none while its alpha is 0. Offset in reference pixels.
    Color shadowColor{0, 0, 0, 0};
    Vec2 shadowOffset{0.0f, 4.0f};

    void Draw(Painter& painter, const UiDrawContext& context) const override;
    void AddToDump(nlohmann::json& out) const override;
};

} // namespace mz
