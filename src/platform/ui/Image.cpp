/*
 * Turns an image element into at most one painter call: placement and tint arrive in the context,
 * and the picture's own size decides how much of it is shown and where. An image without a sprite
 * becomes a filled rectangle and skips the fitting and slicing.
 */
#include "platform/ui/Image.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/render/Palette.h"
#include "platform/render/SvgLibrary.h"

namespace mz {

void Image::Draw(Painter& painter, const UiDrawContext& context) const {
    Color tint = MultiplyColor(color, context.tint);
    if (tint.a == 0) return;
    Rect dest = context.rect;
    float fill = std::clamp(fillAmount, 0.0f, 1.0f);
    if (fill <= 0.0f) return;
    if (sprite.empty()) {
        dest.w *= fill;
        painter.FillRect(dest, tint);
        return;
    }
    // A 200 x 100 picture in a 300 x 300 rectangle gets k = 1.5 and is drawn 300 x 150, 75 pixels
    // down.
    if (preserveAspect) {
        if (std::optional<Vec2> own = SvgLibrary::Size(sprite)) {
            float k = std::min(dest.w / own->x, dest.h / own->y);
            float w = own->x * k, h = own->y * k;
            dest = {dest.x + (dest.w - w) * 0.5f, dest.y + (dest.h - h) * 0.5f, w, h};
        }
    }
    SpriteDraw how;
    // Here dest stays whole and the source shrinks, in fractions of the picture: 1080 x 1920 over
    // 1080 x 2400 gives k = 1.25, fw = 0.8 and a source starting at x = 0.1.
    if (coverArea && !preserveAspect && dest.w > 0.0f && dest.h > 0.0f) {
        if (std::optional<Vec2> own = SvgLibrary::Size(sprite)) {
            float k = std::max(dest.w / own->x, dest.h / own->y);
            float fw = std::min(1.0f, dest.w / (own->x * k)), fh = std::min(1.0f, dest.h / (own->y * k));
            how.source = {(1.0f - fw) * 0.5f, (1.0f - fh) * 0.5f, fw, fh};
        }
    }
    how.dest = dest;
    how.tint = tint;
    how.angle = gameObject->transform.Rotation();
    // Both widths are cut by the same fraction, so a partly filled bar is cropped, not squeezed.
    if (fill < 1.0f) {
        how.dest.w *= fill;
        how.source.w *= fill;
    }
    if (sliceBorder > 0.0f) {
        how.sliceBorder = sliceBorder;
        how.sliceScale = context.scale;
    }
    painter.DrawSprite(sprite, how);
}

void Image::AddToDump(nlohmann::json& out) const {
    out["sprite"] = sprite;
    out["color"] = {color.r, color.g, color.b, color.a};
    out["drawn"] = Enabled();
    out["sortingOrder"] = gameObject->sortingOrder;
}

} // namespace mz
