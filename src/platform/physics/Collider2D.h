#pragma once
// The base of the 2D colliders: a shape that collides, or only reports overlaps while it is a
// trigger. Its fixtures sit on the Rigidbody2D of its object (or of the nearest parent that has one),
// or on a static body of its own when there is none. Switching the component off removes the shape
// from the world (its contacts end); switching it on puts it back.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/PhysicsWorld.h"

class b2Body;
class b2Fixture;
class b2Shape;
struct b2FixtureDef;
struct b2Vec2;

namespace mz {

class PhysicsWorld;
class Rigidbody2D;

class Collider2D : public Component {
public:
    Collider2D();
    ~Collider2D() override;

    // A trigger reports overlaps (OnTriggerEnter2D...) and does not collide.
    bool IsTrigger() const { return isTrigger; }
    void SetTrigger(bool on);
    // Centre of the shape in the object's own units (scaled by the object's scale).
    Vec2 Offset() const { return offset; }
    void SetOffset(Vec2 localOffset);
    // 0.4 by default; two colliders rub with the geometric mean of theirs.
    float Friction() const { return friction; }
    void SetFriction(float value);
    // 0 (no bounce) to 1 (full bounce); two colliders bounce with the larger of theirs.
    float Bounciness() const { return bounciness; }
    void SetBounciness(float value);
    // Mass per square world unit, used when the body's auto mass is on; 1 by default.
    float Density() const { return density; }
    void SetDensity(float value);
    // Which others this shape meets: it belongs to the layers in `category` (bit flags) and meets
    // only shapes whose category shares a bit with its `mask` (and whose mask shares one with its
    // category). Every shape is on layer 1 and meets all by default.
    unsigned CollisionCategory() const { return category; }
    unsigned CollisionMask() const { return mask; }
    void SetCollisionFilter(unsigned categoryBits, unsigned maskBits);

    // The world rectangle around the shape (bottom-left corner, size); empty at the object's
    // position while the collider has no shape in the world.
    Rect Bounds() const;
    bool OverlapPoint(Vec2 worldPoint) const;
    // The body the fixtures sit on; null for a collider with a static body of its own.
    Rigidbody2D* AttachedRigidbody() const { return attachedRb; }
    // True while the shape is in the world (awake, switched on, on an active object, a valid shape).
    bool HasShape() const { return !fixtures.empty(); }
    // Creation number: a later collider has a larger one.
    unsigned long Serial() const { return serial; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    // Maps points in the collider object's own space to the space of the body the fixtures go on.
    struct Frame {
        // The collider sits on the body's own object: only the scale applies.
        bool direct = true;
        Vec2 scale{1.0f, 1.0f};
        const Transform* collider = nullptr;
        Vec2 bodyPosition{};
        float bodyCos = 1.0f;
        float bodySin = 0.0f;
        Vec2 Map(Vec2 local) const;
        // How much a radius grows: the larger of the two scale factors.
        float RadiusScale() const;
    };

    // Adds the fixtures of this shape through AddFixture; `def` carries friction, density and the rest.
    virtual void CreateFixtures(const Frame& frame, b2FixtureDef& def) = 0;
    void AddFixture(b2FixtureDef& def, const b2Shape& shape);
    // Rebuilds the shape after a change of its settings.
    void Refresh();
    // A warning about this collider's shape, naming its object.
    void WarnShape(const std::string& what) const;

private:
    friend class Rigidbody2D;
    friend struct PhysicsWorld::Impl;

    bool ShouldHaveShape() const;
    Rigidbody2D* FindRigidbody() const;
    Frame MakeFrame() const;
    void Build();
    void Teardown();
    void Register(PhysicsWorld& w);
    void Unregister();
    // Follows moves and scale changes of the object made by game code.
    void SyncFromTransform();
    void WorldGone();
    void Adopt(PhysicsWorld& w);

    bool isTrigger = false;
    Vec2 offset{};
    float friction = 0.4f;
    float bounciness = 0.0f;
    float density = 1.0f;
    unsigned category = 0x0001u;
    unsigned mask = 0xFFFFu;

    PhysicsWorld* world = nullptr;
    Rigidbody2D* attachedRb = nullptr;
    b2Body* ownBody = nullptr;
    b2Body* body = nullptr;
    std::vector<b2Fixture*> fixtures;
    bool needsBuild = false;
    unsigned long serial = 0;
    unsigned long seenVersion = 0;
    Vec2 builtScale{1.0f, 1.0f};
    Vec2 builtLocalPosition{};
    float builtLocalRotation = 0.0f;
    Vec2 ownBodyPosition{};
    float ownBodyRotation = 0.0f;
};

} // namespace mz
