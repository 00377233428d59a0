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
