/*
 * Spins the blades each frame and, on entry of a tagged object, replaces its motion with a single
 * push.
 */
#include "levels/episode3/ElectricFan.h"

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace mz {

void ElectricFan::Update() {
    if (startRotation && fanRotate) fanRotate->transform.Rotate(-rotationSpeed * Time::deltaTime);
}

void ElectricFan::OnTriggerEnter2D(Collider2D* other) {
    if (!other || !other->gameObject || !other->gameObject->CompareTag("Red Tile")) return;
    Log::Info("Collided with Fan!");
    Rigidbody2D* body = other->AttachedRigidbody();
    if (!body) body = other->gameObject->GetComponent<Rigidbody2D>();
    if (!body) return;
    // Clearing the velocity first makes the push the same whatever the speed of arrival.
    body->SetVelocity({0.0f, 0.0f});
    body->AddForce({fanforce, 0.0f}, ForceMode::Force);
}

} // namespace mz
