/*
 * Builds test objects on the fixture's engine and turns their physics callbacks into counters and
 * text lines. The builders stack up: Make creates and places an object, and the others add a body,
 * a collider or a camera to it. Recorders attached through Record write to the journal owned by
 * the fixture, so lines from different objects stay in the order the callbacks arrived. Stay
 * callbacks are counted but not written, which keeps the journal to beginnings and ends.
 */
#include "PhysicsFixture.h"

namespace mz::test {

void ContactRecorder::Write(const std::string& phase, const GameObject* other) {
    // A recorder added without Record has a null journal and still counts. A contact with no other
    // object is written as "?".
    if (journal) journal->push_back(gameObject->name + ":" + phase + ":" + (other ? other->name : "?"));
}

void ContactRecorder::OnCollisionEnter2D(const Collision2D& c) {
    ++collisionEnter;
    // The contact is stored and written before the hook runs, so a hook already sees the updated
    // count and list.
    enters.push_back(c);
    Write("enter", c.gameObject);
    if (onCollisionEnter) onCollisionEnter(c);
}

void ContactRecorder::OnCollisionStay2D(const Collision2D& c) {
    ++collisionStay;
    if (onCollisionStay) onCollisionStay(c);
}

void ContactRecorder::OnCollisionExit2D(const Collision2D& c) {
    ++collisionExit;
    Write("exit", c.gameObject);
}

void ContactRecorder::OnTriggerEnter2D(Collider2D* other) {
    ++triggerEnter;
    Write("triggerEnter", other->gameObject);
    if (onTriggerEnter) onTriggerEnter(other);
}

void ContactRecorder::OnTriggerStay2D(Collider2D*) { ++triggerStay; }

void ContactRecorder::OnTriggerExit2D(Collider2D* other) {
    ++triggerExit;
    Write("triggerExit", other->gameObject);
}

GameObject* PhysicsTest::Make(const std::string& name, Vec2 position) {
    GameObject* obj = E().CreateObject(name);
    obj->transform.SetPosition(position);
    return obj;
}

GameObject* PhysicsTest::Wall(const std::string& name, Vec2 position, Vec2 size) {
    GameObject* obj = Make(name, position);
    // No Rigidbody2D is added, and that is what makes the wall static.
    obj->AddComponent<BoxCollider2D>()->SetSize(size);
    return obj;
}

GameObject* PhysicsTest::Box(const std::string& name, Vec2 position, Vec2 size, BodyType type) {
    GameObject* obj = Make(name, position);
    obj->AddComponent<Rigidbody2D>()->SetBodyType(type);
    obj->AddComponent<BoxCollider2D>()->SetSize(size);
    return obj;
}

GameObject* PhysicsTest::Ball(const std::string& name, Vec2 position, float radius, BodyType type) {
    GameObject* obj = Make(name, position);
    obj->AddComponent<Rigidbody2D>()->SetBodyType(type);
    obj->AddComponent<CircleCollider2D>()->SetRadius(radius);
    return obj;
}

ContactRecorder* PhysicsTest::Record(GameObject* obj) {
    auto* r = obj->AddComponent<ContactRecorder>();
    r->journal = &journal;
    return r;
}

Camera* PhysicsTest::MainCamera(Vec2 position, float orthographicSize) {
    GameObject* obj = Make("camera", position);
    obj->tag = "MainCamera";
    auto* cam = obj->AddComponent<Camera>();
    cam->orthographicSize = orthographicSize;
    return cam;
}

} // namespace mz::test
