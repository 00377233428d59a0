/*
 * Resolves elements to screen pixels by recursion: PlacementOf climbs the parents until it meets a
 * canvas or runs out of them, then each RectTransform on the way back down applies PlaceIn to the
 * placement above it. Nothing is stored here, so a query reflects the current anchors and local
 * scales, at the cost of a walk up the tree.
 */
#include "platform/ui/RectTransform.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"

namespace mz {

void RectTransform::Stretch(float left, float top, float right, float bottom) {
    anchorMin = {0.0f, 0.0f};
    anchorMax = {1.0f, 1.0f};
    pivot = {0.5f, 0.5f};
    // Margins of 40 left and 20 right in a parent 1000 wide at scale 1 give width 940 and offset
    // 10, so the element runs from 40 to 980.
    sizeDelta = {-(left + right), -(top + bottom)};
    anchoredPosition = {(left - right) * 0.5f, (top - bottom) * 0.5f};
}

UiPlacement RectTransform::PlaceIn(const UiPlacement& parent) const {
    const Rect& pr = parent.rect;
    float k = parent.scale;
    Vec2 scale = gameObject->transform.LocalScale();
    float w = ((anchorMax.x - anchorMin.x) * pr.w + sizeDelta.x * k) * std::fabs(scale.x);
    float h = ((anchorMax.y - anchorMin.y) * pr.h + sizeDelta.y * k) * std::fabs(scale.y);
    // The reference point is the pivot's share of the span between the anchors. It ignores the
    // local scale, so scaling leaves the pivot where it was.
    float refX = pr.x + (anchorMin.x + (anchorMax.x - anchorMin.x) * pivot.x) * pr.w;
    float refY = pr.y + (anchorMin.y + (anchorMax.y - anchorMin.y) * pivot.y) * pr.h;
    float px = refX + anchoredPosition.x * k;
    float py = refY + anchoredPosition.y * k;
    return {{px - pivot.x * w, py - pivot.y * h, w, h}, k * std::fabs(scale.x)};
}

UiPlacement RectTransform::PlacementOf(const GameObject* obj) {
    if (!obj) return {{0.0f, 0.0f, static_cast<float>(Screen::width), static_cast<float>(Screen::height)}, Canvas::DefaultScaleFactor()};
    if (auto* canvas = obj->GetComponent<Canvas>()) return canvas->Placement();
    UiPlacement parent = PlacementOf(obj->Parent());
    if (auto* rt = obj->GetComponent<RectTransform>()) return rt->PlaceIn(parent);
    return parent;
}

Rect RectTransform::ScreenRect() const { return PlacementOf(gameObject).rect; }

Vec2 RectTransform::ScreenPosition() const {
    Rect r = ScreenRect();
    return {r.x + pivot.x * r.w, r.y + pivot.y * r.h};
}

void RectTransform::SetScreenPosition(Vec2 screen) {
    UiPlacement parent = PlacementOf(gameObject->Parent());
    // A zero scale would make the division below meaningless, so the position stays unchanged.
    if (parent.scale <= 0.0f) return;
    Vec2 now = ScreenPosition();
    // The parent's scale is the divisor because PlaceIn multiplies anchoredPosition by it, before
    // the element's own scale plays a part.
    anchoredPosition += (screen - now) / parent.scale;
}

void RectTransform::AddToDump(nlohmann::json& out) const {
    Rect r = ScreenRect();
    out["screenRect"] = {r.x, r.y, r.w, r.h};
}

} // namespace mz
