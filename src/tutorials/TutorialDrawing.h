#pragma once
// Drawing-order steps of the tutorials: the piece of the current step is raised above the dimming
// cover, a finished one lowered below it. A group order sets every picture of an object and of
// the objects under it (and of the members of its DrawingGroup), so they are drawn together.
#include "platform/core/GameObject.h"
#include "tutorials/DrawingGroup.h"

namespace mz {

class TutorialDrawing {
public:
    // Drawing orders around the cover of the episode-1 board (the cover lies between them).
    static constexpr int lowered = 1;
    static constexpr int cover = 4;
    static constexpr int raised = 5;

    static void SetOrder(GameObject* obj, int order) {
        if (obj) obj->sortingOrder = order;
    }
    static void SetGroupOrder(GameObject* obj, int order) {
        if (!obj) return;
        obj->sortingOrder = order;
        for (Transform* child : obj->transform.Children()) SetGroupOrder(child->gameObject, order);
        if (auto* group = obj->GetComponent<DrawingGroup>())
            for (const Ref<GameObject>& member : group->members)
                if (member && member.Get() != obj) SetGroupOrder(member, order);
    }
};

} // namespace mz
