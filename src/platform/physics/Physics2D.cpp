/*
 * Forwards queries and gravity to PhysicsWorld::Current(), looked up anew on each call, so nothing
 * here stays tied to a world that has been replaced.
 */
#include "platform/physics/Physics2D.h"

namespace mz {

Physics2D::GravitySetting::operator Vec2() const { return Get(); }

// Stores nothing itself: the value goes to the current world, whose SetGravity also wakes its
// bodies, and a later read asks that world again.
Physics2D::GravitySetting& Physics2D::GravitySetting::operator=(Vec2 g) {
    PhysicsWorld::Current().SetGravity(g);
    return *this;
}

Vec2 Physics2D::GravitySetting::Get() const { return PhysicsWorld::Current().Gravity(); }

RaycastHit2D Physics2D::Raycast(Vec2 origin, Vec2 direction, float distance, bool hitTriggers, unsigned layerMask) {
    return PhysicsWorld::Current().Raycast(origin, direction, distance, hitTriggers, layerMask);
}

std::vector<RaycastHit2D> Physics2D::LinecastAll(Vec2 from, Vec2 to, bool hitTriggers) {
    return PhysicsWorld::Current().LinecastAll(from, to, hitTriggers);
}

Collider2D* Physics2D::OverlapPoint(Vec2 point) { return PhysicsWorld::Current().OverlapPoint(point); }

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vec2 point) { return PhysicsWorld::Current().OverlapPointAll(point); }

Vec2 Physics2D::Gravity() { return PhysicsWorld::Current().Gravity(); }

void Physics2D::SetGravity(Vec2 g) { PhysicsWorld::Current().SetGravity(g); }

} // namespace mz
