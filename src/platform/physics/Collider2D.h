#pragma once
// Placeholder until the physics wrapper lands: a collider is a component on an object.
#include "platform/core/Component.h"

namespace mz {
class Collider2D : public Component {};
struct Collision2D {
    Collider2D* collider = nullptr;
    GameObject* gameObject = nullptr;
};
} // namespace mz
