#include "platform/physics/PhysicsWorld.h"

#include <box2d/box2d.h>

namespace mz {
struct PhysicsWorld::Impl {
    b2World world{b2Vec2(0.0f, -9.81f)};
};
PhysicsWorld::PhysicsWorld() : impl(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;
void PhysicsWorld::Step(float) {}
Vec2 PhysicsWorld::Gravity() const { return {0.0f, -9.81f}; }
void PhysicsWorld::SetGravity(Vec2) {}
Collider2D* PhysicsWorld::OverlapPoint(Vec2) const { return nullptr; }
std::vector<Collider2D*> PhysicsWorld::OverlapPointAll(Vec2) const { return {}; }
RaycastHit2D PhysicsWorld::Raycast(Vec2, Vec2, float) const { return {}; }
b2World& PhysicsWorld::World() { return impl->world; }
b2Body* PhysicsWorld::Ground() { return nullptr; }
} // namespace mz
