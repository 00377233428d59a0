#pragma once
// A thing in a scene: a name, a tag, an active flag, a transform, a drawing order and the
// components that give it behaviour. Objects are created through the engine and removed at the
// end of the frame in which they are destroyed.
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

namespace mz {

class Engine;
class GameObject;

// A template of scene objects: builds a fresh copy at a world position, optionally under a parent.
using Prefab = std::function<GameObject*(Vec2 position, GameObject* parent)>;

class GameObject : public Object {
public:
    GameObject(Engine* owner, std::string objectName);
    ~GameObject() override;

    std::string name;
    std::string tag = "Untagged";
    Transform transform{this};
    // Drawing order: objects are drawn by sorting group, then by order within the group.
    int sortingGroup = 0;
    int sortingOrder = 0;

    bool ActiveSelf() const { return activeSelf; }
    // Switched on along with every parent. The answer is kept until any object is switched on or
    // off or given another parent, so the frame's many asks do not walk up the tree each time.
    bool ActiveInHierarchy() const {
        if (activeSeen != hierarchyChanges) {
            activeSeen = hierarchyChanges;
            activeKept = WalkActive();
        }
        return activeKept;
    }
    // Counts switches and reparenting of any object (Transform::SetParent counts too).
    static void HierarchyChanged() { ++hierarchyChanges; }
    // Shows or hides the object and everything under it.
    void SetActive(bool on);
    bool CompareTag(const std::string& t) const { return tag == t; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        raw->frameHooks = FrameHooksOf<T>();
        Attach(std::move(owned));
        return raw;
    }
    // The first component that is a T. The answer is kept for each type asked about until the
    // object's components change, so a look-up every frame costs one short scan, not a cast each.
    template <class T>
    T* GetComponent() const {
        const std::type_info* type = &typeid(T);
        for (const Lookup& l : lookups)
            if (l.type == type) return static_cast<T*>(l.found);
        T* found = nullptr;
        for (const auto& c : components)
            if (auto* t = dynamic_cast<T*>(c.get())) {
                found = t;
                break;
            }
        lookups.push_back({type, const_cast<void*>(static_cast<const void*>(found))});
        return found;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    template <class T>
    T* GetComponentInChildren() const {
        if (auto* t = GetComponent<T>()) return t;
        for (Transform* child : transform.Children())
            if (auto* t = child->gameObject->GetComponentInChildren<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components; }
    // The hooks (Component::FrameHook bits) that any of the object's components has.
    unsigned ComponentHooks() const { return componentHooks; }
    // Takes a component off its object before it has woken: a scene builder putting another
    // behaviour in its place. A component that is awake already stays, and the result is false.
    bool RemoveComponent(Component* component);

    GameObject* Parent() const { return transform.Parent() ? transform.Parent()->gameObject : nullptr; }
    // The direct child with this name, or null.
    GameObject* FindChild(const std::string& childName) const;

    Engine* engine = nullptr;
    // Creation number: a later object has a larger one (the engine keeps objects in this order).
    unsigned long Serial() const { return serial; }
    bool keptAcrossLoads = false;
    bool destroyRequested = false;
    double destroyAt = -1.0;

    // Unity-style static helpers acting on the running engine.
    static GameObject* Create(const std::string& objectName, GameObject* parent = nullptr);
    // Removes the object at the end of this frame, or after this many seconds of scaled time.
    static void Destroy(GameObject* target, float delaySeconds = 0.0f);
    static void DontDestroyOnLoad(GameObject* target);
    static GameObject* FindWithTag(const std::string& tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag);
    static GameObject* Find(const std::string& objectName);
    static GameObject* Instantiate(const Prefab& prefab, Vec2 position, GameObject* parent = nullptr);

private:
    friend class Engine;
    void Attach(std::unique_ptr<Component> component);
    void PropagateActive(bool wasActive);
    bool WalkActive() const;

    bool activeSelf = true;
    unsigned long serial = ++createdObjects;
    static inline unsigned long createdObjects = 0;
    static inline unsigned long hierarchyChanges = 1;
    mutable unsigned long activeSeen = 0;
    mutable bool activeKept = true;
    std::vector<std::unique_ptr<Component>> components;
    unsigned componentHooks = 0u;
    // GetComponent's answers since the components last changed.
    struct Lookup {
        const std::type_info* type = nullptr;
        void* found = nullptr;
    };
    mutable std::vector<Lookup> lookups;
};

template <class T>
T* Component::GetComponent() const {
    return gameObject->GetComponent<T>();
}

} // namespace mz
