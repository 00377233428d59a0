/*
 * Switches components on and off, and passes their coroutine calls to the engine's scheduler with
 * the component itself as the owner.
 */
#include "platform/core/Component.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace mz {

Component::~Component() {
    // A component may be destroyed when no engine is current, and Get asserts that there is one.
    if (Engine::Exists()) Engine::Get().Sequences().StopAll(this);
}

void Component::SetEnabled(bool on) {
    if (enabled == on) return;
    enabled = on;
    // Only a component that has not started yet may need Awake or Start now.
    if (on && !started && gameObject && gameObject->engine) gameObject->engine->MarkLifecyclePending();
    // A component not yet awake gets no hook here; FlushAwake sends its OnEnable right after
    // Awake.
    if (!gameObject || !awoken || !gameObject->ActiveInHierarchy()) return;
    if (on)
        OnEnable();
    else
        OnDisable();
}

bool Component::IsActiveAndEnabled() const { return enabled && gameObject && gameObject->ActiveInHierarchy(); }

Transform& Component::transform() const { return gameObject->transform; }
const std::string& Component::tag() const { return gameObject->tag; }
bool Component::CompareTag(const std::string& t) const { return gameObject->tag == t; }

void Component::StartCoroutine(Sequence sequence) { Engine::Get().Sequences().Start(this, std::move(sequence)); }

void Component::StopAllCoroutines() { Engine::Get().Sequences().StopAll(this); }

} // namespace mz
