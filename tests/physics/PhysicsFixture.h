#pragma once
// A small physics playground on a fresh engine: objects with bodies and colliders, a main camera
// when the pointer is needed, and frames of exactly one physics step each.
#include <functional>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/EdgeCollider2D.h"
#include "platform/physics/HingeJoint2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"

#include <box2d/box2d.h>

namespace mz::test {

// Writes every contact and trigger callback of its object as "object:phase:other" and can run a
// hook on each.
class ContactRecorder : public Component {
public:
    std::vector<std::string>* journal = nullptr;
    std::function<void(const Collision2D&)> onCollisionEnter;
    std::function<void(const Collision2D&)> onCollisionStay;
    std::function<void(Collider2D*)> onTriggerEnter;
    std::vector<Collision2D> enters;
    int collisionEnter = 0, collisionStay = 0, collisionExit = 0;
    int triggerEnter = 0, triggerStay = 0, triggerExit = 0;

    void OnCollisionEnter2D(const Collision2D& c) override;
    void OnCollisionStay2D(const Collision2D& c) override;
    void OnCollisionExit2D(const Collision2D& c) override;
    void OnTriggerEnter2D(Collider2D* other) override;
    void OnTriggerStay2D(Collider2D* other) override;
    void OnTriggerExit2D(Collider2D* other) override;

private:
    void Write(const std::string& phase, const GameObject* other);
};

class PhysicsTest : public EngineFixture {
protected:
    GameObject* Make(const std::string& name, Vec2 position);
    // A box collider without a body: a static wall or floor.
    GameObject* Wall(const std::string& name, Vec2 position, Vec2 size);
    GameObject* Box(const std::string& name, Vec2 position, Vec2 size, BodyType type = BodyType::Dynamic);
    GameObject* Ball(const std::string& name, Vec2 position, float radius, BodyType type = BodyType::Dynamic);
    ContactRecorder* Record(GameObject* obj);
    Camera* MainCamera(Vec2 position = {}, float orthographicSize = 5.0f);
    // Frames of 0.02 s: one physics step each.
    void Steps(int count) { E().RunFrames(count, 50); }
    PhysicsWorld& World() { return E().Physics(); }

    std::vector<std::string> journal;
};

} // namespace mz::test
