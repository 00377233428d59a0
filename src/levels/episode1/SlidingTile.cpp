#include "levels/episode1/SlidingTile.h"

#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"

namespace mz {

void SlidingTile::Start() {
    r = GetComponent<Rigidbody2D>();
    // Every tile does this, so the tiles stay put until the start countdown releases play.
    followSwitch = false;
}

void SlidingTile::Hold() {
    isBeingHeld = true;
    if (r) r->SetBodyType(BodyType::Dynamic);
}

void SlidingTile::OnMouseDown() { Hold(); }
void SlidingTile::OnMouseDrag() { Hold(); }

void SlidingTile::OnMouseUp() {
    isBeingHeld = false;
    if (r) r->SetBodyType(BodyType::Static);
}

void SlidingTile::FixedUpdate() {
    if (!isBeingHeld || !followSwitch || !r) return;
    Camera* cam = Camera::Main();
    if (!cam) return;
    Vec2 finger = cam->ScreenToWorldPoint(Input::MousePosition());
    Vec2 tile = transform().Position();
    r->SetVelocity((finger - tile) * followGain);
}

} // namespace mz
