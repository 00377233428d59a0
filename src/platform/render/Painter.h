#pragma once
// What drawing code may ask of the picture being drawn: sprites by name, text and filled shapes,
// all placed in screen pixels (origin top-left, y down). The renderer does it with SDL; the
// components that draw never see SDL.
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace mz {

// Where a text sits in its rectangle.
enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

struct SpriteDraw {
    // Screen pixels covered by the picture before it is turned.
    Rect dest;
    Color tint{};
    // Degrees, counter-clockwise as the player sees it, about the pivot.
    float angle = 0.0f;
    // The turning point as a fraction of dest, (0,0) top-left.
    Vec2 pivot{0.5f, 0.5f};
    bool flipX = false;
    bool flipY = false;
    // The part of the picture drawn, as fractions of its width and height (a partly filled bar).
    Rect source{0.0f, 0.0f, 1.0f, 1.0f};
    // Above 0: nine-slice drawing. The corners, this many SVG units wide, keep their size while
    // the edges and the middle stretch; sliceScale is screen pixels per SVG unit.
    float sliceBorder = 0.0f;
    float sliceScale = 1.0f;
};

struct TextDraw {
    // Height of the font's em square, in screen pixels.
    float pixelSize = 24.0f;
    bool bold = false;
    Color color{};
    TextAnchor anchor = TextAnchor::MiddleCenter;
    // Breaks lines at the rectangle's width; otherwise only at '\n'.
    bool wrap = true;
    // A text too large for its rectangle is drawn smaller to fit.
    bool shrinkToFit = true;
    // A copy drawn first, offset by shadowOffset screen pixels; none while its alpha is 0.
    Color shadowColor{0, 0, 0, 0};
    Vec2 shadowOffset{};
};

class Painter {
public:
    virtual ~Painter() = default;
    // A missing picture draws a plain rounded rectangle in its palette colour, or magenta.
    virtual void DrawSprite(const std::string& sprite, const SpriteDraw& how) = 0;
    virtual void DrawText(const std::string& text, const Rect& dest, const TextDraw& how) = 0;
    virtual void FillRect(const Rect& dest, Color color) = 0;
    // radius in screen pixels.
    virtual void FillRoundedRect(const Rect& dest, float radius, Color color) = 0;
    // A line through screen points, `width` pixels thick, with round joins and ends (a cord, a
    // cable). Painters that cannot draw it leave it out.
    virtual void DrawStroke(const std::vector<Vec2>& points, float width, Color color) {
        (void)points;
        (void)width;
        (void)color;
    }
};

} // namespace mz
