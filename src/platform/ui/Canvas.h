#pragma once
// The root of a screen-space user interface. Its elements are laid out against a 1080 x 1920
// portrait reference, scaled by min(screen width / 1080, screen height / 1920) so the whole
// reference layout fits any screen; the canvas itself covers the whole screen, so anchors at the
// edges follow the real screen edges. Canvases are drawn after the world, by sorting group, then
// sorting order, then creation order; inside one, parents before children, and siblings by their
// sorting order, then creation order.
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace mz {

class Engine;
class Painter;

class Canvas : public Component {
public:
    Canvas();
    ~Canvas() override;

    // Reference pixels of the layout.
    Vec2 referenceResolution{1080.0f, 1920.0f};

    void Awake() override;
    // Every canvas component in existence, in creation order.
    static std::vector<Canvas*>& All();
    // Screen pixels per reference pixel.
    float ScaleFactor() const;
    UiPlacement Placement() const;

    // One element in drawing order, as laid out this frame.
    struct Node {
        GameObject* object = nullptr;
        // Screen pixels, for hit tests.
        Rect rect;
        // Screen pixels, as drawn (a held button shrinks a little).
        Rect drawRect;
        // Screen pixels per reference pixel, as drawn.
        float drawScale = 1.0f;
        // Multiplies the colours of the element and its children (a dimmed, non-interactable button).
        Color tint{};
    };
    // Every element of every active canvas, in drawing order (the last is on top).
    static std::vector<Node> CollectNodes(Engine& engine);
    // The topmost element at a screen point (by the hit-test rect) that `accepts` takes: the last
    // such element of CollectNodes, found from the top down without laying out the whole list.
    static GameObject* TopmostAt(Engine& engine, Vec2 screen, bool (*accepts)(const GameObject*));
    static void DrawAll(Engine& engine, Painter& painter);
    // The scale used by elements outside any canvas, with the default reference.
    static float DefaultScaleFactor();
};

} // namespace mz
