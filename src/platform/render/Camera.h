#pragma once
// An orthographic 2D camera: it looks at its object's position and shows orthographicSize world
// units above and below it (half the visible height). The camera tagged "MainCamera" is the main one.
#include <functional>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"

namespace mz {

class Camera : public Component {
public:
    Camera();
    ~Camera() override;

    // Half the visible height, in world units.
    float orthographicSize = 5.0f;
    Color backgroundColor{232, 244, 248, 255};

    Vec2 ScreenToWorldPoint(Vec2 screen) const;
    Vec2 WorldToScreenPoint(Vec2 world) const;
    // Pixels per world unit on the current screen.
    float PixelsPerUnit() const;
    float Aspect() const;

    // The first active camera on an object tagged "MainCamera", or null.
    static Camera* Main();

private:
    // Every camera that exists, so that finding the main one (every physics step, for a dragged
    // piece) does not walk the whole scene when only one object could hold it.
    static std::vector<Camera*>& All();
};

} // namespace mz
