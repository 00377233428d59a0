/*
 * Gives a scene object its component list, its active state and static helpers that forward to the
 * running engine. Switching an object on or off first outdates the active answers kept by all
 * objects, then tells the engine only if this object's effective state changed. Attaching or
 * removing a component empties the look-up cache and keeps the combined hook bits in step with the
 * list.
 */
#include "platform/core/GameObject.h"

#include "platform/core/Engine.h"

namespace mz {

GameObject::GameObject(Engine* owner, std::string objectName) : name(std::move(objectName)), engine(owner) {}

GameObject::~GameObject() {
    // Components go first, while the object is still whole for their destructors.
    while (!components.empty()) {
        // A component's destructor may call GetComponent and refill the cache, so it is emptied
        // before each removal.
        lookups.clear();
        components.pop_back();
    }
    lookups.clear();
}

bool GameObject::WalkActive() const {
    for (const GameObject* o = this; o; o = o->Parent())
        if (!o->activeSelf) return false;
    return true;
}

void GameObject::SetActive(bool on) {
    if (activeSelf == on) return;
    bool wasActive = ActiveInHierarchy();
    activeSelf = on;
    // Must come before PropagateActive, which would otherwise read the answer just kept for
    // wasActive and see no change.
    HierarchyChanged();
    PropagateActive(wasActive);
}

void GameObject::PropagateActive(bool wasActive) {
    bool nowActive = ActiveInHierarchy();
    if (wasActive == nowActive || !engine) return;
    if (nowActive)
        engine->OnActivated(this);
    else
        engine->OnDeactivated(this);
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    component->gameObject = this;
    componentHooks |= component->frameHooks;
    components.push_back(std::move(component));
    // A kept null answer may now be wrong too.
    lookups.clear();
    if (engine) engine->MarkLifecyclePending();
}

bool GameObject::RemoveComponent(Component* component) {
    for (auto it = components.begin(); it != components.end(); ++it) {
        if (it->get() != component) continue;
        if (component->awoken) return false;
        components.erase(it);
        lookups.clear();
        // Components can share hook bits, so the mask is rebuilt: removing 0b11 beside 0b01 must
        // leave 0b01.
        componentHooks = 0u;
        for (const auto& c : components) componentHooks |= c->frameHooks;
        return true;
    }
    return false;
}

GameObject* GameObject::FindChild(const std::string& childName) const {
    for (Transform* child : transform.Children())
        if (child->gameObject->name == childName) return child->gameObject;
    return nullptr;
}

GameObject* GameObject::Create(const std::string& objectName, GameObject* parent) {
    return Engine::Get().CreateObject(objectName, parent);
}

void GameObject::Destroy(GameObject* target, float delaySeconds) {
    if (target) Engine::Get().Destroy(target, delaySeconds);
}

void GameObject::DontDestroyOnLoad(GameObject* target) {
    if (target) Engine::Get().DontDestroyOnLoad(target);
}

GameObject* GameObject::FindWithTag(const std::string& t) { return Engine::Get().FindWithTag(t); }

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(const std::string& t) { return Engine::Get().FindAllWithTag(t); }

GameObject* GameObject::Find(const std::string& objectName) { return Engine::Get().Find(objectName); }

GameObject* GameObject::Instantiate(const Prefab& prefab, Vec2 position, GameObject* parent) {
    return Engine::Get().Instantiate(prefab, position, parent);
}

} // namespace mz
