#include "tutorials/FingerDrag.h"

#include <cmath>

#include "platform/input/Input.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"

namespace mz {

void FingerDrag::Start() {
    rb = GetComponent<Rigidbody2D>();
    sprite = GetComponent<SpriteRenderer>();
}

void FingerDrag::Update() {
    // Touches always act as the pointer here (the window turns the first finger into it).
    if (!Input::GetMouseButton(0)) {
        if (rb) rb->SetVelocity({});
        if (sprite) {
            sprite->sprite = finger1;
            sprite->SetEnabled(false);
        }
        return;
    }
    StartCoroutine(ShowFinger());
    if (Camera* cam = Camera::Main()) mousePosition = cam->ScreenToWorldPoint(Input::MousePosition());
    // The touch point and the finger are `depth` apart across the screen: the planar part of the
    // unit vector between them shrinks to 0 as the finger comes under the touch.
    const Vec2 flat = mousePosition - transform().Position();
    const float length = std::sqrt(flat.x * flat.x + flat.y * flat.y + depth * depth);
    direction = length > 0.00001f ? flat / length : Vec2{};
    if (rb) rb->SetVelocity(direction * moveSpeed);
}

Sequence FingerDrag::ShowFinger() {
    co_await WaitForSeconds{0.01f};
    if (sprite) sprite->SetEnabled(true);
    co_await WaitForSeconds{0.3f};
    if (sprite) sprite->sprite = finger2;
}

} // namespace mz
