#pragma once
// Draws one of the game's pictures (assets/art/NAME.svg) at its object's position in the world,
// turned and scaled with the object's transform, tinted and optionally mirrored. Objects are drawn
// by sorting group, then sorting order, then creation order. Switching the component off stops
// the drawing ("drawn" in the dump).
#include <string>

#include "platform/core/GameObject.h"

namespace mz {

class Camera;
class Painter;

class SpriteRenderer : public Component {
public:
    SpriteRenderer() = default;
    SpriteRenderer(std::string spriteName, Vec2 worldSize) : sprite(std::move(spriteName)), size(worldSize) {}

    // File stem of the picture in the art folder.
    std::string sprite;
    // Width and height in world units before the object's scale; a 0 (or negative) side follows
    // the picture's own aspect from the other side.
    Vec2 size{1.0f, 1.0f};
    Color color{};
    bool flipX = false;
    bool flipY = false;
    // The point of the picture at the object's position, as fractions, (0,0) bottom-left.
    Vec2 pivot{0.5f, 0.5f};

    // Width and height in world units after the aspect rule, before the object's scale.
    Vec2 DrawSize() const;
    // The world-space box around the turned, scaled picture (x, y bottom-left; world units).
    Rect Bounds() const;
    // The box on screen through the camera (pixels, x, y top-left).
    Rect ScreenBounds(const Camera& camera) const;
    // Draws the picture; a drawing component of its own kind (a cord) may draw otherwise.
    virtual void Draw(Painter& painter, const Camera& camera) const;

    void AddToDump(nlohmann::json& out) const override;
};

} // namespace mz
