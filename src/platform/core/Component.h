#pragma once
// The base of every game class placed on a game object. The engine calls the hooks below:
// Awake when the component is created on an active object, Start before its first update, Update
// every frame, FixedUpdate every physics step, the contact and trigger hooks after each step, the
// pointer hooks when the player presses, drags or releases the object, OnEnable/OnDisable when it is
// switched on or off, LateUpdate after the timed sequences (animation looks), OnDestroy on removal.
#include <string>
#include <type_traits>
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

    // The hooks called over and over that a component class gives a body of its own: the per-frame
    // ones, and the reports of colliders that go on touching, sent after every physics step. The
    // engine calls a hook only on the components that have one (see FrameHooksOf), and works out
    // a step's "stay" reports only for objects that have a component to hear them.
    enum FrameHook : unsigned {
        kFixedUpdate = 1u,
        kUpdate = 2u,
        kLateUpdate = 4u,
        kCollisionStay = 8u,
        kTriggerStay = 16u,
        kAllFrameHooks = 31u
    };

    // Engine bookkeeping.
    bool awoken = false;
    bool started = false;
    // Which of these hooks this component has; all of them unless its class is known.
    unsigned frameHooks = kAllFrameHooks;

private:
    bool enabled = true;
};

namespace detail {
// `&T::Update` names Component's own empty hook unless T or a class between them declares one. A
// hook declared out of reach (private) fails the lookup and counts as declared, as it is.
template <class T, class = void> struct DeclaresFixedUpdate : std::true_type {};
template <class T>
struct DeclaresFixedUpdate<T, std::void_t<decltype(&T::FixedUpdate)>>
    : std::bool_constant<!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>> {};
template <class T, class = void> struct DeclaresUpdate : std::true_type {};
template <class T>
struct DeclaresUpdate<T, std::void_t<decltype(&T::Update)>> : std::bool_constant<!std::is_same_v<decltype(&T::Update), void (Component::*)()>> {};
template <class T, class = void> struct DeclaresLateUpdate : std::true_type {};
template <class T>
struct DeclaresLateUpdate<T, std::void_t<decltype(&T::LateUpdate)>>
    : std::bool_constant<!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>> {};
template <class T, class = void> struct DeclaresCollisionStay : std::true_type {};
template <class T>
struct DeclaresCollisionStay<T, std::void_t<decltype(&T::OnCollisionStay2D)>>
    : std::bool_constant<!std::is_same_v<decltype(&T::OnCollisionStay2D), void (Component::*)(const Collision2D&)>> {};
template <class T, class = void> struct DeclaresTriggerStay : std::true_type {};
template <class T>
struct DeclaresTriggerStay<T, std::void_t<decltype(&T::OnTriggerStay2D)>>
    : std::bool_constant<!std::is_same_v<decltype(&T::OnTriggerStay2D), void (Component::*)(Collider2D*)>> {};
} // namespace detail

// The hooks (Component::FrameHook bits) that components of class T have bodies for.
template <class T> constexpr unsigned FrameHooksOf() {
    return (detail::DeclaresFixedUpdate<T>::value ? Component::kFixedUpdate : 0u) | (detail::DeclaresUpdate<T>::value ? Component::kUpdate : 0u) |
           (detail::DeclaresLateUpdate<T>::value ? Component::kLateUpdate : 0u) |
           (detail::DeclaresCollisionStay<T>::value ? Component::kCollisionStay : 0u) |
           (detail::DeclaresTriggerStay<T>::value ? Component::kTriggerStay : 0u);
}

} // namespace mz
