#pragma once
// The place of a user-interface element inside its parent, the way mobile layouts are written:
// anchors as fractions of the parent's rectangle, a pivot as a fraction of the element, and a
// position and size in reference pixels (the canvas's 1080 x 1920 portrait reference). Fractions
// and positions run from the top-left, y down. The object's scale scales the element (and its
// children) about its pivot.
#include "platform/core/GameObject.h"

namespace mz {

// Where an element lies on screen: its rectangle in screen pixels, and screen pixels per
// reference pixel at this element (the canvas scale times the scales above it).
struct UiPlacement {
    Rect rect;
    float scale = 1.0f;
};

class RectTransform : public Component {
public:
    // Fractions of the parent's rectangle, (0,0) top-left, (1,1) bottom-right.
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    // Fraction of the element that sits at the anchored position.
    Vec2 pivot{0.5f, 0.5f};
    // Reference pixels from the anchor point to the pivot (x right, y down).
    Vec2 anchoredPosition{};
    // Reference pixels added to the span between the anchors (the size when both anchors meet).
    Vec2 sizeDelta{100.0f, 100.0f};

    void SetAnchor(Vec2 anchor) { anchorMin = anchorMax = anchor; }
    // Stretches over the parent, inset by margins in reference pixels.
    void Stretch(float left = 0.0f, float top = 0.0f, float right = 0.0f, float bottom = 0.0f);

    UiPlacement PlaceIn(const UiPlacement& parent) const;
    // Screen pixels.
    Rect ScreenRect() const;
    // The pivot's position in screen pixels; setting it moves anchoredPosition to match.
    Vec2 ScreenPosition() const;
    void SetScreenPosition(Vec2 screen);

    // The placement of any object under a canvas: its own rectangle when it has one, else its
    // parent's; the whole screen at the canvas scale for a canvas or an object above every canvas.
    static UiPlacement PlacementOf(const GameObject* obj);

    void AddToDump(nlohmann::json& out) const override;
};

} // namespace mz
