#pragma once
// Where an object stands: local position, rotation about the axis out of the screen (degrees,
// counter-clockwise) and scale, relative to its parent.
#include <vector>

#include "platform/core/Math.h"

namespace mz {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject* owner) : gameObject(owner) {}

    GameObject* const gameObject;

    Vec2 LocalPosition() const { return localPosition; }
    float LocalRotation() const { return localRotation; }
    Vec2 LocalScale() const { return localScale; }
    void SetLocalPosition(Vec2 p);
    void SetLocalRotation(float degrees);
    void SetLocalScale(Vec2 s);

    // World-space values through the parent chain.
    Vec2 Position() const;
    float Rotation() const;
    Vec2 LossyScale() const;
    void SetPosition(Vec2 world);
    void SetRotation(float degrees);

    // The object's own right (x) and up (y) directions in world space.
    Vec2 Right() const { return Vec2{1.0f, 0.0f}.Rotated(Rotation()); }
    Vec2 Up() const { return Vec2{0.0f, 1.0f}.Rotated(Rotation()); }
    // Moves along the object's own axes by a local offset.
    void Translate(Vec2 localOffset);
    // Moves in world axes.
    void TranslateWorld(Vec2 offset);
    // Turns about the axis out of the screen; positive is counter-clockwise.
    void Rotate(float degrees);

    Transform* Parent() const { return parent; }
    // Keeps the world position when keepWorld is true.
    void SetParent(Transform* newParent, bool keepWorld = false);
    const std::vector<Transform*>& Children() const { return children; }

    Vec2 TransformPoint(Vec2 local) const;
    Vec2 InverseTransformPoint(Vec2 world) const;

    // Bumped on every change made through this interface, so the physics can follow moved objects.
    unsigned long version = 0;
    // Bumped on every change of any transform: when it has not moved, nothing has moved.
    static unsigned long Changes() { return changes; }
    // From now on this transform's changes count in PhysicsChanges: a body or collider is on it
    // (called by each one as it joins a world; never taken back).
    void FollowByPhysics() { ++physicsFollowers; }
    // How many times a body or collider joined a world on this transform.
    unsigned PhysicsFollowers() const { return physicsFollowers; }
    // Bumped on every change of a transform the physics follows: when it has not moved, no body or
    // collider needs to follow it, whatever the looks moved.
    static unsigned long PhysicsChanges() { return physicsChanges; }

private:
    friend class GameObject;
    void Touch();

    Vec2 localPosition{};
    float localRotation = 0.0f;
    Vec2 localScale{1.0f, 1.0f};
    Transform* parent = nullptr;
    std::vector<Transform*> children;
    unsigned physicsFollowers = 0;
    static inline unsigned long changes = 0;
    static inline unsigned long physicsChanges = 0;
};

} // namespace mz
