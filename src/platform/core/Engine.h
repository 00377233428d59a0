#pragma once
// The engine: it owns the objects of the running scene and the objects kept across loads, the
// physics world, the timed sequences and the scene list, and runs one frame in a fixed order:
//   1. input is read, 2. new components start, 3. fixed steps (fixed update, physics, contacts),
//   then the pointer goes to the UI layers or to the object under it, 4. updates, 5. timed
//   sequences, 6. animation looks and drawing, 7. end-of-frame sequences and frame hooks,
//   8. destroyed objects are removed and a requested scene load happens.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/SequenceScheduler.h"
#include "platform/core/UpdateLists.h"
#include "platform/input/PointerLayer.h"

namespace mz {

class PhysicsWorld;
class Engine;

// Builds one scene's objects.
using SceneBuilder = std::function<void(Engine&)>;

struct SceneEntry {
    std::string name;
    // Empty for a scene that is named in the list but not built yet: loading it is refused.
    SceneBuilder builder;
};

// Something drawn after the looks are updated: the window or the off-screen renderer.
class FrameRenderer {
public:
    virtual ~FrameRenderer() = default;
    virtual void Render(Engine& engine) = 0;
    // A change to this scene has begun (its transition is under way): a chance to get its
    // pictures ready. Nothing by default.
    virtual void PrepareScene(const std::string& scene) { (void)scene; }
    // The scene will draw this picture at this size (pixels) later, all at once (its exit
    // wipe): a chance to make it ahead, off the game's thread, and keep it until the next scene.
    // Nothing by default.
    virtual void KeepPictureReady(const std::string& sprite, int width, int height) {
        (void)sprite;
        (void)width;
        (void)height;
    }
};

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The running engine; there is one at a time.
    static Engine& Get();
    static bool Exists();

    // ----- objects
    GameObject* CreateObject(const std::string& name, GameObject* parent = nullptr);
    void Destroy(GameObject* target, float delaySeconds = 0.0f);
    // Removes an object and its children at once, bodies included: for a scene builder that gives
    // up on what it has built so far.
    void DestroyNow(GameObject* target);
    void DontDestroyOnLoad(GameObject* target);
    GameObject* FindWithTag(const std::string& tag) const;
    std::vector<GameObject*> FindAllWithTag(const std::string& tag) const;
    GameObject* Find(const std::string& name) const;
    GameObject* Instantiate(const Prefab& prefab, Vec2 position, GameObject* parent = nullptr);
    // Kept objects first, then the scene's, in creation order.
    std::vector<GameObject*> Objects() const;
    // Calls f on every object in the order of Objects(), without making the list; f must not
    // create or remove objects.
    template <class F> void ForEachObject(F&& f) const {
        for (const auto& o : objects)
            if (o->keptAcrossLoads) f(o.get());
        for (const auto& o : objects)
            if (!o->keptAcrossLoads) f(o.get());
    }
    // The first component of this type on any object, in that order, or null.
    template <class T> T* FindComponent() const {
        for (GameObject* o : Objects())
            if (auto* c = o->GetComponent<T>()) return c;
        return nullptr;
    }

    // ----- scenes
    void SetSceneList(std::vector<SceneEntry> list);
    const std::vector<SceneEntry>& SceneList() const { return sceneList; }
    int SceneIndex(const std::string& name) const;
    // Both loads happen at the end of the frame; an unknown or unbuilt scene is refused with a warning.
    void LoadScene(const std::string& name);
    void LoadScene(int index);
    // Loads at once (start-up and tests).
    bool LoadSceneNow(const std::string& name);
    // A change to this scene has begun and it will be loaded a moment later, when its transition
    // has run: the renderer may get its pictures ready meanwhile. Changes nothing in the game; a
    // name not in the scene list, or a scene not built yet, is passed over quietly.
    void PrepareScene(const std::string& name);
    int ActiveSceneIndex() const { return activeIndex; }
    const std::string& ActiveSceneName() const { return activeName; }
    bool LoadPending() const { return pendingLoad >= 0; }

    void Quit();
    bool QuitRequested() const { return quitRequested; }

    // ----- the frame
    // Runs one frame that took this many seconds of real time.
    void Frame(double unscaledSeconds);
    // Runs frames of 1/fps seconds each.
    void RunFrames(int count, int fps = 60);
    void RunSeconds(double seconds, int fps = 60);

    PhysicsWorld& Physics() { return *physics; }
    SequenceScheduler& Sequences() { return sequences; }
    void AddPointerLayer(PointerLayer* layer);
    // True while the pointer's current press belongs to a user-interface layer (a button, a
    // panel), not to the world under it.
    bool PointerOnInterface() const { return pointerOwner != nullptr; }
    void RemovePointerLayer(PointerLayer* layer);
    void SetRenderer(FrameRenderer* r) { renderer = r; }
    FrameRenderer* Renderer() const { return renderer; }
    // Called at the end of every frame, after the end-of-frame sequences (screen capture, scripts).
    void SetEndOfFrameHook(std::function<void()> hook) { endOfFrameHook = std::move(hook); }
    // Called after every physics step (determinism checks).
    void SetPhysicsStepHook(std::function<void()> hook) { physicsStepHook = std::move(hook); }
    // Called after every scene load with the new scene's index.
    void SetSceneLoadedHook(std::function<void(int)> hook) { sceneLoadedHook = std::move(hook); }

    // Runs Awake for components created since the last flush on active objects (after a scene is
    // built and a template copied, so their fields are filled in first).
    void FlushAwake();
    // Something may need Awake or Start: a component was added or enabled, an object shown.
    void MarkLifecyclePending() { awakePending = startPending = true; }
    void OnActivated(GameObject* obj);
    void OnDeactivated(GameObject* obj);
    // How often the per-frame hook lists were made again (the engine benchmark reports it).
    long UpdateListRebuilds() const { return updateLists.Rebuilds(); }

private:
    void RunStarts();
    void RouteMouse();
    // Calls a pointer hook on every started, switched-on component of the object.
    void TellPointer(GameObject* target, void (Component::*hook)());
    void FixedSteps();
    void RemoveDestroyed();
    void ApplySceneLoad();
    void DestroyObjectNow(GameObject* obj);
    void ClearScene();

    std::vector<std::unique_ptr<GameObject>> objects;
    UpdateLists updateLists;
    std::vector<Component*> pointerScratch;
    // Something may be due for removal at the end of the frame: an object was destroyed, or one
    // destroyed with a delay may be due (the earliest such time, scaled seconds; negative for none).
    bool destroyPending = false;
    double nextDestroyAt = -1.0;
    std::unique_ptr<PhysicsWorld> physics;
    SequenceScheduler sequences;
    std::vector<SceneEntry> sceneList;
    std::vector<PointerLayer*> pointerLayers;
    PointerLayer* pointerOwner = nullptr;
    Ref<GameObject> pressedObject;
    FrameRenderer* renderer = nullptr;
    std::function<void()> endOfFrameHook;
    std::function<void(int)> sceneLoadedHook;
    std::function<void()> physicsStepHook;
    int activeIndex = -1;
    std::string activeName;
    int pendingLoad = -1;
    bool quitRequested = false;
    bool building = false;
    bool awakePending = false;
    bool startPending = false;
    double fixedAccumulator = 0.0;
};

} // namespace mz
