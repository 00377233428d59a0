#pragma once
// What a component learns about a collision: the other collider, its object and body, where the two
// touch and how fast they met. Passed to OnCollisionEnter2D, OnCollisionStay2D and OnCollisionExit2D.
#include <array>

#include "platform/core/Math.h"

namespace mz {

class Collider2D;
class GameObject;
class Rigidbody2D;

struct ContactPoint2D {
    // World position of the contact, in world units.
    Vec2 point{};
    // Unit normal pointing from the other collider towards ours.
    Vec2 normal{};
    // Negative when the shapes overlap, in world units.
    float separation = 0.0f;
};

struct Collision2D {
    // The other collider and what it belongs to.
    Collider2D* collider = nullptr;
    GameObject* gameObject = nullptr;
    // The other collider's body; null for a collider without a Rigidbody2D.
    Rigidbody2D* rigidbody = nullptr;
    // Our own collider and body (the receiving side).
    Collider2D* otherCollider = nullptr;
    Rigidbody2D* otherRigidbody = nullptr;
    // Up to two contact points; none on exit.
    int contactCount = 0;
    std::array<ContactPoint2D, 2> contacts{};
    // The first contact's normal, or zero when there is no contact point.
    Vec2 normal{};
    // The other body's velocity minus ours, in world units per second, taken as the touch began
    // (enter) or after the step (stay, exit).
    Vec2 relativeVelocity{};

    const ContactPoint2D& GetContact(int index) const { return contacts[static_cast<std::size_t>(index)]; }
};

} // namespace mz
