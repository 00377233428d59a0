#pragma once
// The components that take each per-frame hook (FixedUpdate, Update, LateUpdate), in the order the
// frame calls them: kept objects first, then the scene's, each in creation order, and on each object
// its components in order. Only started components whose class has a body for the hook are listed,
// so a frame costs nothing for the many parts that only draw or wait. A component starting on the
// newest object joins the ends of the lists and a removed object leaves them; anything else that
// moves the order (an object kept across loads, a start elsewhere) has them made again in one pass.
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace mz {

class UpdateLists {
public:
    // Something the lists depend on changed; they are made again before the next pass.
    void Invalidate() { stale = true; }
    // This component has just started.
    void Started(Component* c, const std::vector<std::unique_ptr<GameObject>>& objects);
    // This object is being removed: its components leave the lists.
    void Removed(const GameObject* o);

    // Calls `call` on each listed component of this hook whose object is not being destroyed, is
    // active and whose component is switched on. Objects created during the pass wait for the next
    // one; an object switched off by one of its components gets no more calls in this pass, while
    // one destroyed during its turn finishes it (it goes at the end of the frame).
    template <class F>
    void Run(Component::FrameHook hook, const std::vector<std::unique_ptr<GameObject>>& objects, F&& call) {
        if (stale && !running) Rebuild(objects);
        // A pass started from inside another (a frame run by a component) walks its own copy.
        std::vector<Component*> copy;
        const bool nested = running;
        if (nested) copy = Make(hook, objects);
        const std::vector<Component*>& list = nested ? copy : lists[Slot(hook)];
        running = true;
        GameObject* current = nullptr;
        bool skip = false;
        for (std::size_t i = 0; i < list.size(); ++i) {
            Component* c = list[i];
            GameObject* o = c->gameObject;
            if (o != current) {
                current = o;
                skip = o->destroyRequested || !o->ActiveInHierarchy();
            } else if (!skip && !o->ActiveInHierarchy()) {
                skip = true;
            }
            if (!skip && c->Enabled()) call(c);
        }
        running = nested;
    }

    // How often the lists were made (for tests and the engine benchmark).
    long Rebuilds() const { return rebuilds; }

private:
    static int Slot(Component::FrameHook hook);
    std::vector<Component*> Make(Component::FrameHook hook, const std::vector<std::unique_ptr<GameObject>>& objects) const;
    void Rebuild(const std::vector<std::unique_ptr<GameObject>>& objects);

    std::vector<Component*> lists[3];
    bool stale = true;
    bool running = false;
    long rebuilds = 0;
};

} // namespace mz
