#pragma once
// Hands the pointer to the user interface before the world: a press goes to the top-most shown
// element under it that catches presses (buttons, switches, images and drag handlers), then to the
// nearest button, switch or drag handler at or above that element. Any element hit takes the press,
// so the world under a panel gets nothing. One per engine, on a kept object named "EventSystem",
// made by the first canvas.
#include "platform/core/GameObject.h"
#include "platform/input/PointerLayer.h"
#include "platform/ui/PointerEvents.h"

namespace mz {

class Engine;

class UiLayer : public Component, public PointerLayer {
public:
    ~UiLayer() override;

    // The engine's layer, made and registered on first use.
    static UiLayer* Ensure(Engine& engine);
    // The top-most element under the point that catches presses, or null.
    static GameObject* Raycast(Engine& engine, Vec2 screen);

    bool PointerDown(Vec2 screen) override;
    void PointerHeld(Vec2 screen) override;
    void PointerUp(Vec2 screen) override;

    // Screen pixels the pointer must move from the press before a drag begins.
    float dragThreshold = 10.0f;

private:
    void Cancel();

    static inline Ref<UiLayer> current;
    Engine* registeredWith = nullptr;
    Ref<Component> clickTarget;
    Ref<Component> dragTarget;
    Vec2 pressPosition{};
    Vec2 lastPosition{};
    bool dragging = false;
};

} // namespace mz
