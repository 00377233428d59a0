/*
 * Places a picture in the world and on screen, then hands the painter its box, turn and mirroring.
 * DrawSize settles the unscaled size that both Bounds and Draw start from; ScreenBounds converts
 * Bounds through the camera, and AddToDump reports that box. Sizes use the scale's magnitude, and
 * its sign only matters in Draw, as mirroring. The object must be set before anything but DrawSize
 * is called.
 */
#include "platform/render/SpriteRenderer.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/render/Camera.h"
#include "platform/render/Painter.h"
#include "platform/render/Screen.h"
#include "platform/render/SvgLibrary.h"

namespace mz {

Vec2 SpriteRenderer::DrawSize() const {
    if (size.x > 0.0f && size.y > 0.0f) return size;
    if (size.x <= 0.0f && size.y <= 0.0f) return {};
    std::optional<Vec2> own = SvgLibrary::Size(sprite);
    // Size only returns sides above zero, so this cannot divide by zero; a missing picture counts
    // as square. A 200 x 100 picture with size {4, 0} has aspect 2 and gives {4, 2}.
    float aspect = own ? own->x / own->y : 1.0f;
    if (size.x > 0.0f) return {size.x, size.x / aspect};
    return {size.y * aspect, size.y};
}

Rect SpriteRenderer::Bounds() const {
    const Transform& t = gameObject->transform;
    Vec2 s = DrawSize();
    Vec2 scale = t.LossyScale();
    float w = s.x * std::fabs(scale.x);
    float h = s.y * std::fabs(scale.y);
    Vec2 origin = t.Position();
    float angle = t.Rotation();
    // Corners are measured from the pivot, so turning them swings the box about the object's
    // position.
    Vec2 corners[4] = {{-pivot.x * w, -pivot.y * h},
                       {(1.0f - pivot.x) * w, -pivot.y * h},
                       {(1.0f - pivot.x) * w, (1.0f - pivot.y) * h},
                       {-pivot.x * w, (1.0f - pivot.y) * h}};
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    for (Vec2 c : corners) {
        Vec2 p = origin + c.Rotated(angle);
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

Rect SpriteRenderer::ScreenBounds(const Camera& camera) const {
    Rect b = Bounds();
    // World y runs up and screen y down, so the top edge is b.y + b.h.
    Vec2 topLeft = camera.WorldToScreenPoint({b.x, b.y + b.h});
    float ppu = camera.PixelsPerUnit();
    return {topLeft.x, topLeft.y, b.w * ppu, b.h * ppu};
}

void SpriteRenderer::Draw(Painter& painter, const Camera& camera) const {
    const Transform& t = gameObject->transform;
    Vec2 s = DrawSize();
    Vec2 scale = t.LossyScale();
    float ppu = camera.PixelsPerUnit();
    float w = s.x * std::fabs(scale.x) * ppu;
    float h = s.y * std::fabs(scale.y) * ppu;
    if (w < 0.5f || h < 0.5f) return;
    Vec2 at = camera.WorldToScreenPoint(t.Position());
    // Nothing to draw when the picture is wholly off screen, whichever way it is turned.
    float reach = std::sqrt(w * w + h * h);
    // The diagonal bounds every corner's distance while the pivot lies within 0 to 1: a 30 x 40
    // box reaches 50 pixels.
    if (at.x + reach < 0.0f || at.y + reach < 0.0f || at.x - reach > Screen::width || at.y - reach > Screen::height) return;
    SpriteDraw how;
    how.pivot = {pivot.x, 1.0f - pivot.y};
    how.dest = {at.x - how.pivot.x * w, at.y - how.pivot.y * h, w, h};
    how.tint = color;
    how.angle = t.Rotation();
    // A negative scale and a set flip cancel out.
    how.flipX = flipX != (scale.x < 0.0f);
    how.flipY = flipY != (scale.y < 0.0f);
    painter.DrawSprite(sprite, how);
}

void SpriteRenderer::AddToDump(nlohmann::json& out) const {
    out["sprite"] = sprite;
    out["color"] = {color.r, color.g, color.b, color.a};
    out["drawn"] = Enabled();
    out["sortingOrder"] = gameObject->sortingOrder;
    if (Camera* cam = Camera::Main()) {
        Rect r = ScreenBounds(*cam);
        out["screenRect"] = {r.x, r.y, r.w, r.h};
    }
}

} // namespace mz
