#pragma once
// Whether a sprite drawn as asked lands wholly off a width x height screen, turned or mirrored
// ones included (the side art beyond a portrait screen's edges, a piece that left the stage):
// such a sprite is not recorded into a frame, so it is neither rasterised, prefetched nor drawn,
// and the headless walk passes it over the same way. Nine-slice panels are not asked.
#include <algorithm>
#include <cmath>

#include "platform/render/Painter.h"

namespace mz {

inline bool SpriteOffScreen(const SpriteDraw& how, int width, int height) {
    float x0 = how.dest.x, y0 = how.dest.y, x1 = how.dest.x + how.dest.w, y1 = how.dest.y + how.dest.h;
    if (how.angle != 0.0f) {
        // Turned about the pivot: inside the circle through the corner farthest from it.
        const float cx = how.dest.x + how.pivot.x * how.dest.w, cy = how.dest.y + how.pivot.y * how.dest.h;
        const float dx = std::max(std::fabs(cx - x0), std::fabs(x1 - cx)), dy = std::max(std::fabs(cy - y0), std::fabs(y1 - cy));
        const float r = std::sqrt(dx * dx + dy * dy);
        x0 = cx - r;
        x1 = cx + r;
        y0 = cy - r;
        y1 = cy + r;
    }
    // A pixel is drawn when its centre is covered: a picture ending on the screen's edge draws none.
    return x0 >= static_cast<float>(width) || y0 >= static_cast<float>(height) || x1 <= 0.0f || y1 <= 0.0f;
}

} // namespace mz
