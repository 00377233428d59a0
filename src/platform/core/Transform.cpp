/*
 * Converts points, positions and angles between local space and the world by recursing through the
 * parents. Only local values are stored: world getters work theirs out on each call, and world
 * setters convert to local first. Changes end in Touch, which raises the counters.
 */
#include "platform/core/Transform.h"

#include <algorithm>

#include "platform/core/GameObject.h"

namespace mz {

// A parent's move also moves its children in the world, so the whole subtree is counted, and
// physicsChanges rises once for each followed transform in it.
void Transform::Touch() {
    ++changes;
    ++version;
    if (physicsFollowers != 0u) ++physicsChanges;
    for (Transform* c : children) c->Touch();
}

void Transform::SetLocalPosition(Vec2 p) { localPosition = p; Touch(); }
void Transform::SetLocalRotation(float degrees) { localRotation = degrees; Touch(); }
void Transform::SetLocalScale(Vec2 s) { localScale = s; Touch(); }

Vec2 Transform::TransformPoint(Vec2 local) const {
    // Scale, then rotate, then move: with scale (2, 1), rotation 90 and position (2, 0), local (1,
    // 0) becomes (2, 0), then (0, 2), then (2, 2).
    Vec2 scaled{local.x * localScale.x, local.y * localScale.y};
    Vec2 p = scaled.Rotated(localRotation) + localPosition;
    return parent ? parent->TransformPoint(p) : p;
}

Vec2 Transform::InverseTransformPoint(Vec2 world) const {
    // Undoes the outermost parent first, then this transform's steps in reverse. An axis with zero
    // scale has no inverse and gives 0.
    Vec2 inParent = parent ? parent->InverseTransformPoint(world) : world;
    Vec2 p = (inParent - localPosition).Rotated(-localRotation);
    return {localScale.x != 0.0f ? p.x / localScale.x : 0.0f, localScale.y != 0.0f ? p.y / localScale.y : 0.0f};
}

Vec2 Transform::Position() const { return parent ? parent->TransformPoint(localPosition) : localPosition; }

float Transform::Rotation() const { return parent ? parent->Rotation() + localRotation : localRotation; }

Vec2 Transform::LossyScale() const {
    if (!parent) return localScale;
    Vec2 ps = parent->LossyScale();
    return {ps.x * localScale.x, ps.y * localScale.y};
}

void Transform::SetPosition(Vec2 world) {
    localPosition = parent ? parent->InverseTransformPoint(world) : world;
    Touch();
}

void Transform::SetRotation(float degrees) {
    localRotation = parent ? degrees - parent->Rotation() : degrees;
    Touch();
}

void Transform::Translate(Vec2 localOffset) { SetPosition(Position() + localOffset.Rotated(Rotation())); }
void Transform::TranslateWorld(Vec2 offset) { SetPosition(Position() + offset); }
void Transform::Rotate(float degrees) { localRotation += degrees; Touch(); }

void Transform::SetParent(Transform* newParent, bool keepWorld) {
    // Read before the parent changes, as both come through the old chain. Scale is not restored by
    // keepWorld.
    Vec2 world = Position();
    float worldRot = Rotation();
    if (parent) std::erase(parent->children, this);
    parent = newParent;
    GameObject::HierarchyChanged();
    if (parent) parent->children.push_back(this);
    if (keepWorld) {
        SetPosition(world);
        SetRotation(worldRot);
    }
    Touch();
}

} // namespace mz
