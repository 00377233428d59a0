#include "platform/render/Camera.h"

#include "platform/render/Screen.h"

namespace mz {

float Camera::PixelsPerUnit() const {
    return orthographicSize > 0.0f ? static_cast<float>(Screen::height) / (2.0f * orthographicSize) : 1.0f;
}

float Camera::Aspect() const { return static_cast<float>(Screen::width) / static_cast<float>(Screen::height); }

Vec2 Camera::ScreenToWorldPoint(Vec2 screen) const {
    float ppu = PixelsPerUnit();
    Vec2 c = transform().Position();
    return {c.x + (screen.x - Screen::width * 0.5f) / ppu, c.y - (screen.y - Screen::height * 0.5f) / ppu};
}

Vec2 Camera::WorldToScreenPoint(Vec2 world) const {
    float ppu = PixelsPerUnit();
    Vec2 c = transform().Position();
    return {(world.x - c.x) * ppu + Screen::width * 0.5f, Screen::height * 0.5f - (world.y - c.y) * ppu};
}

Camera* Camera::Main() {
    for (GameObject* obj : GameObject::FindGameObjectsWithTag("MainCamera"))
        if (auto* cam = obj->GetComponent<Camera>(); cam && cam->IsActiveAndEnabled()) return cam;
    return nullptr;
}

} // namespace mz
