/*
 * Applies the tests that let a draw be skipped, then makes the library lookup and drops its
 * result, since finding or failing to find the picture or font is the whole purpose.
 */
#include "platform/render/DryPainter.h"

#include <algorithm>
#include <cmath>

#include "platform/render/FontLibrary.h"
#include "platform/render/SpriteBounds.h"
#include "platform/render/SvgLibrary.h"

namespace mz {

void DryPainter::DrawSprite(const std::string& sprite, const SpriteDraw& how) {
    // The same early outs as the renderer's: nothing tiny, see-through or off screen is read.
    if (how.dest.w < 0.5f || how.dest.h < 0.5f || how.tint.a == 0) return;
    const bool whole = how.source.x == 0.0f && how.source.y == 0.0f && how.source.w == 1.0f && how.source.h == 1.0f;
    if (how.sliceBorder <= 0.0f && whole && how.angle == 0.0f && !how.flipX && !how.flipY) {
        // Each edge is rounded by itself and the width kept to at least one pixel: x 10.6 with
        // width 0.6 gives x0 = 11 and x1 = 12, not an empty span.
        const int x0 = static_cast<int>(std::lround(how.dest.x)), y0 = static_cast<int>(std::lround(how.dest.y));
        const int x1 = x0 + std::max(1, static_cast<int>(std::lround(how.dest.x + how.dest.w)) - x0);
        const int y1 = y0 + std::max(1, static_cast<int>(std::lround(how.dest.y + how.dest.h)) - y0);
        if (x0 >= width || y0 >= height || x1 <= 0 || y1 <= 0) return;
    } else if (how.sliceBorder <= 0.0f && SpriteOffScreen(how, width, height)) {
        return;
    }
    SvgLibrary::Size(sprite);
}

void DryPainter::DrawText(const std::string& text, const Rect& dest, const TextDraw& how) {
    if (text.empty() || how.color.a == 0 || dest.w <= 0.0f) return;
    // A size of 2.6 rounds to 3 and is raised to 4. Get keeps the font open for later calls.
    FontLibrary::Get(how.bold, std::max(4, static_cast<int>(std::lround(how.pixelSize))));
}

} // namespace mz
