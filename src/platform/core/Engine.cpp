/*
 * Owns the game objects and drives them through each frame. Destroy and LoadScene only record a
 * request, which RemoveDestroyed and ApplySceneLoad carry out at the end of Frame, so the hooks of
 * that frame still find their objects in place. While the building flag is set, Awake is held back
 * until a scene or prefab is complete; FlushAwake and RunStarts then wake and start the new
 * components. The awakePending and startPending flags let frames with nothing new skip those
 * scans.
 */
#include "platform/core/Engine.h"

#include <algorithm>
#include <cassert>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"

namespace mz {
namespace {
Engine* current = nullptr;

// Lists the object itself, then its descendants depth first, so callers can call hooks without
// walking child lists that those hooks may change.
void CollectSubtree(GameObject* obj, std::vector<GameObject*>& out) {
    out.push_back(obj);
    for (Transform* c : obj->transform.Children()) CollectSubtree(c->gameObject, out);
}
} // namespace

Engine::Engine() : physics(std::make_unique<PhysicsWorld>()) {
    assert(current == nullptr && "one engine at a time");
    current = this;
}

Engine::~Engine() {
    sequences.Clear();
    // This also silences OnDestroy in DestroyObjectNow. The current pointer stays set until the
    // end, because component destructors still reach the scheduler through it.
    building = true; // no callbacks while tearing down
    while (!objects.empty()) {
        // Children before parents, so a parent never outlives its children's unparenting.
        DestroyObjectNow(objects.back().get());
    }
    sequences.Clear();
    physics.reset();
    if (current == this) current = nullptr;
}

Engine& Engine::Get() {
    assert(current && "no engine is running");
    return *current;
}

bool Engine::Exists() { return current != nullptr; }

// ---------------------------------------------------------------- objects

GameObject* Engine::CreateObject(const std::string& name, GameObject* parent) {
    auto obj = std::make_unique<GameObject>(this, name);
    GameObject* raw = obj.get();
    if (parent) {
        raw->transform.SetParent(&parent->transform);
        // A child made under a kept parent is marked as kept too, so the whole tree stays in the
        // same group in Objects().
        raw->keptAcrossLoads = parent->keptAcrossLoads;
    }
    objects.push_back(std::move(obj));
    return raw;
}

// Marks the object for removal at the end of the frame, or at a later scaled time. Of several
// delayed requests the earliest wins: at time 10, delays of 5 and then 2 give 12, and a further
// delay of 8 changes nothing. A request without delay overrides them all.
void Engine::Destroy(GameObject* target, float delaySeconds) {
    if (!target || target->destroyRequested) return;
    if (delaySeconds > 0.0f) {
        double at = Time::time + delaySeconds;
        if (target->destroyAt < 0.0 || at < target->destroyAt) target->destroyAt = at;
        if (nextDestroyAt < 0.0 || target->destroyAt < nextDestroyAt) nextDestroyAt = target->destroyAt;
        return;
    }
    target->destroyRequested = true;
    destroyPending = true;
}

void Engine::DontDestroyOnLoad(GameObject* target) {
    if (!target) return;
    while (target->Parent()) target = target->Parent();
    // ClearScene looks only at root objects, so the mark has to reach the topmost parent; a marked
    // child under an unmarked root would be destroyed with it.
    std::vector<GameObject*> subtree;
    CollectSubtree(target, subtree);
    for (GameObject* o : subtree) o->keptAcrossLoads = true;
    updateLists.Invalidate();
}

// Returns the earliest created match. Inactive objects and those already marked for removal are
// passed over, though the latter exist until the frame ends.
GameObject* Engine::FindWithTag(const std::string& tag) const {
    for (const auto& o : objects)
        if (!o->destroyRequested && o->tag == tag && o->ActiveInHierarchy()) return o.get();
    return nullptr;
}

std::vector<GameObject*> Engine::FindAllWithTag(const std::string& tag) const {
    std::vector<GameObject*> out;
    for (const auto& o : objects)
        if (!o->destroyRequested && o->tag == tag && o->ActiveInHierarchy()) out.push_back(o.get());
    return out;
}

GameObject* Engine::Find(const std::string& name) const {
    for (const auto& o : objects)
        if (!o->destroyRequested && o->name == name && o->ActiveInHierarchy()) return o.get();
    return nullptr;
}

GameObject* Engine::Instantiate(const Prefab& prefab, Vec2 position, GameObject* parent) {
    if (!prefab) return nullptr;
    // The old value is put back rather than false, so a prefab that instantiates another, or a
    // scene builder that uses prefabs, leaves waking to the outermost call, when everything is in
    // place.
    bool wasBuilding = building;
    building = true;
    GameObject* copy = prefab(position, parent);
    building = wasBuilding;
    if (!building) FlushAwake();
    return copy;
}

std::vector<GameObject*> Engine::Objects() const {
    std::vector<GameObject*> out;
    out.reserve(objects.size());
    for (const auto& o : objects)
        if (o->keptAcrossLoads) out.push_back(o.get());
    for (const auto& o : objects)
        if (!o->keptAcrossLoads) out.push_back(o.get());
    return out;
}

void Engine::DestroyNow(GameObject* target) {
    if (target) DestroyObjectNow(target);
}

void Engine::FlushAwake() {
    if (building || !awakePending) return;
    // Cleared before the scan, so that a component added by an Awake raises it again and gets
    // another pass if this one has already gone by its place.
    awakePending = false;
    // Both loops go by index and read the size each time, because Awake may add objects or
    // components and so move the lists' storage.
    for (std::size_t i = 0; i < objects.size(); ++i) {
        GameObject* o = objects[i].get();
        if (o->destroyRequested || !o->ActiveInHierarchy()) continue;
        auto& comps = o->components;
        for (std::size_t k = 0; k < comps.size(); ++k) {
            Component* c = comps[k].get();
            if (c->awoken) continue;
            // Set before the call, so a nested flush, such as one from Instantiate inside Awake,
            // does not wake the component twice.
            c->awoken = true;
            startPending = true;
            c->Awake();
            // Awake runs even on a disabled component, but OnEnable does not. The object is
            // checked again because Awake may have switched it off.
            if (c->Enabled() && o->ActiveInHierarchy()) c->OnEnable();
        }
    }
}

void Engine::OnActivated(GameObject* obj) {
    MarkLifecyclePending();
    std::vector<GameObject*> subtree;
    CollectSubtree(obj, subtree);
    for (GameObject* o : subtree) {
        if (!o->ActiveInHierarchy()) continue;
        for (std::size_t k = 0; k < o->components.size(); ++k) {
            Component* c = o->components[k].get();
            if (c->awoken && c->Enabled()) c->OnEnable();
        }
    }
    // This has to follow the loop: components woken here get their OnEnable from FlushAwake, and
    // the loop would send them a second one if it ran afterwards.
    FlushAwake();
}

void Engine::OnDeactivated(GameObject* obj) {
    std::vector<GameObject*> subtree;
    CollectSubtree(obj, subtree);
    for (GameObject* o : subtree) {
        for (std::size_t k = 0; k < o->components.size(); ++k) {
            Component* c = o->components[k].get();
            if (!c->awoken) continue;
            sequences.StopAll(c); // a switched-off object's sequences end, as they do on removal
            if (c->Enabled()) c->OnDisable();
        }
    }
    // Without this, a later drag or release would still be aimed at an object that went inactive
    // during the press.
    if (pressedObject && !pressedObject->ActiveInHierarchy()) pressedObject = nullptr;
}

// Removes an object and its subtree at once, the deepest children first. OnDestroy goes only to
// components that have been awake, and to none while a scene is being built or the engine torn
// down.
void Engine::DestroyObjectNow(GameObject* obj) {
    // Children first.
    while (!obj->transform.Children().empty()) DestroyObjectNow(obj->transform.Children().back()->gameObject);
    if (!building) {
        for (std::size_t k = 0; k < obj->components.size(); ++k) {
            Component* c = obj->components[k].get();
            if (c->awoken) c->OnDestroy();
        }
    }
    for (auto& c : obj->components) sequences.StopAll(c.get());
    // The loop over children above ends only because each removed child leaves its parent's list
    // here.
    obj->transform.SetParent(nullptr);
    auto it = std::find_if(objects.begin(), objects.end(), [obj](const auto& p) { return p.get() == obj; });
    if (it != objects.end()) {
        // Ownership is taken out of the list before the object is freed, so destructors run with
        // the list already consistent. The update lists are told while the pointer is still valid.
        std::unique_ptr<GameObject> owned = std::move(*it);
        objects.erase(it);
        updateLists.Removed(obj);
        owned.reset();
    }
}

void Engine::RemoveDestroyed() {
    // Nothing was destroyed and no delayed destruction is due: no object can go.
    if (!destroyPending && (nextDestroyAt < 0.0 || Time::time < nextDestroyAt)) return;
    // Both are reset before any OnDestroy runs, so a Destroy called from one is kept for the next
    // frame. The loop below works out the next due time afresh: at time 5, objects due at 4.9 and
    // 7 leave the first marked and 7 as the next.
    destroyPending = false;
    nextDestroyAt = -1.0;
    for (auto& o : objects) {
        if (o->destroyAt < 0.0) continue;
        if (Time::time >= o->destroyAt)
            o->destroyRequested = true;
        else if (!o->destroyRequested && (nextDestroyAt < 0.0 || o->destroyAt < nextDestroyAt))
            nextDestroyAt = o->destroyAt;
    }
    // A destroyed parent takes its children with it.
    std::vector<GameObject*> doomed;
    for (auto& o : objects) {
        bool gone = false;
        for (GameObject* p = o.get(); p && !gone; p = p->Parent())
            if (p->destroyRequested) gone = true;
        if (gone) doomed.push_back(o.get());
    }
    if (doomed.empty()) return;
    // Destroying a parent also frees its children, which are in this list too, so each entry is
    // held by a Ref and tested before use.
    std::vector<Ref<GameObject>> refs(doomed.begin(), doomed.end());
    for (auto& r : refs)
        if (r) DestroyObjectNow(r.Get());
}

// ---------------------------------------------------------------- scenes

void Engine::SetSceneList(std::vector<SceneEntry> list) { sceneList = std::move(list); }

int Engine::SceneIndex(const std::string& name) const {
    for (std::size_t i = 0; i < sceneList.size(); ++i)
        if (sceneList[i].name == name) return static_cast<int>(i);
    return -1;
}

void Engine::LoadScene(const std::string& name) {
    int index = SceneIndex(name);
    if (index < 0) {
        Log::Error("Scene '" + name + "' is not in the scene list; staying on '" + activeName + "'");
        return;
    }
    LoadScene(index);
}

void Engine::LoadScene(int index) {
    if (index < 0 || index >= static_cast<int>(sceneList.size())) {
        Log::Error("Scene index " + std::to_string(index) + " is outside the scene list; staying on '" + activeName + "'");
        return;
    }
    if (!sceneList[index].builder) {
        Trace::Emit({{"event", "scene_unavailable"}, {"name", sceneList[index].name}, {"index", index}});
        Log::Warning("Scene '" + sceneList[index].name + "' is not available yet; staying on '" + activeName + "'");
        return;
    }
    // Only the index is stored, so a later request in the same frame replaces an earlier one.
    pendingLoad = index;
}

// Unlike LoadScene, this destroys the current scene's objects before it returns, so pointers to
// them are no longer valid afterwards.
bool Engine::LoadSceneNow(const std::string& name) {
    int index = SceneIndex(name);
    if (index < 0 || !sceneList[index].builder) {
        Log::Error("Scene '" + name + "' cannot be loaded");
        return false;
    }
    pendingLoad = index;
    ApplySceneLoad();
    return true;
}

void Engine::PrepareScene(const std::string& name) {
    const int index = SceneIndex(name);
    if (index < 0 || !sceneList[static_cast<std::size_t>(index)].builder) return;
    if (renderer) renderer->PrepareScene(name);
}

void Engine::ClearScene() {
    // The press belonged to the old scene; its release must not reach an object or layer there.
    pressedObject = nullptr;
    pointerOwner = nullptr;
    std::vector<Ref<GameObject>> doomed;
    // Only unkept roots are collected, since DestroyObjectNow takes their children along.
    for (auto& o : objects)
        if (!o->keptAcrossLoads && !o->Parent()) doomed.emplace_back(o.get());
    for (auto& r : doomed)
        if (r) DestroyObjectNow(r.Get());
    physics = std::make_unique<PhysicsWorld>();
    // Time left over from the old scene would otherwise count towards the new scene's first
    // physics step.
    fixedAccumulator = 0.0;
}

void Engine::ApplySceneLoad() {
    if (pendingLoad < 0) return;
    int index = pendingLoad;
    // Cleared before building, so a LoadScene called by the builder or an Awake survives as a
    // request for the end of the next frame.
    pendingLoad = -1;
    ClearScene();
    Input::StopIgnoringBackKey();
    activeIndex = index;
    activeName = sceneList[index].name;
    Trace::Emit({{"event", "scene"}, {"name", activeName}, {"index", index}});
    building = true;
    sceneList[index].builder(*this);
    building = false;
    // Waking happens once the whole scene exists, so an Awake can find any object the builder
    // made. The loaded hook runs after that, but before any Start, which waits for the next
    // RunStarts.
    FlushAwake();
    if (sceneLoadedHook) sceneLoadedHook(index);
}

void Engine::Quit() {
    if (!quitRequested) Trace::Emit({{"event", "quit"}});
    // The current frame still runs to its end; RunFrames checks the flag before beginning another.
    quitRequested = true;
}

// ---------------------------------------------------------------- the frame

void Engine::RunStarts() {
    FlushAwake();
    if (!startPending) return;
    // Components skipped below because they are disabled or their object is inactive are not
    // forgotten: SetEnabled and OnActivated raise the flag again.
    startPending = false;
    // Starting may create objects; they start in the same pass when they come later in the list.
    for (std::size_t i = 0; i < objects.size(); ++i) {
        // Most objects have started everything already: they are passed over without a handle.
        const auto& comps = objects[i]->components;
        if (std::none_of(comps.begin(), comps.end(), [](const auto& c) { return c->awoken && !c->started && c->Enabled(); })) continue;
        // A Start may remove its own object at once, so the loop tests this handle before touching
        // the components again.
        Ref<GameObject> ref(objects[i].get());
        for (std::size_t k = 0; ref && k < ref->components.size(); ++k) {
            GameObject* o = ref.Get();
            if (o->destroyRequested || !o->ActiveInHierarchy()) break;
            Component* c = o->components[k].get();
            if (c->awoken && !c->started && c->Enabled()) {
                c->started = true;
                updateLists.Started(c, objects);
                c->Start();
            }
        }
        FlushAwake(); // only scans when the start created something
    }
}

// Runs as many fixed steps as the gathered time allows and carries the rest over. With a step of
// 0.02 s, a frame of 0.05 s runs two and leaves 0.01 s for the next frame.
void Engine::FixedSteps() {
    fixedAccumulator += Time::deltaTime;
    const float frameDelta = Time::deltaTime;
    int steps = 0;
    // The small tolerance lets a step run when rounding has left the sum a hair short of a full
    // one.
    while (fixedAccumulator + 1e-9 >= Time::fixedDeltaTime && steps < Time::maxFixedStepsPerFrame) {
        fixedAccumulator -= Time::fixedDeltaTime;
        ++steps;
        // Hooks that read deltaTime during a step see the step's length; the frame's own value is
        // put back after each step for Update and the rest.
        Time::deltaTime = Time::fixedDeltaTime;
        updateLists.Run(Component::kFixedUpdate, objects, [](Component* c) { c->FixedUpdate(); });
        physics->Step(Time::fixedDeltaTime);
        if (physicsStepHook) physicsStepHook();
        Time::deltaTime = frameDelta;
    }
    if (steps == Time::maxFixedStepsPerFrame && fixedAccumulator >= Time::fixedDeltaTime)
        fixedAccumulator = 0.0; // a slow frame drops what it cannot catch up
}

void Engine::TellPointer(GameObject* target, void (Component::*hook)()) {
    // The object's components as they are now (one added by a callback waits for the next press),
    // in a list kept from one call to the next, so a drag allocates nothing frame after frame.
    std::vector<Component*> listeners;
    // Taking the list leaves the member empty, so a call made from within a hook fills a list of
    // its own instead of clearing this one. The larger buffer is kept at the end.
    listeners.swap(pointerScratch);
    listeners.clear();
    for (const auto& c : target->Components()) listeners.push_back(c.get());
    for (Component* c : listeners)
        if (c->started && c->Enabled()) (c->*hook)();
    if (pointerScratch.capacity() < listeners.capacity()) pointerScratch.swap(listeners);
}

// Gives each press to one receiver, which keeps it until release wherever the pointer moves.
// Layers are asked from the last added to the first, and the world is tried only when none
// accepts.
void Engine::RouteMouse() {
    Vec2 screen = Input::MousePosition();
    if (Input::GetMouseButtonDown(0)) {
        pointerOwner = nullptr;
        pressedObject = nullptr;
        for (auto it = pointerLayers.rbegin(); it != pointerLayers.rend(); ++it) {
            if ((*it)->PointerDown(screen)) {
                pointerOwner = *it;
                break;
            }
        }
        if (!pointerOwner) {
            if (Camera* cam = Camera::Main()) {
                if (Collider2D* hit = physics->OverlapPoint(cam->ScreenToWorldPoint(screen))) {
                    // Stored before OnMouseDown runs, so that if the hook switches the object off,
                    // OnDeactivated can clear it and no drag follows.
                    pressedObject = hit->gameObject;
                    TellPointer(hit->gameObject, &Component::OnMouseDown);
                }
            }
        }
    }
    if (Input::GetMouseButton(0)) {
        if (pointerOwner)
            pointerOwner->PointerHeld(screen);
        else if (pressedObject && pressedObject->ActiveInHierarchy())
            TellPointer(pressedObject.Get(), &Component::OnMouseDrag);
    }
    if (Input::GetMouseButtonUp(0)) {
        if (pointerOwner) {
            PointerLayer* owner = pointerOwner;
            // Cleared before the call, so PointerOnInterface already answers false while the layer
            // handles the release.
            pointerOwner = nullptr;
            owner->PointerUp(screen);
        } else if (pressedObject) {
            Ref<GameObject> released = pressedObject;
            pressedObject = nullptr;
            if (released->ActiveInHierarchy()) TellPointer(released.Get(), &Component::OnMouseUp);
        }
    }
}

void Engine::AddPointerLayer(PointerLayer* layer) { pointerLayers.push_back(layer); }

void Engine::RemovePointerLayer(PointerLayer* layer) {
    std::erase(pointerLayers, layer);
    // A layer removed in the middle of a press must get no further held or release calls through
    // this pointer.
    if (pointerOwner == layer) pointerOwner = nullptr;
}

void Engine::Frame(double unscaledSeconds) {
    float raw = static_cast<float>(std::max(0.0, unscaledSeconds));
    // Only the deltas are capped; unscaledTime below grows by the full raw time. With a cap of 0.1
    // s and a time scale of 0.5, a 2 s stall adds 2 to unscaledTime but 0.05 to time.
    Time::unscaledDeltaTime = std::min(raw, Time::maximumDeltaTime);
    Time::deltaTime = Time::unscaledDeltaTime * Time::TimeScale();
    Time::unscaledTime += raw;
    Time::time += Time::deltaTime;
    ++Time::frameCount;

    Input::BeginFrame();                                            // 1
    RunStarts();                                                    // 2
    FixedSteps();                                                   // 3
    RouteMouse();
    // Runs again so that components created by the fixed steps or pointer hooks have started
    // before this frame's updates.
    RunStarts();
    updateLists.Run(Component::kUpdate, objects, [](Component* c) { c->Update(); });         // 4
    sequences.ResumeDue();                                          // 5
    updateLists.Run(Component::kLateUpdate, objects, [](Component* c) { c->LateUpdate(); }); // 6
    if (renderer) renderer->Render(*this);
    sequences.ResumeEndOfFrame();                                   // 7
    if (endOfFrameHook) endOfFrameHook();
    RemoveDestroyed();                                              // 8
    // Comes last, when no hook of the old scene's objects is still running and those marked for
    // removal have gone.
    ApplySceneLoad();
}

void Engine::RunFrames(int count, int fps) {
    for (int i = 0; i < count && !quitRequested; ++i) Frame(1.0 / fps);
}

void Engine::RunSeconds(double seconds, int fps) {
    // Rounds to the nearest whole frame: at 60 fps, 0.49 s is 29.4 frames and runs 29.
    int frames = static_cast<int>(seconds * fps + 0.5);
    RunFrames(frames, fps);
}

} // namespace mz
