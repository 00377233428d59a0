#pragma once
// The aiming preview of episode 2: a fixed row of dots along the flight the ball would take for
// the current drag, the first dot largest and each next one smaller down to a least size. The dots
// are copies of one template under one parent, named after the list that holds them
// ("dotsList[0]" ... ), so showing or hiding the parent shows or hides the whole preview.
#include <vector>

#include "platform/core/GameObject.h"

namespace mz {

class Trajectory : public Component {
public:
    int dotsNumber = 20;
    Ref<GameObject> dotsParent;
    Prefab dotPrefab;
    float dotSpacing = 0.05f; // seconds of flight between dots, and before the first one
    float dotMinScale = 0.3f;
    float dotMaxScale = 1.0f;
    std::vector<Ref<GameObject>> dotsList;
    Vec2 pos{};
    float timeStamp = 0.0f;

    void Start() override;

    void Show();
    void Hide();
    void PrepareDots();
    // Places the dots for a ball at `ballPos` thrown with the impulse `forceApplied` (taken as the
    // launch velocity of a ball of mass 1 under the world's full gravity).
    void UpdateDots(Vec2 ballPos, Vec2 forceApplied);
};

} // namespace mz
