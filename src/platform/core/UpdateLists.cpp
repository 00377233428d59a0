#include "platform/core/UpdateLists.h"

namespace mz {

int UpdateLists::Slot(Component::FrameHook hook) {
    switch (hook) {
    case Component::kFixedUpdate: return 0;
    case Component::kUpdate: return 1;
    default: return 2;
    }
}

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

void UpdateLists::Rebuild(const std::vector<std::unique_ptr<GameObject>>& objects) {
    stale = false;
    ++rebuilds;
    for (Component::FrameHook hook : {Component::kFixedUpdate, Component::kUpdate, Component::kLateUpdate}) lists[Slot(hook)] = Make(hook, objects);
}

} // namespace mz
