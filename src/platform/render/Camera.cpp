/*
 * Converts between screen pixels and world units around the camera object's position, and picks
 * the main camera from a shared list that each camera joins when constructed and leaves when
 * destroyed. Both conversions scale by PixelsPerUnit and flip y, because screen y grows downwards.
 */
#include "platform/render/Camera.h"

#include <algorithm>

#include "platform/render/Screen.h"

namespace mz {

Camera::Camera() { All().push_back(this); }

Camera::~Camera() { std::erase(All(), this); }

std::vector<Camera*>& Camera::All() {
    static std::vector<Camera*> cameras;
    return cameras;
}

float Camera::PixelsPerUnit() const {
    // A 600 pixel high screen at size 5 gives 600 / 10 = 60; the fallback of 1 keeps a zero size
    // from dividing by zero.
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
    // An object counts by its first camera, as GetComponent finds it. With a single object that
    // could be the main one, that is the answer; with several, the scene's order decides.
    GameObject* only = nullptr;
    int objects = 0;
    for (Camera* cam : All()) {
        GameObject* o = cam->gameObject;
        // Skips further cameras on the object just counted. A repeat met later only raises a count
        // already at two or more, so the scene search still decides.
        if (!o || o == only || o->destroyRequested || !o->CompareTag("MainCamera") || !o->ActiveInHierarchy()) continue;
        only = o;
        ++objects;
    }
    if (objects == 0) return nullptr;
    if (objects == 1) {
        Camera* cam = only->GetComponent<Camera>();
        return cam && cam->IsActiveAndEnabled() ? cam : nullptr;
    }
    for (GameObject* obj : GameObject::FindGameObjectsWithTag("MainCamera"))
        if (auto* cam = obj->GetComponent<Camera>(); cam && cam->IsActiveAndEnabled()) return cam;
    return nullptr;
}

} // namespace mz
