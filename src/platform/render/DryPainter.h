#pragma once
// Walks a frame without drawing it: each picture and face the frame would draw is looked up
// exactly as drawing would look it up, so a missing picture or font is logged on the same frame
// whether the frame is drawn or not. Used for the frames a headless run never looks at.
#include "platform/render/Painter.h"

namespace mz {

class DryPainter : public Painter {
public:
    // The picture's size in pixels: sprites wholly outside it are not looked up (nor drawn).
    DryPainter(int width, int height) : width(width), height(height) {}

    void DrawSprite(const std::string& sprite, const SpriteDraw& how) override;
    void DrawText(const std::string& text, const Rect& dest, const TextDraw& how) override;
    void FillRect(const Rect&, Color) override {}
    void FillRoundedRect(const Rect&, float, Color) override {}

private:
    int width = 0;
    int height = 0;
};

} // namespace mz
