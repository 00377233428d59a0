/*
 * Keeps one ordered list of started components for each frame hook, so that Run can walk it
 * without searching the scene. Small changes are made in place by Started and Removed when the
 * order surely holds; otherwise they set the stale flag, and the next pass that is not nested
 * calls Rebuild. While a pass is running the shared lists are left unchanged.
 */
#include "platform/core/UpdateLists.h"

namespace mz {

int UpdateLists::Slot(Component::FrameHook hook) {
    switch (hook) {
    case Component::kFixedUpdate: return 0;
    case Component::kUpdate: return 1;
    default: return 2;
    }
}

// Builds a separate list for a nested pass, with the same filter and order as Rebuild, so the
// outer pass keeps its list and index.
std::vector<Component*> UpdateLists::Make(Component::FrameHook hook, const std::vector<std::unique_ptr<GameObject>>& objects) const {
    std::vector<Component*> out;
    auto add = [&](const GameObject& o) {
        for (const auto& c : o.Components())
            if (c->started && (c->frameHooks & hook) != 0u) out.push_back(c.get());
    };
    for (const auto& o : objects)
        if (o->keptAcrossLoads) add(*o);
    for (const auto& o : objects)
        if (!o->keptAcrossLoads) add(*o);
    return out;
}

void UpdateLists::Started(Component* c, const std::vector<std::unique_ptr<GameObject>>& objects) {
    // A pending rebuild will pick this component up from its started flag.
    if (stale) return;
    GameObject* o = c->gameObject;
    // On the last object of the scene it comes last in every list, after the object's components
    // that come before it; anywhere else the lists are made again.
    if (running || o->keptAcrossLoads || objects.empty() || objects.back().get() != o) {
        // During a pass an append would also be reached by that same pass, since Run reads the
        // list's size at every step.
        stale = true;
        return;
    }
    const auto& comps = o->Components();
    auto indexOf = [&comps](const Component* k) {
        for (std::size_t i = 0; i < comps.size(); ++i)
            if (comps[i].get() == k) return i;
        return comps.size();
    };
    const std::size_t at = indexOf(c);
    // Checks every list before any is changed. If components 0 and 2 of this object are listed and
    // 1 starts now, appending it would put it after 2, so the lists are rebuilt instead.
    for (Component::FrameHook hook : {Component::kFixedUpdate, Component::kUpdate, Component::kLateUpdate}) {
        if ((c->frameHooks & hook) == 0u) continue;
        std::vector<Component*>& list = lists[Slot(hook)];
        if (!list.empty() && list.back()->gameObject == o && indexOf(list.back()) > at) {
            stale = true;
            return;
        }
    }
    for (Component::FrameHook hook : {Component::kFixedUpdate, Component::kUpdate, Component::kLateUpdate})
        if ((c->frameHooks & hook) != 0u) lists[Slot(hook)].push_back(c);
}

void UpdateLists::Removed(const GameObject* o) {
    if (stale) return;
    // Erasing now would shift entries under the index of the running pass and make it skip some.
    if (running) {
        stale = true;
        return;
    }
    for (auto& list : lists) std::erase_if(list, [o](const Component* c) { return c->gameObject == o; });
}

void UpdateLists::Rebuild(const std::vector<std::unique_ptr<GameObject>>& objects) {
    stale = false;
    ++rebuilds;
    // One walk fills all three lists, each keeping its room from the last time.
    for (auto& list : lists) list.clear();
    auto add = [this](const GameObject& o) {
        for (const auto& c : o.Components()) {
            if (!c->started) continue;
            const unsigned hooks = c->frameHooks;
            if (hooks & Component::kFixedUpdate) lists[0].push_back(c.get());
            if (hooks & Component::kUpdate) lists[1].push_back(c.get());
            if (hooks & Component::kLateUpdate) lists[2].push_back(c.get());
        }
    };
    for (const auto& o : objects)
        if (o->keptAcrossLoads) add(*o);
    for (const auto& o : objects)
        if (!o->keptAcrossLoads) add(*o);
}

} // namespace mz
