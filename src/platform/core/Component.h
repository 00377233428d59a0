#pragma once
// The base of every game class placed on a game object. The engine calls the hooks below:
// Awake when the component is created on an active object, Start before its first update, Update
// every frame, FixedUpdate every physics step, the contact and trigger hooks after each step, the
// pointer hooks when the player presses, drags or releases the object, OnEnable/OnDisable when it is
// switched on or off, LateUpdate after the timed sequences (animation looks), OnDestroy on removal.
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Sequence.h"

namespace mz {

class GameObject;
class Collider2D;
class Transform;
struct Collision2D;

class Component : public Object {
public:
    ~Component() override;

    GameObject* gameObject = nullptr;

    virtual void Awake() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    virtual void OnCollisionEnter2D(const Collision2D&) {}
    virtual void OnCollisionStay2D(const Collision2D&) {}
    virtual void OnCollisionExit2D(const Collision2D&) {}
    virtual void OnTriggerEnter2D(Collider2D*) {}
    virtual void OnTriggerStay2D(Collider2D*) {}
    virtual void OnTriggerExit2D(Collider2D*) {}

    virtual void OnMouseDown() {}
    virtual void OnMouseDrag() {}
    virtual void OnMouseUp() {}

    // A component that is switched off gets no Update, FixedUpdate or LateUpdate.
    bool Enabled() const { return enabled; }
    void SetEnabled(bool on);
    // Enabled and on an object that is active in the hierarchy.
    bool IsActiveAndEnabled() const;

    Transform& transform() const;
    const std::string& tag() const;
    bool CompareTag(const std::string& t) const;

    // Starts a timed sequence owned by this component: it runs at once up to its first wait and
    // ends when the component or its object is destroyed or the object is switched off.
    void StartCoroutine(Sequence sequence);
    void StopAllCoroutines();

    template <class T> T* GetComponent() const;

    // Adds what the automation dump shows of this component (text, colour, handler, body, ...).
    virtual void AddToDump(nlohmann::json&) const {}

    // Engine bookkeeping.
    bool awoken = false;
    bool started = false;

private:
    bool enabled = true;
};

} // namespace mz
