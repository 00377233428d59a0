/*
 * Turns touch callbacks into a platform's body type and velocity: they set the held flag and make
 * the body dynamic or static, and Update steers it while it is held and not frozen.
 */
#include "levels/episode2/EP2DragHorizontal.h"

#include "levels/episode2/Ball.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"

namespace mz {

void EP2DragHorizontal::Start() {
    r = GetComponent<Rigidbody2D>();
    if (!ball)
        for (GameObject* o : Engine::Get().Objects())
            if (auto* b = o->GetComponent<Ball>()) {
                ball = b;
                break;
            }
}

void EP2DragHorizontal::Hold() {
    isBeingHeldH = true;
    if (r) r->SetBodyType(BodyType::Dynamic);
}

void EP2DragHorizontal::OnMouseDown() { Hold(); }

void EP2DragHorizontal::OnMouseDrag() { Hold(); }

void EP2DragHorizontal::OnMouseUp() {
    isBeingHeldH = false;
    if (r) r->SetBodyType(BodyType::Static);
}

void EP2DragHorizontal::WhileFollowing() {
    if (Ball* b = ball.Get()) b->BallDragDisable();
}

void EP2DragHorizontal::Update() {
    if (isBeingHeldH && !frozen) {
        WhileFollowing();
        if (Camera* cam = Camera::Main()) {
            const Vec2 finger = cam->ScreenToWorldPoint(Input::MousePosition());
            const Vec2 at = transform().Position();
            // With the gain at 15, a finger 2 units away gives 30 units per second, falling as the
            // gap closes.
            if (r) r->SetVelocity((finger - at) * followRate);
        }
    }
    // Hold makes the body dynamic without asking the switch, so a frozen platform is put back to
    // static every frame.
    if (frozen && r) r->SetBodyType(BodyType::Static);
}

} // namespace mz
