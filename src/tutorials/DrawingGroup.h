#pragma once
// Objects drawn together with the object that carries this: setting the group's drawing order
// (TutorialDrawing::SetGroupOrder) sets theirs too, so pieces that belong together in a step (an
// anchor with the box it holds, the thrower with his launcher) are raised above a cover at once.
#include <vector>

#include "platform/core/GameObject.h"

namespace mz {

class DrawingGroup : public Component {
public:
    std::vector<Ref<GameObject>> members;
};

} // namespace mz
