/*
 * Changes the sprite on the first contact with a matching tag and then latches, so later contacts
 * do nothing.
 */
#include "levels/looks/PressedLook.h"

#include "platform/physics/Collision2D.h"
#include "platform/render/SpriteRenderer.h"

namespace mz {

void PressedLook::OnCollisionEnter2D(const Collision2D& collision) {
    if (pressed || !collision.gameObject || !collision.gameObject->CompareTag(pressTag)) return;
    pressed = true;
    if (auto* sprite = GetComponent<SpriteRenderer>()) sprite->sprite = pressedSprite;
}

} // namespace mz
